/*
 * Fills the table that tool_tracking_hooks() returns, so code holding that table reaches the tool
 * selector, the cursor, the palettes and the text boxes through its entries. Small adapters bridge
 * the places where a target's signature differs from the entry's, while the others are plain
 * function addresses.
 */
#include "app/edit/ToolTrackingHooks.h"

#include "app/dialogs/Cursor.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/ToolSelector.h"
#include "palettes/PaletteMgr.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "shapes/ShapeCursor.h"
#include "picture/model/TextCruiser.h"

namespace app {
namespace {

// The tools' bits all lie in the low 16 bits.
std::uint16_t modifiersOf(DocEvent const& event) { return std::uint16_t(event.modifiers); }

// False means there is no palette at that index, and then `*state` is left as the caller had it.
bool paletteState(short index, short* state) {
  palettes::palette* palette = palettes::CPaletteMgr::GetAt(index);
  if (!palette) return false;
  *state = palette->state;
  return true;
}

void changePaletteState(short index, short state, bool animate) {
  palettes::change_palette_state(palettes::CPaletteMgr::GetAt(index), state, animate);
}

// The kind test has to come first, as the cast to text_cruiser is valid only for a text item.
bool insideTextBox(cruiser* item, DocEvent const& event) {
  return kind_of(item).text_item &&
         static_cast<text_cruiser*>(item)->text->PointInsideTextBox(event.docPoint.x, event.docPoint.y);
}

}  // namespace

void installToolTrackingHooks() {
  ToolTrackingHooks& host = tool_tracking_hooks();
  host.event_modifiers = modifiersOf;
  host.current_tool = &CToolSelector::CurrentTool;
  host.set_shapes_cursor = set_shapes_cursor;
  host.set_cursor = [](short id) { CCursor::set_cursor(id); };
  // The index is read at each call, not at install time, so later changes to it are seen.
  host.direct_selection_subtool = []() { return direct_selection_subtool_index; };
  host.point_inside_text_box = insideTextBox;
  host.palette_state = paletteState;
  host.change_palette_state = changePaletteState;
  host.update_bool_dispatcher = [](short category, bool value) {
    palettes::update_bool_dispatcher(category, value, false);
  };
  host.update_short_dispatcher = [](short category, short value) {
    palettes::update_short_dispatcher(category, value, false);
  };
  host.update_fixed_dispatcher = [](short category, long value) {
    palettes::update_fixed_dispatcher(category, value, false);
  };
}

}  // namespace app
