/*
 * Maps a selection in the colour set to the text's shadow colour or to the current colour, and
 * registers the factory that makes the selector.
 */
#include "textui/TextColorSelector.h"

#include "palettes/ControlProcedures.h"
#include "palettes/UpdateTable.h"
#include "textui/TextColorSwatch.h"
#include "textui/TextSettings.h"

std::uint32_t CTextColorSelector::Fetch() const { return text_swatch_colour(); }

void CTextColorSelector::OnSelectionChanged() {
  // Looked up before the base class handles the selection; a selection that is no colour of the
  // set gets the base handling and nothing more.
  const bool picked = palettes::color_set_entry_in_block(m_selected) != nullptr;
  CColorSelector::OnSelectionChanged();
  if (!picked) return;
  if (GetTextSettingsFor() == 1) {
    text_shadow_color_change(m_value);
  } else {
    palettes::pick_current_colour(m_value);
  }
  palettes::update_void_dispatcher(kCategory, true);
}

namespace {
palettes::CPalettedBuddy* make_text_color_selector(palettes::palette_obj*) {
  auto* s = new CTextColorSelector();
  s->ReadSettings();
  s->ResetData();
  return s;
}
}  // namespace

void register_text_color_selector() {
  palettes::register_control_procedure<palettes::ProcSlot::make_CTextColorSelector>(make_text_color_selector);
}
