/*
 * Runs a whole drag inside one call. The selection's bounds become a window rectangle drawn in
 * exclusive-or; each pointer step erases it, shifts it and draws it again, so two frame calls with
 * the same rectangle must pair up or a trace stays on screen. The selection itself moves once,
 * after the release.
 */
#include "docwindow/selectiontools/SelectionMove.h"

#include <vector>

#include "docwindow/input/DocEvent.h"
#include "docwindow/selectiontools/FrisketXor.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "selection/SelectionEffect.h"
#include "selection/SelectionTranslate.h"

namespace {

// Right and bottom lie just outside the rectangle, so left 10 and right 20 draw columns 10 to 19.
void frame(XorTarget const& t, Rect const& r) {
  xor_window_polyline(t,
                      {Point{r.top, r.left}, Point{r.top, short(r.right - 1)},
                       Point{short(r.bottom - 1), short(r.right - 1)}, Point{short(r.bottom - 1), r.left}},
                      true, true);
  xor_show_now();
}

Point picture_pixel(TsryEditArea& area, Point window) {
  int32_t p[2];
  area.window_point_to_picture_fixed(&window, p);
  return Point{short(p[1] >> 16), short(p[0] >> 16)};
}

}  // namespace

short sel_trans_down(DocEvent const& event) {
  canvas* doc = event.doc;
  TsryEditArea* area = event.area;
  platform::Backend* backend = window_object_hooks().backend;
  if (!doc || !area) return 0;
  XorTarget const t = xor_target(*area);
  Rect bounds = doc->selection_bounds;
  Rect r;
  area->picture_rect_to_window_rect(&bounds, &r);
  Point const press_window{short(event.localPoint.y), short(event.localPoint.x)};
  Point last = press_window;
  frame(t, r);
  // Without a backend, or with the button already up, the press point also serves as the release.
  platform::Point release{event.globalPoint.x, event.globalPoint.y};
  if (backend && (backend->buttonState() & platform::kLeftButton))
    release = platform::trackMouse(*backend, release, [&](platform::Point screen) {
      DocEvent const at(event.window, WinPoint(screen.x, screen.y), false, event.modifiers);
      Point const w{short(at.localPoint.y), short(at.localPoint.x)};
      frame(t, r);
      r = Rect{short(r.top + w.v - last.v), short(r.left + w.h - last.h), short(r.bottom + w.v - last.v),
               short(r.right + w.h - last.h)};
      last = w;
      frame(t, r);
      update_rt_corner_info(true);
    });
  frame(t, r);
  DocEvent const up(event.window, WinPoint(release.x, release.y), false, event.modifiers);
  Point const to = picture_pixel(*area, Point{short(up.localPoint.y), short(up.localPoint.x)});
  Point const from = picture_pixel(*area, press_window);
  // Both ends were cut to whole document pixels first, so a drag that stays within one pixel
  // leaves the selection alone.
  if (to.h != from.h || to.v != from.v) sel_trans(doc, short(to.h - from.h), short(to.v - from.v));
  update_rt_corner_info(false);
  return 0;
}
