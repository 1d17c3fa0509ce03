/*
 * Computes rectangles around shapes by running callbacks over their points and gathering these in
 * one shared box. walk resets the box, runs process_shape and returns a copy, so one walk must
 * finish before the next begins. recompute_shape_bounds first measures the flattened outline,
 * widens that box for the stroke, then may walk the control points for miter tips. The selection
 * union reads the stored fixed_bounds and measures nothing itself, so it is only as current as the
 * last recomputation.
 */
#include "shapes/ShapeBounds.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "picture/model/Shape.h"
#include "picture/tree/LayerVisitors.h"
#include "shapes/ShapeProcs.h"

namespace {

// Starts inside out, so the first point added sets all four sides. A single point gives left equal
// to right, which does not count as empty.
struct fixed_box {
  int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  bool empty() const { return left > right; }
  void add(int32_t const* p) {
    left = std::min(left, p[0]);
    top = std::min(top, p[1]);
    right = std::max(right, p[0]);
    bottom = std::max(bottom, p[1]);
  }
};

// The working state of one walk; walks do not nest.
fixed_box walking;
shape* measured = nullptr;

// The miter walk reads the previous record of the shape whose records it visits.
void measure(shape* s) { measured = s; }

short add_outline_point(int32_t* point, control_point*) {
  walking.add(point);
  return 0;
}

short add_control_point(control_point*, int32_t* incoming, int32_t* anchor, int32_t* outgoing) {
  if (incoming) walking.add(incoming);
  walking.add(anchor);
  walking.add(outgoing);
  return 0;
}

bool on(int32_t const* a, int32_t const* b) { return a[0] == b[0] && a[1] == b[1]; }

// Saturates at the 32-bit limits, so a box near the edge of the range does not wrap to the other
// side.
int32_t widened(int32_t v, int32_t by) {
  return int32_t(std::clamp<int64_t>(int64_t(v) + by, INT32_MIN, INT32_MAX));
}

int32_t to_fixed(double pixels) {
  return int32_t(std::clamp(pixels * 65536.0 + 0.5, -2147483648.0, 2147483647.0));
}

// The tip of a mitered corner, added to `walking` when the miter limit lets the corner be sharp.
short add_miter_tip(control_point* record, int32_t* incoming, int32_t* anchor, int32_t* outgoing) {
  // The ends of an open outline have caps, not joins.
  if (!incoming || (record->flags & kSegmentKindMask) != kSegmentBezier) return 0;
  control_point const* rec = measured->points.data();
  long const i = record - rec;
  // The record before the first is the last one, as the outline is closed here.
  control_point const& prev = rec[i == 0 ? measured->point_count - 1 : i - 1];
  bool const in_on = on(incoming, anchor), out_on = on(outgoing, anchor);
  if (!(record->flags & kCornerPoint) && !(in_on && out_on)) return 0;
  // A wing lying on the anchor gives no direction, so the segment's other wing is used instead.
  int32_t const* from = in_on ? prev.wing1 : incoming;
  int32_t const* to = out_on ? record->wing2 : outgoing;
  double const ax = (double(anchor[0]) - from[0]) / 65536.0, ay = (double(anchor[1]) - from[1]) / 65536.0;
  double const bx = (double(to[0]) - anchor[0]) / 65536.0, by = (double(to[1]) - anchor[1]) / 65536.0;
  double const cross = by * ax - bx * ay;
  double const la = std::hypot(ax, ay);
  if (cross == 0 || la == 0) return 0;
  // m is minus the tangent of half the turning angle, and sqrt(m * m + 1) is the ratio of miter
  // length to stroke width. A right-angle turn from (1, 0) to (0, 1) gives m = -1 and a ratio of
  // about 1.414; with a stroke width of 4 the tip lies at about (+2, -2) from the anchor.
  double const m = (ax * bx + ay * by - la * std::hypot(bx, by)) / cross;
  if (std::trunc(std::sqrt(m * m + 1) * 65536.0 + 0.5) > double(measured->miter_limit)) return 0;
  double const h = double(measured->stroke_width) / 65536.0 / 2;
  int32_t const ox = to_fixed(h / la * (m * ax - ay)), oy = to_fixed(h / la * (ax + m * ay));
  int64_t const sign = m > 0 ? 1 : -1;
  int32_t const tip[2] = {widened(anchor[0], int32_t(sign * ox)), widened(anchor[1], int32_t(sign * oy))};
  walking.add(tip);
  return 0;
}

fixed_box walk(shape* s, short mode, short (*cp)(control_point*, int32_t*, int32_t*, int32_t*),
               short (*point)(int32_t*, control_point*)) {
  shape_procs procs;
  std_shape_procs(&procs, mode);
  procs.start = measure;
  procs.cp = cp;
  procs.fp = point;
  procs.np = point;
  walking = {};
  process_shape(s, &procs);
  measured = nullptr;
  return walking;
}

// The outline's bounds of the shape and its sub-shapes; each sub-shape keeps its own.
fixed_box outline_box(shape* s) {
  // Sub-shapes are left out of this walk and measured by recursion after it, because each needs a
  // box of its own and the shared one is free only then.
  fixed_box b =
      walk(s, kProcsOutlinePoints | kProcsDocumentPoints | kProcsNoSubshapes, nullptr, add_outline_point);
  for (queue* q = s->subshapes.next; q != &s->subshapes; q = q->next) {
    auto* sub = static_cast<shape*>(q);
    fixed_box const sb = outline_box(sub);
    int32_t* f = sub->fixed_bounds;
    f[0] = sb.left, f[1] = sb.top, f[2] = sb.right, f[3] = sb.bottom;
    // Adding the inside-out corners of an empty box would stretch the parent over the whole number
    // range.
    if (!sb.empty()) {
      int32_t const corners[2][2] = {{sb.left, sb.top}, {sb.right, sb.bottom}};
      b.add(corners[0]);
      b.add(corners[1]);
    }
  }
  return b;
}

}  // namespace

void recompute_shape_bounds(shape* s) {
  if (!s || !s->has_points()) return;
  fixed_box b = outline_box(s);
  if (s->point_count == 1) {
    b = {};
    b.add(s->points[0].anchor);
    b.add(s->points[0].wing1);
  }
  if (s->stroked()) {
    int32_t h = s->stroke_width / 2;
    // The corner of a square cap lies about 1.414 half widths from the end point, which 1.5
    // covers: a width of 4 widens by 3.
    if (s->is_open_path() && s->line_cap() == 2) h += h / 2;
    b = {widened(b.left, -h), widened(b.top, -h), widened(b.right, h), widened(b.bottom, h)};
    if (s->line_join() == 0) {
      // The tips already include the half width, so they are added after the widening.
      fixed_box const tips = walk(s, kProcsControlPoints, add_miter_tip, nullptr);
      if (!tips.empty()) {
        int32_t const corners[2][2] = {{tips.left, tips.top}, {tips.right, tips.bottom}};
        b.add(corners[0]);
        b.add(corners[1]);
      }
    }
  }
  int32_t* f = s->fixed_bounds;
  f[0] = b.left, f[1] = b.top, f[2] = b.right, f[3] = b.bottom;
  // Left and top round down, right and bottom up: 1.25 to 3.25 becomes 1 to 4. The sum is 64-bit
  // because adding 0xFFFF could overflow near the upper limit.
  s->bounds = Rect{short(f[1] >> 16), short(f[0] >> 16), short((int64_t(f[3]) + 0xFFFF) >> 16),
                   short((int64_t(f[2]) + 0xFFFF) >> 16)};
  s->origin_h = s->bounds.left;
  s->origin_v = s->bounds.top;
}

bool shape_wing_rect(shape* s, int32_t* out) {
  if (!s || !out || !s->has_points()) return false;
  fixed_box const b = walk(s, kProcsControlPoints, add_control_point, nullptr);
  out[0] = b.left, out[1] = b.top, out[2] = b.right, out[3] = b.bottom;
  // What is drawn of the shape changes with its wings: its cached render is stale.
  s->cache_dirty = true;
  return true;
}

// A Bezier curve stays within the hull of its control points, so this box encloses the segment
// without flattening it, though it may be larger than the curve.
void bezier_bounds(control_point const* a, control_point const* b, int32_t* out) {
  fixed_box box;
  box.add(a->anchor);
  box.add(a->wing1);
  box.add(a->wing2);
  box.add(b->anchor);
  out[0] = box.left, out[1] = box.top, out[2] = box.right, out[3] = box.bottom;
}

namespace {
Rect union_rect_of_selected;
bool union_has_any = false;

void add_selected(cruiser* item) {
  Rect r = item->bounds;
  if (kind_of(item).shape_item) {
    int32_t const* f = static_cast<shape*>(item)->fixed_bounds;
    r = Rect{short(f[1] >> 16), short(f[0] >> 16), short((int64_t(f[3]) + 0xFFFF) >> 16),
             short((int64_t(f[2]) + 0xFFFF) >> 16)};
  }
  // The first rectangle is taken as it is; a union with the initial zero rectangle would pull in
  // the origin.
  if (!union_has_any) {
    union_rect_of_selected = r;
    union_has_any = true;
    return;
  }
  Rect& u = union_rect_of_selected;
  u = Rect{std::min(u.top, r.top), std::min(u.left, r.left), std::max(u.bottom, r.bottom),
           std::max(u.right, r.right)};
}
}  // namespace

bool calculate_union_floater_rect(Rect* out) {
  union_has_any = false;
  union_rect_of_selected = Rect{0, 0, 0, 0};
  for_all_selected_floaters(add_selected);
  *out = union_rect_of_selected;
  return union_has_any;
}
