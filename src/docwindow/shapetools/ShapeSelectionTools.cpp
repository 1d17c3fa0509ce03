#include "docwindow/shapetools/ShapeSelectionTools.h"

#include "docwindow/DocWindowHooks.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/shapetools/ShapePointDrags.h"
#include "docwindow/shapetools/ShapesPointer.h"

namespace {

constexpr std::uint32_t kKeys = kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;

void set_cursor(int id) {
  if (auto f = docwindow_hooks().set_cursor) f(id);
}

}  // namespace

void CDirectSelectionTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  if ((event.modifiers & kKeys) == kDocCommandKey) shapes_object_down(event);
  else shapes_pointer_down(event);
  set_cursor(kPointSelectCursor);
}

void CDirectSelectionTool::OnTrackCursor(DocEvent const&) { set_cursor(kPointSelectCursor); }

void CCornerPointTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  corner_tool_down(event);
  set_cursor(kPointSelectCursor);
}

void CCornerPointTool::OnTrackCursor(DocEvent const&) { set_cursor(kPointSelectCursor); }
