/*
 * Finds the outline place nearest to a point, over a path, its holes and group members. The caller
 * puts the search radius in *out.best, and each closer hit overwrites it, so successive calls with
 * the same result pointers keep the nearest of all. pick_a_frisket loads the shared pick state,
 * then sends each segment to paf_segment_proc, which measures it and hands the distance to take.
 * As that state is shared, a path's segments are finished before its children are searched.
 */
#include "selection/paths/FrisketPick.h"

#include <cmath>

#include "picture/records/Frisket.h"
#include "selection/hooks/SelectionShapeHooks.h"
#include "selection/paths/FrisketQueues.h"

namespace {

constexpr double kOne = 65536.0;

// One pick's state: the point sought, the best distance so far (pixels), the quick-reject box
// around the point, the path searched and where to report.
struct PickState {
  int32_t point[2] = {0, 0};
  double best = 0;
  int32_t box_left = 0, box_top = 0, box_right = 0, box_bottom = 0;
  frisket* top = nullptr;
  frisket* f = nullptr;
  FrisketPickResult out;
};
PickState& pick_state() {
  static PickState state;
  return state;
}
PickState& pick = pick_state();

int32_t to_fixed(double v) { return int32_t(std::lround(v * kOne)); }

void set_box(int32_t d) {
  // Computed in 64 bits and clamped, since a point near the edge of the range plus the radius
  // would wrap round and make the box reject everything.
  auto const clamp = [](int64_t v) {
    return int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
  };
  pick.box_left = clamp(int64_t(pick.point[0]) - d);
  pick.box_right = clamp(int64_t(pick.point[0]) + d);
  pick.box_top = clamp(int64_t(pick.point[1]) - d);
  pick.box_bottom = clamp(int64_t(pick.point[1]) + d);
}

void take(double distance, int i, double fraction) {
  // Strictly closer only: on a tie the earlier hit stays, and so does a distance equal to the
  // starting radius. A NaN distance fails as well.
  if (!(distance < pick.best)) return;
  pick.best = distance;
  int32_t const d = to_fixed(distance);
  if (pick.out.best) *pick.out.best = d;
  // The box shrinks with the best distance, so later segments are rejected sooner.
  set_box(d);
  if (pick.out.point) *pick.out.point = int16_t(i);
  if (pick.out.fraction) *pick.out.fraction = to_fixed(fraction);
  if (pick.out.top) *pick.out.top = pick.top;
  if (pick.out.found) *pick.out.found = pick.f;
}

void each_bezier_pair(int32_t const* p0, int32_t const* p1, int i, void*) { paf_segment_proc(p0, p1, i); }

}  // namespace

void paf_segment_proc(int32_t const* p0, int32_t const* p1, int i) {
  // Skips a segment only if both ends lie beyond the same side of the box; one that spans the box
  // is still measured.
  if ((p0[0] < pick.box_left && p1[0] < pick.box_left) ||
      (p0[0] > pick.box_right && p1[0] > pick.box_right) || (p0[1] < pick.box_top && p1[1] < pick.box_top) ||
      (p0[1] > pick.box_bottom && p1[1] > pick.box_bottom))
    return;
  double const dx = (double(p1[0]) - p0[0]) / kOne, dy = (double(p1[1]) - p0[1]) / kOne;
  double const vx = (double(pick.point[0]) - p0[0]) / kOne, vy = (double(pick.point[1]) - p0[1]) / kOne;
  double const dot = dx * vx + dy * vy;
  // Not positive means the point lies behind p0, or the segment has no length; both use the
  // distance to p0, so the division by len2 is not reached with zero.
  if (dot > 0) {
    double const wx = (double(pick.point[0]) - p1[0]) / kOne, wy = (double(pick.point[1]) - p1[1]) / kOne;
    if (dx * wx + dy * wy < 0) {
      // The foot of the perpendicular lies inside the segment.
      double const len2 = dx * dx + dy * dy;
      // For (0,0) to (10,0) and the point (3,4), dot is 30 and len2 is 100: distance 40 / 10 = 4,
      // fraction 0.3.
      take(std::abs(dx * vy - dy * vx) / std::sqrt(len2), i, dot / len2);
    } else {
      // Nearest to p1, which is reported as the start of the next segment; after the last segment
      // that is point 0, as the closing point repeats it.
      bool const last = pick.f && i == pick.f->npoints - 1;
      take(std::hypot(wx, wy), last ? 0 : i + 1, 0);
    }
  } else {
    take(std::hypot(vx, vy), i, 0);
  }
}

void pick_a_frisket(int32_t const* point, frisket* top, frisket* f, FrisketPickResult const& out) {
  if (!point || !f || !out.best) return;
  if (f->group && f->open) {
    for (queue* q = f->holes.next; q != &f->holes; q = q->next) {
      auto* member = static_cast<frisket*>(q);
      // Members of an open group are picked on their own, each reported as its own top, whereas a
      // closed group passes on the top it was given.
      pick_a_frisket(point, member, member, out);
    }
    return;
  }
  pick.point[0] = point[0];
  pick.point[1] = point[1];
  // Read again from the caller for each path, so a distance found in an earlier path is the one to
  // beat here.
  pick.best = *out.best / kOne;
  set_box(*out.best);
  pick.top = top;
  pick.f = f;
  pick.out = out;
  if (!f->group) {
    if ((f->flags & kFrisketControlPoints) && f->bez && f->nbez > 0) {
      selection_bezier_segments(f, each_bezier_pair, nullptr);
    } else if (f->points && f->npoints > 0) {
      bool const locked = temp_lock_frisket(f);
      for (int i = 0; i < f->npoints; ++i) paf_segment_proc(f->points + 2 * i, f->points + 2 * i + 2, i);
      temp_unlock_frisket(f, locked);
    }
  }
  for (queue* q = f->holes.next; q != &f->holes; q = q->next)
    pick_a_frisket(point, top, static_cast<frisket*>(q), out);
}
