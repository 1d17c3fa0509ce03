/*
 * Keeps one selector object per guide colour and connects it to the cards' draw and click
 * procedures. Both paths go through helper(), which makes the selector on first use, reads its
 * settings and points it at the active record's colour before handing it out. A pick returns
 * through OnSelectionChanged, which binds again and runs the base class's handling under a dirty
 * guard. The Which value ties the parts together, as the index of both the colour table and the
 * array of selectors.
 */
#include "docwindow/grids/CompositionColorSelectors.h"

#include <array>
#include <cstdint>

#include "docwindow/grids/CompositionGuards.h"
#include "docwindow/grids/GoldenGridPalette.h"
#include "docwindow/grids/LayoutGridPalette.h"
#include "base/Event.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteRecords.h"
#include "palettes/controls/QuickDrawRect.h"

namespace {

// The order must match the rows of kColours; kCount sizes both arrays and is no colour itself.
enum Which { kGrid, kSpiral, kAxis, kVert, kHorz, kCount };

struct Colour {
  // A function and not a stored address, because the record it points into changes with the
  // current document.
  std::uint32_t* (*field)();  // in the current document's guide
  short category;
  // Chooses the guard around a pick: true for the golden grid's record, false for the layout
  // grid's.
  bool golden;
};

constexpr std::array<Colour, kCount> kColours{{
    {[] { return &get_active_golden_grid().gridColor; }, golden_grid_categories::kGridColor, true},
    {[] { return &get_active_golden_grid().spiralColor; }, golden_grid_categories::kSpiralColor, true},
    {[] { return &get_active_golden_grid().axisColor; }, golden_grid_categories::kAxisColor, true},
    {[] { return &get_active_layout_grid().verticalColor; }, layout_grid_categories::kVerticalColor, false},
    {[] { return &get_active_layout_grid().horizontalColor; }, layout_grid_categories::kHorizontalColor,
     false},
}};

class CGuideColorSelector final : public palettes::CGridColorSelector {
 public:
  explicit CGuideColorSelector(Colour const& c) : CGridColorSelector(c.field(), c.category), m_colour(c) {}
  CGuideColorSelector& Bound() {
    SetColorRef(m_colour.field());
    return *this;
  }
  // Binding comes first, so that the colour pointer and the guard's copy belong to the same
  // record. The guard must exist before the base call: built after it, it would compare the record
  // with itself and find no change.
  void OnSelectionChanged() override {
    Bound();
    if (m_colour.golden) {
      CGoldenGridDocumentAndPresetDirty guard;
      CGridColorSelector::OnSelectionChanged();
    } else {
      CLayoutGridDocumentAndPresetDirty guard;
      CGridColorSelector::OnSelectionChanged();
    }
  }

 private:
  // Refers to a row of kColours, which has static storage and so outlives the selector.
  Colour const& m_colour;
};

// Kept for the run: freeing them after the selector window went would touch it.
std::array<CGuideColorSelector*, kCount>& selectors() {
  static std::array<CGuideColorSelector*, kCount> made{};
  return made;
}

CGuideColorSelector& helper(Which which) {
  // A reference to the array's slot, so the new selector is stored for later calls.
  CGuideColorSelector*& s = selectors()[which];
  if (!s) {
    s = new CGuideColorSelector(kColours[which]);
    s->ReadSettings();
  }
  // Binds on every call, not just the first, since the document may have changed in between.
  return s->Bound();
}

// The procedure's signature carries no colour, so the colour is a template argument and each one
// gets a function of its own.
template <Which W>
void draw(palettes::palette_obj* o, Rect*) {
  platform::Window* window = palettes::window_of(o);
  if (!window) return;
  CGuideColorSelector& s = helper(W);
  // An object of another type gives null here and is drawn as available.
  auto const* rect = dynamic_cast<palettes::quickdraw_rect_object const*>(o);
  s.SetUnavailable(rect && rect->disabled);
  s.OnDraw(window, o->rect);
}

template <Which W>
void hit(palettes::palette_obj* o, platform::Event const* event) {
  platform::Window* window = palettes::window_of(o);
  if (!window || !event) return;
  // Point takes the vertical coordinate first.
  Point const where{short(event->where.y), short(event->where.x)};
  helper(W).OnHit(window, o->rect, where, long(event->when), event->modifiers);
}

}  // namespace

palettes::CGridColorSelector* colorHelper_grid() { return &helper(kGrid); }
palettes::CGridColorSelector* colorHelper_spiral() { return &helper(kSpiral); }
palettes::CGridColorSelector* colorHelper_axis() { return &helper(kAxis); }
palettes::CGridColorSelector* colorHelper_vert() { return &helper(kVert); }
palettes::CGridColorSelector* colorHelper_horz() { return &helper(kHorz); }

void install_composition_color_selectors() {
  using palettes::ProcSlot;
  using palettes::register_control_procedure;
  register_control_procedure<ProcSlot::draw_color_selector_grid>(draw<kGrid>);
  register_control_procedure<ProcSlot::draw_color_selector_spiral>(draw<kSpiral>);
  register_control_procedure<ProcSlot::draw_color_selector_axis>(draw<kAxis>);
  register_control_procedure<ProcSlot::draw_color_selector_vert>(draw<kVert>);
  register_control_procedure<ProcSlot::draw_color_selector_horz>(draw<kHorz>);
  register_control_procedure<ProcSlot::grid_color_selector_hit>(hit<kGrid>);
  register_control_procedure<ProcSlot::spiral_color_selector_hit>(hit<kSpiral>);
  register_control_procedure<ProcSlot::axis_color_selector_hit>(hit<kAxis>);
  register_control_procedure<ProcSlot::vert_color_selector_hit>(hit<kVert>);
  register_control_procedure<ProcSlot::horz_color_selector_hit>(hit<kHorz>);
}

// Nulling each slot lets helper() build a new selector later and makes a second call do nothing.
// Pointers obtained earlier from the colorHelper functions are dangling after this.
void dispose_composition_color_selectors() {
  for (CGuideColorSelector*& s : selectors()) {
    delete s;
    s = nullptr;
  }
}
