/*
 * Collects a dragged path point by point in the shared entry path of frisket_set_state. The first
 * point locks the path and resets the write cursor; each later one is accepted only while cursor
 * and point count agree. Both go through store, which converts the point, grows the bounds, keeps
 * the pressure under the same index and reports a dot. Invalidating the area a path covers is
 * separate and uses none of this state.
 */
#include "selection/paths/FrisketFreehand.h"

#include <algorithm>
#include <cstring>

#include "picture/hooks/CanvasHooks.h"
#include "picture/model/Canvas.h"
#include "picture/records/Frisket.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketSet.h"

namespace {

// The write cursor of the two buffers: the next point to write.
int& write_cursor() {
  static int at = 0;
  return at;
}
int& write_at = write_cursor();

int32_t* pressures() { return reinterpret_cast<int32_t*>(frisket_set_state.entry_frisket_pressure); }

// Stores the point converted to the picture, its pressure and a dot where it was drawn.
void store(FreehandView const& view, int32_t const* window_point, int32_t pressure, bool first) {
  frisket* f = frisket_set_state.entry_frisket;
  int32_t in[2] = {window_point[0], window_point[1]}, p[2];
  view.doc->_window_fixed_to_picture_fixed(in, p);
  if (first) {
    f->bounds = Bounds{p[0], p[1], p[0], p[1]};
  } else {
    // The first point made both sides equal, so min never exceeds max and a coordinate can pass
    // only one of them; else-if is enough.
    Bounds& b = f->bounds;
    if (p[0] < b.min_a) b.min_a = p[0];
    else if (p[0] > b.max_a) b.max_a = p[0];
    if (p[1] < b.min_b) b.min_b = p[1];
    else if (p[1] > b.max_b) b.max_b = p[1];
  }
  // Points are x, y pairs: point 3 goes to elements 6 and 7, while its pressure goes to element 3.
  f->points[2 * write_at] = p[0];
  f->points[2 * write_at + 1] = p[1];
  pressures()[write_at] = pressure;
  ++write_at;
  f->npoints = int16_t(write_at);
  if (view.xor_dot) {
    // Adding a half before the shift rounds to the nearest pixel, so 10.5 gives 11; 64 bits keep
    // the sum from overflowing. Point takes v (from y) first, then h (from x).
    Point const dot{short((int64_t(window_point[1]) + 32768) >> 16),
                    short((int64_t(window_point[0]) + 32768) >> 16)};
    view.xor_dot(view.context, dot, first);
  }
}

bool ready(FreehandView const& view, int32_t const* point) {
  return view.doc && point && entry_frisket_buffers();
}

}  // namespace

bool frisket_first_point_pressure(FreehandView const& view, int32_t const* window_point, int32_t pressure) {
  if (!ready(view, window_point)) return false;
  lock_frisket(frisket_set_state.entry_frisket);
  write_at = 0;
  store(view, window_point, pressure, true);
  return true;
}

bool frisket_next_point_pressure(FreehandView const& view, int32_t const* window_point, int32_t pressure) {
  if (!ready(view, window_point)) return false;
  int const n = frisket_set_state.entry_frisket->npoints;
  // With 4999 points held, one more is stored and makes 5000; the next is refused before it can
  // write. A cursor that differs from the count means the entry path was changed elsewhere since
  // the last point.
  if (n < 1 || n >= kEntryPointCapacity || write_at != n) return false;
  store(view, window_point, pressure, false);
  return true;
}

int32_t entry_point_pressure(int i) {
  frisket const* f = frisket_set_state.entry_frisket;
  if (!f || !pressures() || i < 0 || i >= f->npoints) return 0;
  return pressures()[i];
}

void inval_bounds(canvas* doc, Bounds const& bounds) {
  // Inverted bounds cover nothing and are skipped; a single point, with min equal to max, still
  // counts.
  if (!doc || bounds.min_a > bounds.max_a || bounds.min_b > bounds.max_b) return;
  int32_t top_left[2] = {bounds.min_a, bounds.min_b}, bottom_right[2] = {bounds.max_a, bounds.max_b};
  Point a{0, 0}, b{0, 0};
  doc->_picture_fixed_to_window_point(top_left, &a);
  doc->_picture_fixed_to_window_point(bottom_right, &b);
  doc->Invalidate(Rect{short(std::min(a.v, b.v) - 1), short(std::min(a.h, b.h) - 1),
                       short(std::max(a.v, b.v) + 1), short(std::max(a.h, b.h) + 1)});
  // Floors and ceilings of the 16.16 sides.
  auto floor_of = [](int32_t v) { return short(v >> 16); };
  // Widened to 64 bits because adding 0xFFFF could overflow near the top of the range; 1.5 gives
  // 2, and exactly 2.0 stays 2.
  auto ceil_of = [](int32_t v) { return short((int64_t(v) + 0xFFFF) >> 16); };
  Rect area{floor_of(bounds.min_b), floor_of(bounds.min_a), ceil_of(bounds.max_b), ceil_of(bounds.max_a)};
  if (auto inval = canvas_hooks().inval_back) inval(doc, &area, nullptr, true, true);
}
