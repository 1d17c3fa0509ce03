/*
 * Lets stroke code draw guide pixels straight into a document window's surface, invalidate them
 * and abort the current tool. Each function does nothing when the document, edit area or tool it
 * needs is missing.
 */
#include "docwindow/brushtool/StrokeWindowHooks.h"

#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

constexpr uint32_t kGuideColour = 0xFF000000;

// Half-open: with left 10 and right 20, h runs from 10 to 19, so adjoining rectangles share no
// pixel.
bool Inside(Rect const& r, Point p) {
  return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

}  // namespace

bool mark_stroke_guide_pixel(canvas* doc, int32_t x, int32_t y, Point* window) {
  TsryEditArea* area = doc ? doc->GetEditArea() : nullptr;
  if (!area) return false;
  int32_t fixed[2] = {x, y};
  Point w{0, 0};
  area->picture_fixed_to_window_point(fixed, &w);
  if (window) *window = w;
  if (!Inside(area->GetImageRect(), w)) return false;
  platform::Window* win = area->GetWindow();
  // The point is inside the image, so the answer stays true though nothing can be drawn.
  if (!win) return true;
  // Window points count from the content's top left; the surface holds the frame as well.
  platform::Surface& surface = win->surface();
  platform::Point const origin = platform::contentOrigin(*win);
  const int sx = w.h + origin.x, sy = w.v + origin.y;
  if (sx < 0 || sy < 0 || sx >= surface.width() || sy >= surface.height()) return true;
  surface.row(sy)[sx] = kGuideColour;
  surface.markDirty();
  // Flush gets the window point, not the surface position shifted by the origin.
  area->Flush(Rect{w.v, w.h, short(w.v + 1), short(w.h + 1)});
  return true;
}

void inval_stroke_guide(canvas* doc, Rect const& r) {
  if (TsryEditArea* area = doc ? doc->GetEditArea() : nullptr) area->InvalidateWindow(r);
}

void abort_current_tool() {
  if (CTool* tool = CToolSelector::GetCurrentTool()) tool->AbortAction();
}
