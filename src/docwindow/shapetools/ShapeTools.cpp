/*
 * Turns a drag into a rectangle or oval shape layer. The press and each pointer position become
 * 16.16 picture points, which are spanned to a whole-pixel rectangle and shown as an outline; the
 * last rectangle shown is the one the shape is made from. Option and Command presses are handed on
 * before any drawing starts.
 */
#include "docwindow/shapetools/ShapeTools.h"

#include <algorithm>
#include <cmath>

#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/shapetools/ShapeMarquee.h"
#include "docwindow/shapetools/ShapesPointer.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "selection/marquee/DragGeometry.h"
#include "shapes/ShapeCreate.h"

namespace {

constexpr short kRectangleTool = 11;
constexpr int32_t kSquare = 0x10000;

void set_cursor(int id) {
  if (auto f = docwindow_hooks().set_cursor) f(id);
}

// The right and bottom grow by one step: one pixel at 100 % and above, the pixels one screen
// pixel covers when the view is reduced.
short grow_step(canvas const* doc) {
  // Zoom is 16.16: 0x8000 (50 %) gives 65536 / 32768 = 2 pixels, 0x4000 gives 4.
  if (doc->zoom <= 0 || doc->zoom >= 0x10000) return 1;
  return short(std::lround(65536.0 / doc->zoom));
}

// The rectangle (document pixels) between two 16.16 points, grown by the step.
Rect spanned(int32_t const* a, int32_t const* b, short step) {
  // The points may come in either order. Corners at x 20.25 and 10.5 with step 1 give left 10 and
  // right 21, so the pixel under the pointer is included.
  short const left = short(std::min(a[0], b[0]) >> 16), right = short(std::max(a[0], b[0]) >> 16);
  short const top = short(std::min(a[1], b[1]) >> 16), bottom = short(std::max(a[1], b[1]) >> 16);
  return Rect{top, left, short(bottom + step), short(right + step)};
}

}  // namespace

short shape_tool_down(DocEvent const& event, short tool) {
  TsryEditArea* area = event.area;
  canvas* doc = event.doc;
  platform::Backend* backend = window_object_hooks().backend;
  if (!area || !doc || !backend) return 0;
  set_cursor(kShapeToolCursor);
  // Any tool number but the rectangle's gives an oval, which is why CShapeOvalTool needs no code
  // of its own.
  short const type = tool == kRectangleTool ? kShapeRectangle : kShapeOval;
  int32_t const pixel = screen_pixel_picture_width(area);
  short const step = grow_step(doc);

  int32_t first[2];
  Point local{short(event.localPoint.y), short(event.localPoint.x)};
  area->window_point_to_picture_fixed(&local, first);
  scissor(doc, first, pixel);
  int32_t last[2] = {first[0], first[1]};
  Rect rect{0, 0, 0, 0};
  bool dragged = false;

  auto follow = [&](platform::Point screen) {
    // The modifiers are read at each step, so Shift can be pressed or let go during the drag.
    DocEvent const at(event.window, WinPoint(screen.x, screen.y), false,
                      doc_modifiers(backend->events().lastModifiers()));
    int32_t current[2];
    Point p{short(at.localPoint.y), short(at.localPoint.x)};
    area->window_point_to_picture_fixed(&p, current);
    scissor(doc, current, pixel);
    if (dragged && current[0] == last[0] && current[1] == last[1]) return;  // the outline stays
    // The position is kept before Shift squares it, because the next step compares it with an
    // unsquared one.
    last[0] = current[0];
    last[1] = current[1];
    if (at.modifiers & kDocShiftKey) constrain_rect(first, current, kSquare);
    rect = spanned(first, current, step);
    dragged = true;
    shape_xor_marquee(area, rect, false, type);
  };
  platform::Point const start{event.globalPoint.x, event.globalPoint.y};
  platform::trackMouse(*backend, start, follow);
  shape_xor_marquee(area, rect, true, type);

  // Both sides must be under 2 pixels for the drag to be dropped: 1 x 50 still makes a shape.
  if (!dragged || (rect.right - rect.left < 2 && rect.bottom - rect.top < 2)) {
    selection_deselect_floater(doc, false);
    return 0;
  }
  selection_deselect_floater(doc, false);
  create_shape(doc, rect, type);
  set_cursor(kShapeToolCursor);
  return 0;
}

void CShapeRectTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  if (DropperDownIfOptionKey(event)) return;
  // With Command the press selects and moves shapes' points instead of drawing.
  if (event.modifiers & kDocCommandKey) {
    shapes_pointer_down(event);
    return;
  }
  shape_tool_down(event, GetToolId());
}

void CShapeRectTool::OnTrackCursor(DocEvent const&) { set_cursor(kShapeToolCursor); }
