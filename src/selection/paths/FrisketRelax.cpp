/*
 * Smooths an outline in three steps: it lays extra points along the edges, replaces each point by
 * a weighted mean of those reached by walking the outline both ways, and drops results that add no
 * shape. The new points replace the old store only once they are complete. Children follow by
 * recursion, and the bounds come last. The document-level entry applies this to the selected
 * paths, then refreshes the display and records the selection.
 */
#include "selection/paths/FrisketRelax.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/records/Frisket.h"
#include "selection/SelectionQueries.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketSelectionRecorder.h"
#include "selection/paths/FrisketSet.h"

namespace {

constexpr short kPathAdjusterTool = 8;
constexpr int kWaitCursor = 4;
constexpr double kR = relax_radius;

// Points a segment of this length gives to the resampled outline, itself included.
int contributed(double len) {
  // Up to 2 radii, the result cuts a segment into pieces of at most a quarter radius (2.5 pixels):
  // 12 pixels is more than 1 * kR but not 1.25 * kR, so k is 4 and five pieces of 2.4 pixels
  // result.
  double const steps[] = {2, 1.75, 1.5, 1.25, 1, 0.75, 0.5, 0.25};
  for (int k = 0; k < 8; ++k)
    if (len > steps[k] * kR) return 9 - k;
  return 1;
}

int32_t part(int32_t p, int32_t q, int j, int k) {
  return int32_t((int64_t(k) * p + int64_t(j) * (int64_t(q) - p)) / k);
}

void resample(int32_t const* pts, int n, std::vector<int32_t>& s) {
  for (int i = 0; i < n; ++i) {
    int32_t const* p = pts + 2 * i;
    int32_t const* q = p + 2;
    double const dx = double(q[0]) - p[0], dy = double(q[1]) - p[1];
    double const len = std::hypot(dx, dy);
    s.insert(s.end(), {p[0], p[1]});
    // Only the stretches within one radius of either end get points. A 50-pixel segment has them
    // at 0, 2.5, 5, 7.5, 10, 40, 42.5, 45 and 47.5 pixels; its end comes from the next segment or
    // the closing point.
    if (len > 2 * kR) {
      int32_t const ex = int32_t(dx / len * kR), ey = int32_t(dy / len * kR);
      double const near_p[] = {0.25, 0.5, 0.75, 1.0};
      for (double t : near_p) s.insert(s.end(), {int32_t(p[0] + ex * t), int32_t(p[1] + ey * t)});
      for (double t : {1.0, 0.75, 0.5, 0.25})
        s.insert(s.end(), {int32_t(q[0] - ex * t), int32_t(q[1] - ey * t)});
    } else {
      int const k = contributed(len);
      for (int j = 1; j < k; ++j) s.insert(s.end(), {part(p[0], q[0], j, k), part(p[1], q[1], j, k)});
    }
  }
  s.insert(s.end(), {pts[2 * n], pts[2 * n + 1]});
}

// Falls from 1 at the centre through 0.5 at half the radius to 0 at the radius, so points fade out
// of the mean without a jump.
double weight(double r) { return (1 + std::cos(std::numbers::pi * r / kR)) / 2; }

void keep(std::vector<int32_t>& out, int32_t x, int32_t y) {
  std::size_t const kept = out.size() / 2;
  if (kept == 0) {
    out.insert(out.end(), {x, y});
    return;
  }
  int32_t const bx = out[out.size() - 2], by = out[out.size() - 1];
  if (std::abs(int64_t(x) - bx) < 32768 && std::abs(int64_t(y) - by) < 32768) return;
  if (kept >= 2) {
    int32_t const ax = out[out.size() - 4], ay = out[out.size() - 3];
    double const dx = double(x) - ax, dy = double(y) - ay;
    double const len = std::hypot(dx, dy);
    if (len > 0) {
      double const ux = std::trunc(dx / len * 65536), uy = std::trunc(dy / len * 65536);
      // Distance, in 16.16, of the last kept point from the line joining its predecessor to the
      // new point. The limit is just under 1/16 pixel: a point 0.05 pixel off (about 3277) is
      // replaced by the new one, one 0.1 pixel off (about 6554) stays.
      double const cross = (ux * (double(by) - ay) - uy * (double(bx) - ax)) / 65536;
      if (std::abs(cross) <= 4095) {
        out[out.size() - 2] = x;
        out[out.size() - 1] = y;
        return;
      }
    }
  }
  out.insert(out.end(), {x, y});
}

frisket* relax_one(frisket* f) {
  relax_frisket(f);
  return f;
}

}  // namespace

int relax_frisket(frisket* f) {
  if (!f) return 0;
  if (!f->group && f->npoints > 0 && f->points) {
    bool const locked = temp_lock_frisket(f);
    std::vector<int32_t> s;
    resample(f->points, f->npoints, s);
    temp_unlock_frisket(f, locked);
    // The closing point repeats the first and is left out, so the modulo in the walks leads
    // straight from the last point to the first.
    int const N = int(s.size() / 2) - 1;
    std::vector<int32_t> out;
    for (int i = 0; i < N; ++i) {
      double const cx = s[2 * i], cy = s[2 * i + 1];
      double sw = 1, sx = cx, sy = cy;
      auto walk = [&](int step, int most) {
        int used = 0;
        for (int k = 0, at = i; k < most; ++k, at = (at + step + N) % N) {
          double const r = std::hypot(s[2 * at] - cx, s[2 * at + 1] - cy);
          // The walk ends at the first point out of reach, so points further along the outline do
          // not count, even where it bends back close by.
          if (r > kR) break;
          double const w = weight(r);
          sw += w;
          sx += w * s[2 * at];
          sy += w * s[2 * at + 1];
          ++used;
        }
        return used;
      };
      int const back = walk(-1, N - 1);
      walk(1, N - 1 - back);
      keep(out, int32_t(std::trunc(sx / sw)), int32_t(std::trunc(sy / sw)));
    }
    out.insert(out.end(), {out[0], out[1]});
    // Allocated before the old store is freed, so a failure leaves the outline as it was.
    auto* store = static_cast<int32_t*>(std::malloc(out.size() * sizeof(int32_t)));
    if (!store) {
      host_stop_alert(kAlertOutOfMemory);
      return 0;
    }
    std::copy(out.begin(), out.end(), store);
    std::free(f->points);
    f->points = store;
    f->npoints = int16_t(out.size() / 2 - 1);
    // A bezier form would bring the old outline back when the path is unpacked or flattened.
    std::free(f->bez);
    f->bez = nullptr;
    f->nbez = 0;
    f->flags &= uint16_t(~kFrisketControlPoints);
  }
  for (queue* q = f->holes.next; q != &f->holes; q = q->next) relax_frisket(static_cast<frisket*>(q));
  frisket_bounds(f);
  return 0;
}

void relax_set(canvas* doc) {
  if (!doc || !are_selected_friskets(doc)) return;
  host_set_cursor(kWaitCursor);
  bool const adjuster = view_current_tool() == kPathAdjusterTool;
  // The hot spots are switched off while the points are still in their old places, and on again
  // after the move.
  if (adjuster) view_set_frisket_hotspot_display(doc, false);
  trav_ss(relax_one, false);
  if (adjuster) view_set_frisket_hotspot_display(doc, true);
  invalidate_friskets();
  change_friskets(doc);
  rec_frisket_selection(true);
  host_menu_update();
}
