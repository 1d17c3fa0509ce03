/*
 * Three press tools share one chain of takers: the dropper, then the text path for the two point
 * tools, then direct selection, and a press that none of them took reaches the tool's own step.
 * That step is passed to press as a function, which supplies the document, the point and the size
 * of one pixel. Hovering changes the cursor alone.
 */
#include "docwindow/shapetools/PathEditTools.h"

#include "docwindow/DocWindowHooks.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/shapetools/ShapeDragTracking.h"
#include "docwindow/shapetools/ShapesPointer.h"
#include "docwindow/view/TsryEditArea.h"
#include "shapes/pathedit/PathEdit.h"
#include "shapes/selection/ControlPointSelection.h"

namespace {

constexpr std::uint32_t kKeys = kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;
constexpr int kDropperCursor = 204, kPointSelectCursor = 144;

void set_cursor(int id) {
  if (auto f = docwindow_hooks().set_cursor) f(id);
}

// The press the tools share: Command gives direct selection; true when it was taken so.
bool to_direct_selection(DocEvent const& event) {
  // Command counts here whatever other keys are held with it.
  if (!(event.modifiers & kDocCommandKey)) return false;
  shapes_pointer_down(event);
  return true;
}

// The tool's own step at the press point, then the layers brought in step with the points.
void press(DocEvent const& event, bool (*step)(canvas*, int32_t const*, int32_t)) {
  if (!event.area || !event.doc) return;
  int32_t point[2];
  press_point(event, point);
  // The shape selection is scanned again only when the step reports success.
  if (step(event.doc, point, event.area->one_pixel())) control_point_shape_selection_scan(event.doc);
}

// Option alone or Command alone changes the cursor; Option with Shift keeps the tool's own.
int cursor_for(DocEvent const& event, int own) {
  std::uint32_t const keys = event.modifiers & kKeys;
  return keys == kDocOptionKey ? kDropperCursor : keys == kDocCommandKey ? kPointSelectCursor : own;
}

}  // namespace

void CScissorsTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  if (DropperDownIfOptionKey(event) || to_direct_selection(event)) return;
  set_cursor(kScissorsCutCursor);
  press(event, scissors_click);
}

// Brings the hover cursor back after any press, including one that the dropper or direct selection
// took.
void CScissorsTool::OnMouseUp(DocEvent const& event) {
  CTool::OnMouseUp(event);
  set_cursor(kScissorsCursor);
}

void CScissorsTool::OnTrackCursor(DocEvent const& event) { set_cursor(cursor_for(event, kScissorsCursor)); }

void CAddPointTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  // The order matters, as || stops at the first taker: a press used on a text path does not reach
  // control_point_add.
  if (DropperDownIfOptionKey(event) || text_path_add_point_down(event) || to_direct_selection(event)) return;
  press(event, control_point_add);
}

void CAddPointTool::OnTrackCursor(DocEvent const& event) { set_cursor(cursor_for(event, kAddPointCursor)); }

void CRemovePointTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  if (DropperDownIfOptionKey(event) || text_path_remove_point_down(event) || to_direct_selection(event))
    return;
  press(event, control_point_sub);
}

void CRemovePointTool::OnTrackCursor(DocEvent const& event) {
  set_cursor(cursor_for(event, kRemovePointCursor));
}
