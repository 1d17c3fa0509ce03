/*
 * Each tracking step picks a cursor from the current tool and, for the text tool, from what lies
 * under the pointer, then deals with the command key. The first step with the key down remembers
 * the palette's state and switches it to suit the selection; the first step after release puts it
 * back. Two file-level variables carry this between steps. Host hooks that are not installed are
 * skipped.
 */
#include "picture/tree/FloaterCursor.h"

#include <optional>

#include "picture/model/Cruiser.h"
#include "picture/tree/Grouping.h"
#include "picture/model/Picture.h"
#include "picture/hooks/ShapeControls.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "picture/model/Shape.h"

namespace {

bool cmd_key_was_down = false;
// 0 stands for nothing remembered, so a palette found in state 0 is not restored on release.
short last_palette_before_cmd_key = 0;

constexpr short kArrow = -1;
constexpr short kShapeCross = 2;
constexpr short kTextInsertion = 98;
constexpr short kPointSelect = 144;
constexpr short kPointPen = 145;
constexpr short kPointCut = 147;
constexpr short kLayerMove = 212;

constexpr short kTextTool = 13;
constexpr short kToolTrackedWithCommand = 16;  // keeps tracking while the key stays down

struct ToolCursor {
  short tool;
  short cursor;
};
// The tools whose cursor does not depend on what lies under the pointer.
constexpr ToolCursor kToolCursors[] = {
    {5, kLayerMove},    {10, kLayerMove}, {11, kShapeCross}, {12, kShapeCross}, {16, kShapeCross},
    {14, kPointSelect}, {15, kPointPen},  {17, kArrow},      {32, kArrow},      {18, kPointCut},
};

ToolTrackingHooks& host() { return tool_tracking_hooks(); }

void show(short id) {
  if (auto f = host().set_cursor) f(id);
}

// Only the current layer is asked, and only when it is a text item; other text under the pointer
// does not give the insertion cursor.
bool over_text_box(DocEvent const& event) {
  canvas* doc = canvas::main_buffer;
  cruiser* item = doc ? doc->current_layer : nullptr;
  return item && kind_of(item).text_item && host().point_inside_text_box &&
         host().point_inside_text_box(item, event);
}

// The cursor of the tool, or none when the shape tools showed their own.
std::optional<short> tool_cursor(short tool, bool cmd, DocEvent const& event) {
  if (tool == 9 || (tool == 10 && !cmd)) {
    if (auto f = host().set_shapes_cursor) f(event);
    return std::nullopt;
  }
  if (tool == kTextTool) return over_text_box(event) ? kTextInsertion : kShapeCross;
  for (const ToolCursor& c : kToolCursors) {
    if (c.tool == tool) return c.cursor;
  }
  return kArrow;
}

void load_shape_controls(cruiser* item) {
  if (!item || !kind_of(item).shape_item) return;
  const auto* s = static_cast<const shape*>(item);
  set_shape_linewidth(s->stroke_width);
  set_floater_opacity(s->fill_opacity);
  if (auto f = host().update_bool_dispatcher) f(kShapeFilledCategory, s->filled());
}

void track_command_key() {
  short state = 0;
  if (host().palette_state && host().palette_state(kLayerPalette, &state)) {
    // Only the first step of a press records the state. Tool 16 comes here again while the key is
    // held, when the state may already be the 7 or 14 set below, which must not replace the
    // remembered one.
    if (!cmd_key_was_down) last_palette_before_cmd_key = state;
    cruiser* first = nullptr;
    const bool layers_selected = floating_picture_selection(nullptr, nullptr, &first);
    const short wanted = layers_selected ? kPaletteStateLayersSelected : kPaletteStateNoLayers;
    if (state != wanted) {
      if (auto f = host().change_palette_state) f(kLayerPalette, wanted, false);
      if (layers_selected) load_shape_controls(first);
    }
  }
  cmd_key_was_down = true;
}

}  // namespace

void set_floater_cursor_and_palettes(DocEvent const& event) {
  const bool cmd = host().event_modifiers && (host().event_modifiers(event) & kCommandKeyModifier) != 0;
  const short tool = host().current_tool ? host().current_tool() : 0;
  // A press is handled once: later steps with the key still down leave cursor and palette alone,
  // except for tool 16.
  if (cmd && cmd_key_was_down && tool != kToolTrackedWithCommand) return;

  const std::optional<short> chosen = tool_cursor(tool, cmd, event);
  if (cmd) {
    const short subtool = host().direct_selection_subtool ? host().direct_selection_subtool() : 0;
    const short id = subtool == 0 ? kPointSelect : kArrow;
    show(id);
    track_command_key();
    // Set again because the palette change above runs host code; this way the id is the last
    // cursor the step asks for.
    show(id);
    return;
  }
  if (chosen) show(*chosen);
  if (cmd_key_was_down) {
    if (last_palette_before_cmd_key != 0) {
      if (auto f = host().change_palette_state) f(kLayerPalette, last_palette_before_cmd_key, false);
    }
    cmd_key_was_down = false;
    last_palette_before_cmd_key = 0;
  }
}

bool floater_cmd_key_was_down() { return cmd_key_was_down; }
short floater_palette_before_cmd_key() { return last_palette_before_cmd_key; }

void reset_floater_cursor_tracking() {
  cmd_key_was_down = false;
  last_palette_before_cmd_key = 0;
}
