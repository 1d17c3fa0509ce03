/*
 * Ties two colour selectors to the perspective grid's line colours. Fetch reads the current colour
 * from the grid settings; a changed selection first runs the base class and then passes the stored
 * pick to the matching setter. The install function registers a factory for each selector's slot.
 */
#include "docwindow/grids/PerspectiveGridColorSelectors.h"

#include "docwindow/grids/PerspectiveGridPalette.h"
#include "palettes/ControlProcedures.h"
#include "palettes/UpdateTable.h"

namespace {

// After the base stored the pick: the grid takes it when it was an entry of the set, and its
// selector's category is refreshed.
void take_pick(int selected, std::uint32_t rgb, void (*set)(unsigned long), short category) {
  if (!palettes::color_set_entry_in_block(selected)) return;
  set(rgb);
  // Runs after the setter, so a control that reads the colour during this refresh finds the new
  // one.
  palettes::update_void_dispatcher(category, true);
}

// One factory per selector type, in the signature the slots take; the palette object is not used.
// The new selector is returned as a raw pointer and not kept here.
template <typename Selector>
palettes::CPalettedBuddy* make_selector(palettes::palette_obj*) {
  auto* s = new Selector();
  s->ReadSettings();
  s->ResetData();
  return s;
}

}  // namespace

std::uint32_t CGridVerticalColorSelector::Fetch() const { return std::uint32_t(get_vertical_grid_color()); }
void CGridVerticalColorSelector::OnSelectionChanged() {
  CColorSelector::OnSelectionChanged();
  take_pick(m_selected, m_value, set_vertical_grid_color, palettes::kGridVerticalColorCategory);
}

std::uint32_t CGridHorizontalColorSelector::Fetch() const {
  return std::uint32_t(get_horizontal_grid_color());
}
void CGridHorizontalColorSelector::OnSelectionChanged() {
  CColorSelector::OnSelectionChanged();
  take_pick(m_selected, m_value, set_horizontal_grid_color, palettes::kGridHorizontalColorCategory);
}

void install_perspective_grid_color_selectors() {
  using palettes::ProcSlot;
  palettes::register_control_procedure<ProcSlot::make_CGridVerticalColorSelector>(
      make_selector<CGridVerticalColorSelector>);
  palettes::register_control_procedure<ProcSlot::make_CGridHorizontalColorSelector>(
      make_selector<CGridHorizontalColorSelector>);
}
