/*
 * Turns the document's enabled guide grids into window-space segments once, then blends them into
 * the pixel buffers a redraw hands over. The constructor gives the grid functions Take as a
 * callback with a Collect as its context, and the segments that pass it end up in lines_. Draw
 * only reads that list, so one object can serve every band of a redraw: a call clips each segment
 * to its area, walks along it and mixes the pixels it meets through Blend.
 */
#include "picture/display/CompositionOverlay.h"

#include <algorithm>
#include <cmath>

#include "picture/model/Canvas.h"
#include "picture/records/CanvasTransforms.h"
#include "picture/records/CompositionGridLines.h"

namespace {

struct Collect {
  CanvasTransforms const* view;
  std::vector<CompositionOverlay::Line>* lines;
};

void Take(void* context, int32_t* from, int32_t* to, uint32_t color, int32_t alpha) {
  auto* c = static_cast<Collect*>(context);
  // Together with the cap at 65536 below, this keeps stored alphas within 1..65536, so 65536 -
  // alpha in Blend cannot wrap.
  if (alpha <= 0) return;
  double a[2], b[2];
  c->view->picture_fixed_to_window_real64(from, a);
  c->view->picture_fixed_to_window_real64(to, b);
  c->lines->push_back({a[0] / 65536.0, a[1] / 65536.0, b[0] / 65536.0, b[1] / 65536.0, color & 0x00FFFFFFu,
                       std::min(alpha, 65536)});
}

// Liang–Barsky: the part of the segment inside [x_min, x_max] × [y_min, y_max]; false when none.
bool Clip(double& x0, double& y0, double& x1, double& y1, double x_min, double y_min, double x_max,
          double y_max) {
  double t0 = 0, t1 = 1;
  double const dx = x1 - x0, dy = y1 - y0;
  double const p[4] = {-dx, dx, -dy, dy};
  double const q[4] = {x0 - x_min, x_max - x0, y0 - y_min, y_max - y0};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge: it is either wholly outside or not limited by it,
    // and dividing by p would fail.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    // For x from -10 to 30 with x_min 0, p is -40 and q is -10, so t0 becomes 0.25 and the start
    // moves to x = 0.
    double const t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // Both ends are measured from the original start, which the next line overwrites.
  double const ox = x0, oy = y0;
  x0 = ox + t0 * dx, y0 = oy + t0 * dy;
  x1 = ox + t1 * dx, y1 = oy + t1 * dy;
  return true;
}

uint32_t Blend(uint32_t under, uint32_t color, uint32_t alpha) {
  uint32_t out = under & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t const u = (under >> shift) & 0xFF, c = (color >> shift) & 0xFF;
    // Adding 32768 rounds to nearest: 255 over 0 at alpha 32768 gives 128, and alpha 65536 gives
    // the colour exactly.
    out |= ((c * alpha + u * (65536 - alpha) + 32768) >> 16) << shift;
  }
  return out;
}

}  // namespace

CompositionOverlay::CompositionOverlay(canvas const& doc, CanvasTransforms const& view) {
  if (!doc.golden_grid.enabled && !doc.layout_grid.enabled) return;
  Collect c{&view, &lines_};
  Rect const bounds{0, 0, doc.height, doc.width};
  draw_layout_grid(doc.layout_grid, bounds, &c, Take);
  draw_golden_grid(doc.golden_grid, bounds, &c, Take);
}

void CompositionOverlay::Draw(uint32_t* first, long stride, Rect const& area) const {
  if (!first || area.right <= area.left || area.bottom <= area.top) return;
  // Pixel (x, y) covers [x, x + 1) × [y, y + 1); a line is sampled at the middles of its pixel
  // steps, so the joints of a polyline are mostly blended once.
  double const x_min = area.left, y_min = area.top;
  // Keeps a clipped end inside the last pixel: with right = 100, x = 100 would floor to a column
  // outside the area.
  double const x_max = area.right - 1e-9, y_max = area.bottom - 1e-9;
  for (Line const& l : lines_) {
    double x0 = l.x0, y0 = l.y0, x1 = l.x1, y1 = l.y1;
    if (!Clip(x0, y0, x1, y1, x_min, y_min, x_max, y_max)) continue;
    double const dx = x1 - x0, dy = y1 - y0;
    int const steps = int(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
    int const n = std::max(steps, 1);
    int last_x = -1 << 30, last_y = -1 << 30;
    for (int i = 0; i < n; ++i) {
      double const t = (i + 0.5) / n;
      int const x = int(std::floor(x0 + dx * t)), y = int(std::floor(y0 + dy * t));
      // Steps can be shorter than a pixel, and blending the same pixel twice would make it too
      // strong.
      if (x == last_x && y == last_y) continue;
      last_x = x, last_y = y;
      if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) continue;
      uint32_t& p = first[long(y - area.top) * stride + (x - area.left)];
      p = Blend(p, l.color, uint32_t(l.alpha));
    }
  }
}
