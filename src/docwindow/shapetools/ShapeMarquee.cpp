/*
 * Keeps at most one rubber-band outline on the window's overlay, held in `marquee` as the exact
 * points last drawn. Each call to shape_xor_marquee first draws those points again to remove them,
 * then may build, draw and store a new outline, and finally presents the window. The draw_
 * functions only compute points; toggle does the drawing.
 */
#include "docwindow/shapetools/ShapeMarquee.h"

#include <cmath>
#include <vector>

#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

constexpr short kRectangle = 101, kOval = 102, kLine = 103;
// The oval's polyline: 2 pi / 50 a step (16.16 radians), stopping before 419985.
constexpr int32_t kOvalStep = 8235;
constexpr int32_t kOvalEnd = 419985;

// The outline shown: where, in surface points, and whether it is closed.
struct shown_outline {
  // Held as a bare pointer and used for the next erase, so the window must outlive the outline
  // shown on it.
  platform::Window* window = nullptr;
  std::vector<platform::Point> points;
  bool closed = false;
  platform::Rect clip;
  bool shown = false;
};
shown_outline marquee;

platform::Point surface_point(TsryEditArea* area, int32_t x, int32_t y) {
  int32_t fixed[2] = {x, y};
  Point window{};
  area->picture_fixed_to_window_point(fixed, &window);
  // Window points count from the content area, while the overlay counts from the surface, so the
  // content origin is added.
  platform::Point const origin = platform::contentOrigin(*area->GetWindow());
  return {origin.x + window.h, origin.y + window.v};
}

void draw_rect(TsryEditArea* area, Rect const& r, std::vector<platform::Point>& out) {
  int32_t const l = int32_t(r.left) << 16, t = int32_t(r.top) << 16, rt = int32_t(r.right) << 16,
                b = int32_t(r.bottom) << 16;
  out = {surface_point(area, l, t), surface_point(area, rt, t), surface_point(area, rt, b),
         surface_point(area, l, b)};
}

void draw_oval(TsryEditArea* area, Rect const& r, std::vector<platform::Point>& out) {
  int32_t const one = area->one_pixel();
  double const left = r.left * 65536.0, top = r.top * 65536.0;
  // One screen pixel is taken off the right and bottom, so the oval's extreme points fall inside
  // the rectangle's far edges instead of on them.
  double const right = r.right * 65536.0 - one, bottom = r.bottom * 65536.0 - one;
  double const cx = (left + right) / 2, cy = (top + bottom) / 2, rx = (right - left) / 2,
               ry = (bottom - top) / 2;
  out.clear();
  // 419985 is 51 * 8235, so the loop makes 51 points, a = 0 to 411750. The last angle is about
  // 6.2828, a hair short of 2 pi, so it practically meets the first point.
  for (int32_t a = 0; a < kOvalEnd; a += kOvalStep) {
    double const angle = a / 65536.0;
    out.push_back(surface_point(area, int32_t(std::lround(cx + rx * std::cos(angle))),
                                int32_t(std::lround(cy + ry * std::sin(angle)))));
  }
}

void draw_line(TsryEditArea* area, Rect const& r, std::vector<platform::Point>& out) {
  out = {surface_point(area, int32_t(r.left) << 16, int32_t(r.top) << 16),
         surface_point(area, int32_t(r.right) << 16, int32_t(r.bottom) << 16)};
}

void toggle(shown_outline const& o) {
  if (o.window) o.window->overlay().drawPolyline(o.points, o.closed, o.clip);
}

void show_now() {
  if (platform::Backend* b = window_object_hooks().backend) b->present();
}

}  // namespace

bool shape_marquee_shown() { return marquee.shown; }

void shape_xor_marquee(TsryEditArea* area, Rect const& rect, bool erase_only, short type) {
  if (marquee.shown) {
    // The stored points are reused rather than computed anew: the view or the rectangle may have
    // changed, and exclusive-or removes only an identical outline.
    toggle(marquee);
    marquee = shown_outline{};
  }
  if (!erase_only && area && area->GetWindow()) {
    shown_outline next;
    next.window = area->GetWindow();
    Rect const image = area->GetImageRect();
    platform::Point const origin = platform::contentOrigin(*next.window);
    // The clip is origin and size, not four edges.
    next.clip = {origin.x + image.left, origin.y + image.top, image.right - image.left,
                 image.bottom - image.top};
    next.closed = type != kLine;
    if (type == kRectangle) draw_rect(area, rect, next.points);
    else if (type == kOval) draw_oval(area, rect, next.points);
    else if (type == kLine) draw_line(area, rect, next.points);
    // An unknown type yields no points; nothing is then drawn or remembered.
    if (!next.points.empty()) {
      next.shown = true;
      toggle(next);
      marquee = next;
    }
  }
  show_now();
}
