/*
 * Sends a press either to layer adjustment or to the dropper hook, and shows the matching cursor
 * while the pointer moves.
 */
#include "docwindow/tools/DropperTool.h"

#include "brushengine/core/BrushUsePredicates.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/tools/ToolCursors.h"
#include "docwindow/tools/ToolHooks.h"
#include "docwindow/view/TsryEditArea.h"

namespace {

constexpr std::uint32_t kModifierSet = kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;

// Bits outside the mask are ignored, but an extra masked modifier, such as Control beside Command,
// defeats the match.
bool command_combination(std::uint32_t modifiers) {
  const std::uint32_t m = modifiers & kModifierSet;
  return m == kDocCommandKey || m == (kDocCommandKey | kDocOptionKey) || m == (kDocCommandKey | kDocShiftKey);
}

}  // namespace

void CDropperTool::OnMouseDown(DocEvent const& event) {
  if (command_combination(event.modifiers)) {
    layerAdjust = true;
    AdjustLayer(event);
    return;
  }
  // Without a hook installed, the press leaves `active` alone and just reaches the base class.
  if (auto dropper = tool_hooks().dropper_down) {
    dropper(event, use_multi_color_loading());
    active = true;
  }
  CTool::OnMouseDown(event);
}

void CDropperTool::OnTrackCursor(DocEvent const& event) {
  // In a Brush Lab area Command keeps the dropper cursor; an event with no area counts as an
  // ordinary one.
  if (command_combination(event.modifiers) && !(event.area && event.area->IsBrushLab())) {
    layerAdjust = true;
    TrackFloaterAdjuster(event);
    return;
  }
  show_tool_cursor(kDropperCursor);
}
