/*
 * Turns picture geometry into exclusive-or polylines on a window's overlay. Points in 16.16 go
 * through the edit area's view into window coordinates; xor_window_polyline then shifts them by
 * the target's origin and passes the image rectangle along as the clip. A target without a window
 * turns drawing into a no-op, and xor_show_now presents the result.
 */
#include "docwindow/selectiontools/FrisketXor.h"

#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/records/Frisket.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "platform/windows/XorOverlay.h"

namespace {

// Compared with h * h + v * v, so no square root is needed: an offset of (3, 4) gives 25 and is
// kept, (3, 3) gives 18 and is dropped.
constexpr int kThinning = 25;  // squared window pixels between drawn outline points

platform::Point surface(XorTarget const& t, Point w) { return {t.origin.x + w.h, t.origin.y + w.v}; }

}  // namespace

XorTarget xor_target(TsryEditArea& area) {
  XorTarget t;
  platform::Window* w = area.GetWindow();
  if (!w) return t;
  Rect image{0, 0, 0, 0};
  clip_image_area(area, &image);
  t.window = w;
  t.origin = platform::contentOrigin(*w);
  t.clip = {t.origin.x + image.left, t.origin.y + image.top, image.right - image.left,
            image.bottom - image.top};
  return t;
}

Point picture_fixed_window_point(TsryEditArea& area, int32_t const* p) {
  int32_t in[2] = {p[0], p[1]};
  Point out{0, 0};
  area.picture_fixed_to_window_point(in, &out);
  return out;
}

void xor_window_polyline(XorTarget const& t, std::vector<Point> const& window_points, bool closed,
                         bool grey) {
  if (!t.window || window_points.empty()) return;
  std::vector<platform::Point> pts;
  pts.reserve(window_points.size());
  for (Point const& w : window_points) pts.push_back(surface(t, w));
  t.window->overlay().drawPolyline(pts, closed, t.clip, platform::XorPen{grey, {0, 0}});
}

void xor_hotspot_square(XorTarget const& t, Point w) {
  if (!t.window) return;
  for (int dv = -2; dv <= 2; ++dv) {
    platform::Point const a = surface(t, Point{short(w.v + dv), short(w.h - 2)});
    platform::Point const b = surface(t, Point{short(w.v + dv), short(w.h + 2)});
    t.window->overlay().drawPolyline({a, b}, false, t.clip);
  }
}

void xor_frisket_rect(TsryEditArea& area, Rect const& rect, int32_t dx, int32_t dy) {
  // Adding half a pixel in 64 bits cannot overflow; a dx of 0x18000 (1.5) becomes 2.
  int32_t const ox = int32_t((int64_t(dx) + 32768) >> 16), oy = int32_t((int64_t(dy) + 32768) >> 16);
  int32_t const l = (int32_t(rect.left) + ox) << 16, r = (int32_t(rect.right) + ox) << 16;
  int32_t const t = (int32_t(rect.top) + oy) << 16, b = (int32_t(rect.bottom) + oy) << 16;
  int32_t const corners[4][2] = {{l, t}, {r, t}, {r, b}, {l, b}};
  std::vector<Point> w;
  for (auto const& c : corners) w.push_back(picture_fixed_window_point(area, c));
  xor_window_polyline(xor_target(area), w, true, false);
}

void xor_frisket(TsryEditArea& area, frisket* f, int32_t dx, int32_t dy) {
  if (!f) return;
  if (!f->group && (f->flags & kFrisketRendered) && f->npoints != 0 && f->points) {
    std::vector<Point> w;
    // The loop includes index npoints, so the points array must hold npoints + 1 coordinate pairs.
    for (int i = 0; i <= f->npoints; ++i) {
      int32_t const p[2] = {f->points[2 * i] + dx, f->points[2 * i + 1] + dy};
      Point const at = picture_fixed_window_point(area, p);
      bool const ends = i == 0 || i == f->npoints;
      if (!ends) {
        // The distance is taken from the last point kept, not the last one read, so many tiny
        // steps still add up to a drawn point.
        int const h = at.h - w.back().h, v = at.v - w.back().v;
        if (h * h + v * v < kThinning) continue;
      }
      w.push_back(at);
    }
    // A closed outline thinned to its two ends shows as one dot.
    if (w.size() == 2 && w[0].h == w[1].h && w[0].v == w[1].v) w.pop_back();
    xor_window_polyline(xor_target(area), w, false, false);
  }
  // Holes are visited even when the path's own outline was not drawn.
  xor_frisket_queue(area, &f->holes, dx, dy);
}

// The queue is a ring with q as its head, which is not a path itself; a null link also ends the
// walk.
void xor_frisket_queue(TsryEditArea& area, queue* q, int32_t dx, int32_t dy) {
  for (queue* e = q->next; e && e != q; e = e->next) xor_frisket(area, static_cast<frisket*>(e), dx, dy);
}

void xor_show_now() {
  if (platform::Backend* b = window_object_hooks().backend) b->present();
}
