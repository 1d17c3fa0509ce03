/*
 * Routes presses and pointer moves of the two point-editing tools by the modifier keys. The direct
 * selection tool first makes the current tool match the keys, then hands the press to the
 * whole-shape or the point code. The corner tool offers the press to the dropper before it edits
 * points.
 */
#include "docwindow/shapetools/ShapeSelectionTools.h"

#include "docwindow/DocWindowHooks.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/shapetools/ShapePointDrags.h"
#include "docwindow/shapetools/ShapesPointer.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSwitch.h"

namespace {

constexpr std::uint32_t kKeys = kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;
constexpr short kPointMode = 14, kObjectMode = 32;
constexpr int kDropperCursor = 204;

void set_cursor(int id) {
  if (auto f = docwindow_hooks().set_cursor) f(id);
}

// Exactly Command: the object mode; anything else: the point mode. The switch replaces the tool
// object, so callers use only the event afterwards.
bool to_object_mode(DocEvent const& event) {
  // All four keys are compared, so Command with Shift is still the point mode.
  bool const objects = (event.modifiers & kKeys) == kDocCommandKey;
  short const id = objects ? kObjectMode : kPointMode;
  if (CToolSelector::CurrentTool() != id) new_mode(id);
  return objects;
}

}  // namespace

void CDirectSelectionTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  // The work goes on from a copy on the stack, since the switch may replace this object.
  DocEvent const copy = event;
  if (to_object_mode(copy)) shapes_object_down(copy);
  else shapes_pointer_down(copy);
  set_cursor(kPointSelectCursor);
}

void CDirectSelectionTool::OnTrackCursor(DocEvent const& event) {
  DocEvent const copy = event;
  bool const option = (copy.modifiers & kKeys) == kDocOptionKey;
  // Switching on pointer moves too lets the tool follow Command before a press.
  to_object_mode(copy);
  set_cursor(option ? kDropperCursor : kPointSelectCursor);
}

void CCornerPointTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  if (DropperDownIfOptionKey(event)) return;
  corner_tool_down(event);
  set_cursor(kPointSelectCursor);
}

void CCornerPointTool::OnTrackCursor(DocEvent const& event) {
  set_cursor((event.modifiers & kKeys) == kDocOptionKey ? kDropperCursor : kPointSelectCursor);
}
