/*
 * Builds the band that a stroke covers by running two offset paths, one on either side of the
 * flattened outline at half the stroke width. process_shape feeds points to pe_fp, pe_np and
 * pe_last, which work out caps and joins and pass each offset point to lr_np; there the operation
 * chosen in begin_walk decides whether it counts as a crossing, becomes an edge for the scan
 * converter or is stored for a frisket. The pi_ callbacks test the filled area instead. They all
 * share the one record st, so a walk must finish before the next begins.
 */
#include "shapes/ShapeOutline.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

#include "picture/model/Shape.h"
#include "picture/records/Frisket.h"
#include "picture/records/OffsetAffine2D.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "shapes/ShapeBezier.h"
#include "shapes/ShapeMemory.h"
#include "shapes/ShapeProcs.h"
#include "text_outline/ScanConverter.h"

namespace stroke_outline {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kOne = 65536.0;
constexpr int kGrowPoints = 50;

enum Operation : short { kHitTest = 1, kRender = 2, kFrisket = 3 };

// Pixels to 16.16, rounded to the nearest unit: 0.5 gives 32768. The magnitude has to stay under
// 32768 pixels for the result to fit.
int32_t fixed(double v) { return int32_t(std::lround(v * kOne)); }

// One offset path of the walk: its points so far (frisket mode) and its ends.
struct offset_path {
  // Stays in document coordinates in render mode too: closing a loop sends it through lr_np again,
  // which would otherwise transform it twice.
  int32_t first[2] = {0, 0};
  int32_t last[2] = {0, 0};  // transformed in render mode
  short count = 0;
  int32_t* points = nullptr;  // frisket mode: x, y pairs
  int max_points = 0;
};

// The outliner's state: one walk at a time.
struct outliner {
  Operation operation = kRender;
  shape* pe_shape = nullptr;
  shape* path_shape = nullptr;  // the shape or sub-shape whose path is walked
  double halfwidth = 0;
  double angdelta = 0;
  int32_t cur[2] = {0, 0}, prev[2] = {0, 0};
  int pe_npoints = 0;
  int32_t delta[2] = {0, 0}, pdelta[2] = {0, 0};
  int32_t length = 0, plength = 0;
  int32_t hw_delta[2] = {0, 0}, hw_pdelta[2] = {0, 0};
  double angle = 0, lastangle = 0;
  int32_t first_cur[2] = {0, 0};
  offset_path left, right;
  frisket* pe_frisket = nullptr;
  bool frisket_failed = false;  // a buffer could not be made or grown: no path of this walk
  COffsetAffine2D pe_transform;
  CScanConverterBase* converter = nullptr;
  // Hit tests.
  int32_t pi_point[2] = {0, 0};
  int32_t pi_lastpoint[2] = {0, 0};
  int32_t pi_firstpoint[2] = {0, 0};
  int16_t pi_count = 0;
  bool pi_winding = true;
  bool any_path_hit = false;
};
// Owns the two point buffers and pe_frisket through raw pointers, so assigning over it frees none
// of them. The converter is only borrowed.
outliner st;

bool round_cap_or_join() { return st.pe_shape->line_cap() == 1 || st.pe_shape->line_join() == 1; }

// Adds h turned a quarter turn, (x, y) to (-y, x). For a segment running along +x with half width
// 2, h is (2, 0) and the left point is p + (0, 2); the right one is p - (0, 2).
void left_offset(int32_t const* p, int32_t const* h, int32_t* out) {
  out[0] = p[0] - h[1];
  out[1] = p[1] + h[0];
}
void right_offset(int32_t const* p, int32_t const* h, int32_t* out) {
  out[0] = p[0] + h[1];
  out[1] = p[1] - h[0];
}

void release_buffers() {
  std::free(st.left.points);
  std::free(st.right.points);
  st.left.points = st.right.points = nullptr;
  st.left.max_points = st.right.max_points = 0;
}

// Frisket mode: stores a point, growing the buffer by 50 points when full.
void store(offset_path& path, bool is_left, int32_t const* p) {
  // After a failure lr_np goes on counting while nothing is stored, so count may exceed what the
  // buffer holds. Code that reads points by count has to check frisket_failed first.
  if (st.frisket_failed) return;
  if (!path.points) {
    path.points = static_cast<int32_t*>(shape_malloc(std::size_t(kGrowPoints) * 8));
    if (!path.points) {
      shape_log(is_left ? "Out of memory on pe_left_handle, lr_np"
                        : "Out of memory on pe_right_handle, lr_np");
      st.frisket_failed = true;
      return;
    }
    path.max_points = kGrowPoints;
  } else if (path.count > path.max_points) {
    std::size_t const keep = std::size_t(path.max_points) * 8;
    auto* grown = static_cast<int32_t*>(shape_grow(path.points, keep, keep + std::size_t(kGrowPoints) * 8));
    if (!grown) {
      shape_log(is_left ? "Out of memory growing pe_left_handle" : "Out of memory growing pe_right_handle");
      st.frisket_failed = true;
      return;
    }
    path.points = grown;
    path.max_points += kGrowPoints;
  }
  // lr_np has already counted this point, hence slot count - 1: the 50th point still fits the
  // first block and the 51st makes it grow.
  path.points[2 * (path.count - 1)] = p[0];
  path.points[2 * (path.count - 1) + 1] = p[1];
}

void outline_transform(int32_t* p) { st.pe_transform.Transform(p); }

// Adds a point to the left or the right offset path.
void lr_np(int32_t x, int32_t y, bool is_left) {
  offset_path& path = is_left ? st.left : st.right;
  int32_t p[2] = {x, y};
  ++path.count;
  if (path.count == 1) {
    path.first[0] = path.last[0] = x;
    path.first[1] = path.last[1] = y;
    if (st.operation == kRender) outline_transform(path.last);
    if (st.operation == kFrisket) store(path, is_left, p);
    return;
  }
  switch (st.operation) {
    case kHitTest: {
      // The left path is taken backwards, so that the two sides run round the band in one
      // direction and their crossings cancel for a point beyond it. The render case orders its
      // edges the same way.
      int c = is_left ? findcrossing(st.pi_point, p, path.last) : findcrossing(st.pi_point, path.last, p);
      if (!st.pi_winding) c = std::abs(c);
      st.pi_count = int16_t(st.pi_count + c);
      break;
    }
    case kRender:
      outline_transform(p);
      if (st.converter) {
        if (is_left) st.converter->AddEdge(p[0], p[1], path.last[0], path.last[1]);
        else st.converter->AddEdge(path.last[0], path.last[1], p[0], p[1]);
      }
      break;
    case kFrisket:
      store(path, is_left, p);
      break;
  }
  path.last[0] = p[0];
  path.last[1] = p[1];
}

void add_left(int32_t const* p) { lr_np(p[0], p[1], true); }
void add_right(int32_t const* p) { lr_np(p[0], p[1], false); }

int32_t const* arc_point(double a, int32_t* out) {
  out[0] = st.prev[0] + fixed(std::cos(a) * st.halfwidth);
  out[1] = st.prev[1] + fixed(std::sin(a) * st.halfwidth);
  return out;
}

// Draws the arc round prev on the left side, from the previous direction's offset to the current
// one's. Both ends come from the half-width vectors rather than from cos and sin, so they meet the
// neighbouring straight edges exactly.
void leftarc() {
  int32_t q[2];
  left_offset(st.prev, st.hw_pdelta, q);
  add_left(q);
  // Brings lastangle to the smallest equivalent angle not below angle, so the sweep is right
  // across the seam of atan2: with lastangle -3 and angle 3 it becomes about 3.28, a sweep of
  // 0.28.
  st.lastangle -= 2 * kPi;
  while (st.angle > st.lastangle) st.lastangle += 2 * kPi;
  double const sweep = st.lastangle - st.angle;
  // Rounds to a whole number of equal steps, at least one. A half circle with angdelta pi/4 gives
  // k = 4, so three points go between the two ends.
  int k = int(sweep / st.angdelta + 0.5);
  if (k < 1) k = 1;
  double const step = sweep / k;
  for (int j = 1; j < k; ++j) add_left(arc_point(st.lastangle + kPi / 2 - j * step, q));
  left_offset(st.prev, st.hw_delta, q);
  add_left(q);
}

// The mirror of leftarc: the angle rises from lastangle to angle, and the offset lies a quarter
// turn the other way.
void rightarc() {
  int32_t q[2];
  right_offset(st.prev, st.hw_pdelta, q);
  add_right(q);
  st.lastangle += 2 * kPi;
  while (st.lastangle > st.angle) st.lastangle -= 2 * kPi;
  double const sweep = st.angle - st.lastangle;
  int k = int(sweep / st.angdelta + 0.5);
  if (k < 1) k = 1;
  double const step = sweep / k;
  for (int j = 1; j < k; ++j) add_right(arc_point(st.lastangle - kPi / 2 + j * step, q));
  right_offset(st.prev, st.hw_delta, q);
  add_right(q);
}

// The current segment's vector, length and half-width direction from prev to cur.
void measure_segment(double dx, double dy, double len) {
  // Needs len above zero; pe_np ensures this by dropping repeated points.
  st.delta[0] = st.cur[0] - st.prev[0];
  st.delta[1] = st.cur[1] - st.prev[1];
  st.length = fixed(len);
  st.hw_delta[0] = fixed(dx * st.halfwidth / len);
  st.hw_delta[1] = fixed(dy * st.halfwidth / len);
  // Kept for every segment: a later round join reads the direction of the one before it.
  if (round_cap_or_join()) st.angle = std::atan2(dy, dx);
}

// Both paths begin at the same right-hand point and the left one then crosses to its own side, so
// the cap's edge belongs to the left path alone. open_frisket relies on this shared start.
void start_cap() {
  if (st.pe_shape->line_cap() == 2) {
    // Cap 2 extends the stroke by half its width, so the start moves back along the segment.
    st.prev[0] -= st.hw_delta[0];
    st.prev[1] -= st.hw_delta[1];
  }
  int32_t q[2];
  right_offset(st.prev, st.hw_delta, q);
  add_right(q);
  if (st.pe_shape->line_cap() == 1) {
    // Poses as a turn from the opposite direction, so leftarc sweeps half a circle behind the
    // start, from the right side to the left.
    st.lastangle = st.angle + kPi;
    st.hw_pdelta[0] = -st.hw_delta[0];
    st.hw_pdelta[1] = -st.hw_delta[1];
    leftarc();
    return;
  }
  add_left(q);
  left_offset(st.prev, st.hw_delta, q);
  add_left(q);
}

void join(double dx, double dy) {
  double const pdx = st.pdelta[0] / kOne, pdy = st.pdelta[1] / kOne;
  double const cross = dy * pdx - dx * pdy;
  int32_t q[2];
  // Parallel segments, straight on or doubling back, have no single crossing of their offset
  // lines, and the division below would be by zero.
  if (cross == 0) {
    left_offset(st.prev, st.hw_delta, q);
    add_left(q);
    right_offset(st.prev, st.hw_delta, q);
    add_right(q);
    return;
  }
  // For a turn by angle a this is -tan(a/2), and m leads from prev to where the two left offset
  // lines cross; -m does so on the right. From direction (1, 0) to (0, 1) with half width 1, cross
  // is 1, t is -1 and m is (-1, 1).
  double const t = (dx * pdx + dy * pdy - (st.plength / kOne) * (st.length / kOne)) / cross;
  double const hpx = st.hw_pdelta[0] / kOne, hpy = st.hw_pdelta[1] / kOne;
  int32_t const m[2] = {fixed(t * hpx - hpy), fixed(t * hpy + hpx)};
  int32_t const plus_m[2] = {st.prev[0] + m[0], st.prev[1] + m[1]};
  int32_t const minus_m[2] = {st.prev[0] - m[0], st.prev[1] - m[1]};
  short const kind = st.pe_shape->line_join();
  // A turn towards the left gives a positive cross and so a t below zero. The inner side takes the
  // crossing point for each kind of join; only the outer side is shaped by the join.
  bool const left_inner = t <= 0;
  if (kind == 1) {
    if (left_inner) {
      add_left(plus_m);
      rightarc();
    } else {
      add_right(minus_m);
      leftarc();
    }
    return;
  }
  bool sharp = false;
  // The root is the miter's length over the half width, compared in 16.16. A right-angle turn has
  // t of 1 or -1 and a ratio of 1.414, or 92682, and is cut to two points when miter_limit is
  // lower.
  if (kind != 2) sharp = std::lround(std::sqrt(t * t + 1) * kOne) <= st.pe_shape->miter_limit;
  if (left_inner) {
    if (sharp) {
      add_right(minus_m);
    } else {
      right_offset(st.prev, st.hw_pdelta, q);
      add_right(q);
      right_offset(st.prev, st.hw_delta, q);
      add_right(q);
    }
    add_left(plus_m);
    return;
  }
  if (sharp) {
    add_left(plus_m);
    add_right(minus_m);
    return;
  }
  left_offset(st.prev, st.hw_pdelta, q);
  add_left(q);
  left_offset(st.prev, st.hw_delta, q);
  add_left(q);
  add_right(minus_m);
}

void set_name(frisket* f) {
  std::string const name = st.pe_shape->name;
  std::size_t const n = name.size() < 32 ? name.size() : 32;
  // The first byte holds the length and the text follows without a terminator, so name needs 33
  // bytes for the longest text kept, 32 bytes.
  f->name[0] = uint8_t(n);
  std::memcpy(f->name + 1, name.data(), n);
  f->opacity = 65535;
}

// Frisket mode, open path: the left path but its last point, then the right path backwards.
void open_frisket() {
  if (st.frisket_failed || !st.left.points || !st.right.points) return;
  // The paths share both their first and last points, so one copy of the end is dropped and the
  // loop closes on its start. A single segment with flat caps has 3 points on each side: 5 are
  // stored and npoints is 4, the closing repeat left out.
  int const total = st.left.count - 1 + st.right.count;
  auto* pts = static_cast<int32_t*>(shape_malloc(std::size_t(total) * 8));
  frisket* f = pts ? new_frisket_record() : nullptr;
  if (!f) {
    std::free(pts);
    shape_log("Can't allocate frisket in pe_last");
    st.frisket_failed = true;
    return;
  }
  std::memcpy(pts, st.left.points, std::size_t(st.left.count - 1) * 8);
  for (int i = 0; i < st.right.count; ++i) {
    int const from = st.right.count - 1 - i;
    pts[2 * (st.left.count - 1 + i)] = st.right.points[2 * from];
    pts[2 * (st.left.count - 1 + i) + 1] = st.right.points[2 * from + 1];
  }
  f->points = pts;
  f->npoints = int16_t(total - 1);
  set_name(f);
  f->flags |= 0x2802;
  frisket_bounds(f);
  if (st.pe_frisket) freefrisket(st.pe_frisket);
  st.pe_frisket = f;
}

frisket* frisket_of(offset_path& path) {
  frisket* f = new_frisket_record();
  if (!f) return nullptr;
  f->points = path.points;
  f->npoints = int16_t(path.count - 1);
  // The frisket owns the points from here on; clearing the pointer keeps release_buffers from
  // freeing them a second time.
  path.points = nullptr;
  path.max_points = 0;
  return f;
}

// Frisket mode, closed path: the two loops, the inner one a child of the outer.
void closed_frisket() {
  if (st.frisket_failed || !st.left.points || !st.right.points) return;
  for (offset_path* path : {&st.left, &st.right}) {
    // Cuts the buffer to the points in use before a frisket takes it. On failure the old block is
    // still held by path, and pe_last releases it.
    auto* shrunk = static_cast<int32_t*>(
        shape_grow(path->points, std::size_t(path->count) * 8, std::size_t(path->count) * 8));
    if (!shrunk) {
      shape_log(path == &st.left ? "Can't resize left handle" : "Can't resize right handle");
      st.frisket_failed = true;
      return;
    }
    path->points = shrunk;
    path->max_points = path->count;
  }
  frisket* f1 = frisket_of(st.left);
  if (!f1) {
    shape_log("Can't allocate frisket in pe_last");
    st.frisket_failed = true;
    return;
  }
  frisket_bounds(f1);
  frisket* f2 = frisket_of(st.right);
  if (!f2) {
    shape_log("f2 cannot be allocated in pe_last");
    st.frisket_failed = true;
    // f1 already owns the left points and goes with them, while the right points are still in st
    // for pe_last to release.
    freefrisket(f1);
    return;
  }
  frisket_bounds(f2);
  frisket *outer = f1, *inner = f2;
  // Which side is the outer one depends on the direction the path runs, so the first left point is
  // tested against the right loop.
  if (pt_in_frisket(f1->points, f2)) outer = f2, inner = f1;
  inner->flags |= 0x2800;
  insqueue(outer->holes.prev, inner);
  orient_frisket(outer, false);
  set_name(outer);
  outer->flags |= 0x2802;
  frisket_bounds(outer);
  if (st.pe_frisket) freefrisket(st.pe_frisket);
  st.pe_frisket = outer;
}

// Prepares st for an outline walk over s, which must not be null. Buffers and any frisket left
// over have to be freed before the reset, which would lose their pointers.
void begin_walk(Operation op, shape* s, double k) {
  release_buffers();
  if (st.pe_frisket) freefrisket(st.pe_frisket);
  st = outliner{};
  st.operation = op;
  st.pe_shape = st.path_shape = s;
  st.halfwidth = double(s->stroke_width / 2) / kOne;
  st.angdelta = 2 * kPi / arc_steps(st.halfwidth, k);
  st.pi_winding = !s->even_odd();
}

}  // namespace

int arc_steps(double halfwidth, double k) {
  if (halfwidth <= 0) return 8;
  double const n = std::trunc(2 * kPi / std::sqrt(2 * k / halfwidth));
  if (n < 8) return 8;
  if (n > 100) return 100;
  return int(n);
}

// Counts the edge from a to b if it passes to the right of p: 1 when y grows from a to b, -1 when
// it falls, otherwise 0. A point exactly on the edge counts 0.
int findcrossing(int32_t const* p, int32_t const* a, int32_t const* b) {
  if (a[1] == b[1]) return 0;
  int const s = a[1] < b[1] ? 1 : -1;
  int32_t const* u = a[1] > b[1] ? a : b;  // the larger y
  int32_t const* d = u == a ? b : a;
  if ((a[0] < p[0] && b[0] < p[0]) || d[1] > p[1] || u[1] < p[1]) return 0;
  // The end with the smaller y is left out and the other included, so a vertex shared by two edges
  // is counted once: at y 10, an edge from 0 to 10 counts and one from 10 to 20 does not.
  if (a[0] > p[0] && b[0] > p[0]) return d[1] == p[1] ? 0 : s;
  // Measured from the larger-y end, p lies left of the edge when ax * by exceeds ey * cx. For p
  // (1, 5) and the edge (0, 0) to (10, 10) that is 90 against 50, so it counts.
  int64_t const ax = int64_t(p[0]) - u[0], by = int64_t(d[1]) - u[1], cx = int64_t(d[0]) - u[0],
                ey = int64_t(p[1]) - u[1];
  constexpr int64_t kNear = 0xaa0000;
  auto near = [](int64_t v) { return v >= -kNear && v <= kNear; };
  if (near(ax) && near(by) && near(cx) && near(ey)) {
    // Close to the edge's end the products are cut to whole 16.16 units, so a near tie counts as
    // on the edge; larger spans compare without that rounding.
    int64_t const c1 = int64_t(double(ey) * double(cx) / kOne);
    int64_t const c2 = int64_t(double(ax) * double(by) / kOne);
    if (c1 == c2) return 0;
    return c2 - c1 > 0 && d[1] != p[1] ? s : 0;
  }
  double const v = (double(ax) / kOne) * (double(by) / kOne) - (double(ey) / kOne) * (double(cx) / kOne);
  return v > 0 && d[1] != p[1] ? s : 0;
}

// Starts each path of the walk afresh, while any_path_hit and frisket_failed carry over from one
// path to the next.
short pe_fp(int32_t* point, control_point*) {
  st.cur[0] = point[0];
  st.cur[1] = point[1];
  st.pe_npoints = 1;
  st.left.count = st.right.count = 0;
  release_buffers();
  st.pi_count = 0;
  return 0;
}

short pe_np(int32_t* point, control_point*) {
  // A repeated point has no direction, and its zero length would be a divisor in measure_segment.
  if (point[0] == st.cur[0] && point[1] == st.cur[1]) return 0;
  st.prev[0] = st.cur[0];
  st.prev[1] = st.cur[1];
  st.cur[0] = point[0];
  st.cur[1] = point[1];
  ++st.pe_npoints;
  double const dx = (st.cur[0] - st.prev[0]) / kOne, dy = (st.cur[1] - st.prev[1]) / kOne;
  double const len = std::sqrt(dx * dx + dy * dy);
  if (st.pe_npoints == 2) {
    measure_segment(dx, dy, len);
    // A closed path cannot join at its start until its last segment is known, so the second point
    // is kept and pe_last feeds it in again. An open path gets its cap at once.
    if (!st.path_shape->is_open_path()) {
      st.first_cur[0] = st.cur[0];
      st.first_cur[1] = st.cur[1];
    } else {
      start_cap();
    }
    return 0;
  }
  // The old segment must be saved before measure_segment overwrites it, since join and the arcs
  // need both.
  st.pdelta[0] = st.delta[0];
  st.pdelta[1] = st.delta[1];
  st.plength = st.length;
  st.hw_pdelta[0] = st.hw_delta[0];
  st.hw_pdelta[1] = st.hw_delta[1];
  st.lastangle = st.angle;
  measure_segment(dx, dy, len);
  join(dx, dy);
  return 0;
}

// Finishes the band and, for a hit test, answers 1 when the point is outside it. A path that never
// left its first point has no band.
short pe_last(shape* s) {
  short result = 0;
  if (st.pe_npoints >= 2) {
    int32_t q[2];
    if (s->is_open_path()) {
      st.prev[0] = st.cur[0];
      st.prev[1] = st.cur[1];
      if (st.pe_shape->line_cap() == 1) {
        right_offset(st.cur, st.hw_delta, q);
        add_right(q);
        // Sweeps half a circle ahead of the end by posing as a turn back: the left path goes round
        // to the right side and ends on the point just added there.
        st.lastangle = st.angle;
        st.angle -= kPi;
        st.hw_pdelta[0] = st.hw_delta[0];
        st.hw_pdelta[1] = st.hw_delta[1];
        st.hw_delta[0] = -st.hw_delta[0];
        st.hw_delta[1] = -st.hw_delta[1];
        leftarc();
      } else {
        if (st.pe_shape->line_cap() == 2) {
          st.prev[0] += st.hw_delta[0];
          st.prev[1] += st.hw_delta[1];
        }
        // Here the right path crosses to the left side, so both paths end on the same point, as
        // open_frisket expects.
        right_offset(st.prev, st.hw_delta, q);
        add_right(q);
        left_offset(st.prev, st.hw_delta, q);
        add_right(q);
        add_left(q);
      }
      if (st.operation == kFrisket) open_frisket();
    } else {
      // Repeating the first segment makes the join at the start point; adding each side's first
      // point again then closes both loops.
      int32_t start[2] = {st.first_cur[0], st.first_cur[1]};
      pe_np(start, nullptr);
      add_right(st.right.first);
      add_left(st.left.first);
      if (st.operation == kFrisket) closed_frisket();
    }
  }
  release_buffers();
  if (st.operation == kHitTest) {
    bool const outside = st.pi_winding ? st.pi_count == 0 : (st.pi_count & 1) == 0;
    // Collected over all paths, because pi_count is cleared for each one and a later miss must not
    // undo a hit.
    if (!outside && st.pe_npoints >= 2) st.any_path_hit = true;
    result = outside ? 1 : 0;
  }
  return result;
}

short pi_fp(int32_t* point, control_point*) {
  st.pi_count = 0;
  st.pi_lastpoint[0] = st.pi_firstpoint[0] = point[0];
  st.pi_lastpoint[1] = st.pi_firstpoint[1] = point[1];
  return 0;
}

short pi_np(int32_t* point, control_point*) {
  // The edge is passed from the new point to the old, which flips each sign alike and so leaves
  // the test for zero unchanged.
  int c = findcrossing(st.pi_point, point, st.pi_lastpoint);
  if (!st.pi_winding) c = std::abs(c);
  st.pi_count = int16_t(st.pi_count + c);
  st.pi_lastpoint[0] = point[0];
  st.pi_lastpoint[1] = point[1];
  return 0;
}

short pi_last(shape*) {
  // The outline is closed for the test: an open path by a line from its end to its start (a
  // closed one ends on its start, which adds nothing).
  pi_np(st.pi_firstpoint, nullptr);
  bool const outside = st.pi_winding ? st.pi_count == 0 : (st.pi_count & 1) == 0;
  return outside ? 1 : 0;
}

}  // namespace stroke_outline

using namespace stroke_outline;

namespace {

// Caps, joins and width come from pe_shape, the shape asked for, but whether a path is open is
// read from the sub-shape being walked.
void enter_path(shape* s) { st.path_shape = s; }

void outline_procs(shape_procs* procs, short mode, int32_t flatness) {
  std_shape_procs(procs, mode);
  procs->start = enter_path;
  procs->flatness = flatness;
  procs->fp = pe_fp;
  procs->np = pe_np;
  procs->last = pe_last;
}

}  // namespace

short OutlineSegments(shape* s, COffsetAffine2D const& transform, Rect const& rect,
                      CScanConverterBase* converter) {
  if (!s || !init_bez()) return 0;
  begin_walk(kRender, s, kFineStep);
  st.pe_transform = transform;
  // Moves the output so that the top left corner of rect becomes the origin.
  int32_t const corner[2] = {-(int32_t(rect.left) << 16), -(int32_t(rect.top) << 16)};
  st.pe_transform.Translate(corner);
  st.converter = converter;
  shape_procs procs;
  outline_procs(&procs, kProcsOutlinePoints | kProcsDocumentPoints, 0x4000);
  short const r = process_shape(s, &procs);
  // st outlives this call, so the borrowed converter must not stay in it.
  st.converter = nullptr;
  return r;
}

frisket* outline_frisket(shape* s) {
  if (!s || !init_bez()) return nullptr;
  begin_walk(kFrisket, s, kFineStep);
  shape_procs procs;
  outline_procs(&procs, kProcsOutlinePoints | kProcsDocumentPoints, 0x4000);
  process_shape(s, &procs);
  release_buffers();
  frisket* f = st.pe_frisket;
  // The caller now owns the path; left here, it would be freed by the next begin_walk.
  st.pe_frisket = nullptr;
  // Nothing half made: a walk that ran out of memory on any path gives no path at all.
  if (f && st.frisket_failed) {
    freefrisket(f);
    f = nullptr;
  }
  return f;
}

namespace stroke_outline {

bool pt_in_outline(int32_t const* point, shape* s) {
  if (!point || !s || !s->has_points()) return false;
  begin_walk(kHitTest, s, kCoarseStep);
  st.pi_point[0] = point[0];
  st.pi_point[1] = point[1];
  shape_procs procs;
  // Every path is walked: the point is on the stroke when it is on the band of any of them.
  outline_procs(&procs, kProcsOutlinePoints | kProcsDocumentPoints, kFixedOne);
  process_shape(s, &procs);
  return st.any_path_hit;
}

namespace {

// The fill test's walk for `point`, counting crossings by the shape's fill rule.
shape_procs FillTestProcs(int32_t const* point, shape* s) {
  // Sets only the fields the pi_ callbacks read, so begin_walk is not needed; pi_fp clears the
  // count for each path.
  st.pi_point[0] = point[0];
  st.pi_point[1] = point[1];
  st.pi_winding = !s->even_odd();
  shape_procs procs;
  std_shape_procs(&procs, kProcsStopOnResult | kProcsInvert | kProcsOutlinePoints | kProcsDocumentPoints |
                              kProcsEndAtLastAnchor);
  procs.fp = pi_fp;
  procs.np = pi_np;
  procs.last = pi_last;
  return procs;
}

}  // namespace

bool pt_in_shape_select(int32_t const* point, shape* s) {
  if (!point || !s || !s->has_points()) return false;
  shape_procs procs = FillTestProcs(point, s);
  return process_shape_select(s, &procs) != 0;
}

bool pt_in_shape(int32_t const* point, shape* s) {
  if (!point || !s || !s->has_points()) return false;
  // A compound shape's paths combine by its fill rule: a point in a hole is outside.
  if (s->has_subshapes()) return pt_in_shape_select(point, s);
  shape_procs procs = FillTestProcs(point, s);
  return process_shape(s, &procs) != 0;
}

}  // namespace stroke_outline
