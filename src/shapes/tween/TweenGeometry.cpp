/*
 * Reworks outlines held as lists of Bezier records in 16.16 coordinates. orient_top and equalize
 * go down through groups to single outlines, and both end in add_point, which inserts one anchor
 * without changing the drawn curve beyond rounding. Curves are measured by letting bezeval_t fill
 * the shared bezarray and bezcount, so the samples must be used before the next evaluation. A
 * closed outline keeps a copy of its first record behind the last one, and whatever moves or adds
 * records has to renew that copy.
 */
#include "shapes/tween/TweenGeometry.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "picture/model/Shape.h"
#include "shapes/ShapeBezier.h"
#include "shapes/selection/ShapeWalks.h"

namespace {

constexpr int32_t kFlatness = 65536 / 16;  // 1/16 pixel
constexpr int32_t kHalf = 32768;

// The product needs 64 bits. The division truncates towards zero: d = -3 at t = 32768 gives -1.
int32_t scale(int32_t d, int32_t t) { return int32_t(int64_t(d) * t / 65536); }
int32_t between(int32_t a, int32_t b, int32_t t) { return a + scale(b - a, t); }
int32_t midpoint(int32_t a, int32_t b) { return int32_t((int64_t(a) + b) / 2); }

bool same(int32_t const* a, int32_t const* b) { return a[0] == b[0] && a[1] == b[1]; }

// The anchor that ends segment i.
control_point const& segment_end(shape const& s, short i) {
  return s.points[size_t(i + 1)];  // the closing copy ends the last one
}

// A straight segment has its wings lying on its own two anchors; it is level when those anchors
// share the same y.
bool straight_horizontal(shape const& s, short i) {
  control_point const& p = s.points[size_t(i)];
  control_point const& q = segment_end(s, i);
  return same(p.wing1, p.anchor) && same(p.wing2, q.anchor) && p.anchor[1] == q.anchor[1];
}

void rewrite_closing(shape* s) {
  if (s->point_count > 0 && s->points.size() > size_t(s->point_count))
    s->points[size_t(s->point_count)] = s->points[0];
}

// Lowest means the greatest y. The comparison is strict, so of several equally low samples the
// first one met is kept.
void orient_outline_top(shape* s) {
  if (s->is_open_path() || !s->has_points()) return;
  short const n = s->point_count;
  short index = 0;
  int32_t t = 0;
  int32_t lowest = s->points[0].anchor[1];
  for (short i = 0; i < n; ++i) {
    control_point const& p = s->points[size_t(i)];
    control_point const& q = s->points[size_t(i + 1)];
    bezeval_t(p.anchor, p.wing1, p.wing2, q.anchor, kFlatness);
    for (short k = 0; k < bezcount; ++k)
      if (bezarray[k].y > lowest) {
        lowest = bezarray[k].y;
        index = i;
        t = bezarray[k].t;
      }
  }
  // A flat bottom edge: start in its middle rather than at one of its corners.
  if (t == 0) {
    // The segment before index 0 is the closing one: with n = 4 that is segment 3.
    short const before = short(index == 0 ? n - 1 : index - 1);
    if (straight_horizontal(*s, index)) t = kHalf;
    else if (n > 1 && straight_horizontal(*s, before)) {
      index = before;
      t = kHalf;
    }
  }
  short start = index;
  // A low point within 1/256 of a segment's end uses the anchor already there instead of adding
  // one almost on top of it. t = 32768 splits and starts at index + 1; t = 65400 starts at the
  // next anchor, which after the last segment is record 0.
  if (t > 256 && t <= 65280) {
    if (!add_point(s, index, t)) return;
    start = short(index + 1);
  } else if (t > 65280) {
    start = short(index + 1 == s->point_count ? 0 : index + 1);
  }
  if (start == 0) return;
  bool const took = lock_shape(s);
  // Rotates the live records without the closing copy, which is then renewed from the new first
  // record. The count is read again because add_point may have raised it since n was taken. With
  // four records and start 2, the order 0 1 2 3 becomes 2 3 0 1.
  std::rotate(s->points.begin(), s->points.begin() + start, s->points.begin() + s->point_count);
  rewrite_closing(s);
  unlock_shape(s, took);
}

// One outline's walk by fraction of length: its original segments' end fractions, and where on
// them the walk stands.
struct Walk {
  shape* s = nullptr;
  std::vector<double> ends;  // the end fraction of each original segment; the last is 1.0
  size_t segment = 0;        // into ends
  short start = 0;           // the record the current segment leaves
  double p = 0;              // the fraction where the current segment starts

  bool last() const { return segment + 1 >= ends.size(); }
  double f() const { return last() ? 1.0 : ends[segment]; }
  void advance() {
    // Must come before segment moves on, since f() depends on it. start counts records, inserted
    // ones included, while segment counts the original ones, so the two drift apart after a split.
    p = f();
    ++segment;
    ++start;
  }
};

// An outline ends past its last record or at a record without a segment kind, from which no
// segment leaves.
bool ends_outline(shape const& s, short end) {
  return end >= s.point_count || (s.points[size_t(end)].flags & kSegmentKindMask) == 0;
}

// Measures the segments and turns their running sum into fractions: lengths 10, 30 and 60 give
// ends 0.1, 0.4 and 1.0. A lone point counts as one segment of length 0.
bool make_walk(shape* s, Walk* w) {
  w->s = s;
  w->ends.clear();
  if (!s->has_points()) return false;
  std::vector<double> lengths;
  for (short i = 0;; ++i) {
    control_point const& p = s->points[size_t(i)];
    bool const single = s->point_count == 1;
    lengths.push_back(!single && (p.flags & kSegmentKindMask) ? arc_length(&p) : 0.0);
    if (single || ends_outline(*s, short(i + 1))) break;
  }
  double total = 0;
  for (double l : lengths) total += l;
  double run = 0;
  for (size_t k = 0; k < lengths.size(); ++k) {
    run += lengths[k];
    // An outline of no length spaces its anchors evenly.
    w->ends.push_back(total > 0 ? run / total : double(k + 1) / double(lengths.size()));
  }
  // Set outright, because the running sum may miss 1.0 by a rounding error.
  w->ends.back() = 1.0;
  return true;
}

// Splits the walk's current segment at `at` and stays on its second half.
void split(Walk& w, double at) {
  double const span = w.f() - w.p;
  // Places `at` within what is left of the segment: from p = 0.2 to an end of 0.6, at = 0.3 gives
  // t = 16384, a quarter. The limits below keep t off both ends.
  int32_t t = span > 0 ? int32_t((at - w.p) / span * 65536.0 + 0.5) : 256;
  if (t <= 255) t = 256;
  if (t >= 65536) t = 65535;
  // start moves on only if a record was really added, but p moves either way, so the caller's loop
  // still ends when memory runs out.
  if (add_point(w.s, w.start, t)) ++w.start;
  w.p = at;
}

void equalize_outlines(shape* a, shape* b) {
  Walk wa, wb;
  if (make_walk(a, &wa) && make_walk(b, &wb)) {
    // Merges the two lists of ends, advancing at least one walk per pass. With ends 0.5, 1.0 in a
    // and 0.3, 1.0 in b, a is split at 0.3 and then b at 0.5. Ends within 0.01 of each other count
    // as one and add no anchor.
    while (!(wa.last() && wb.last())) {
      if (!wa.last() && !wb.last() && std::fabs(wa.f() - wb.f()) <= 0.01) {
        wa.advance();
        wb.advance();
      } else if (wa.last() || (!wb.last() && wb.f() <= wa.f())) {
        double const at = wb.f();
        split(wa, at);
        wb.advance();
        wb.p = at;
      } else {
        double const at = wa.f();
        split(wb, at);
        wa.advance();
        wa.p = at;
      }
    }
  }
  // Further outlines are paired in list order; those left over in the longer list stay unchanged.
  queue* qa = a->subshapes.next;
  queue* qb = b->subshapes.next;
  for (; qa != &a->subshapes && qb != &b->subshapes; qa = qa->next, qb = qb->next)
    equalize_outlines(static_cast<shape*>(qa), static_cast<shape*>(qb));
}

}  // namespace

bool add_point(shape* s, short index, int32_t t) {
  if (!s || index < 0 || index >= s->point_count || !s->has_points()) return false;
  try {
    // Room is made before the lock and before any change, so the resize below cannot fail halfway.
    // The two extra places are for the new record and the closing copy.
    s->points.reserve(size_t(s->point_count) + 2);
  } catch (std::bad_alloc const&) {
    return false;
  }
  bool const took = lock_shape(s);
  short const n = s->point_count;
  s->points.resize(size_t(n) + 2);
  // Records index..n - 1 move up by one; the record at index stays as it was.
  std::copy_backward(s->points.begin() + index, s->points.begin() + n, s->points.begin() + n + 1);
  control_point& a = s->points[size_t(index)];
  control_point& fresh = s->points[size_t(index + 1)];
  // After the move the following record sits at index + 2. For the last segment it is record 0,
  // because the move has overwritten the old closing copy.
  int32_t const* p3 = (index + 1 == n) ? s->points[0].anchor : s->points[size_t(index + 2)].anchor;
  int32_t p0[2] = {a.anchor[0], a.anchor[1]};
  int32_t p1[2] = {a.wing1[0], a.wing1[1]};
  int32_t p2[2] = {a.wing2[0], a.wing2[1]};
  int32_t end[2] = {p3[0], p3[1]};
  fresh = control_point{};
  fresh.flags = kSegmentBezier;
  // A straight segment is divided along its line: from 0 to 100 at one half, the new anchor is 50
  // and the inner wings are 25 and 75. The halves no longer have both wings on their anchors, so
  // splitting one again normally takes the other branch.
  if (same(p1, p0) && same(p2, end)) {
    for (int k = 0; k < 2; ++k) {
      int32_t const mid = p0[k] + scale(end[k] - p0[k], t);
      a.wing2[k] = midpoint(p0[k], mid);
      fresh.anchor[k] = mid;
      fresh.wing1[k] = midpoint(mid, end[k]);
      fresh.wing2[k] = end[k];
    }
  } else {
    // For one coordinate with 0, 0, 100, 100 at one half: q is 0, 50, 100, r is 25, 75 and the new
    // anchor is 50.
    for (int k = 0; k < 2; ++k) {
      int32_t const q0 = between(p0[k], p1[k], t), q1 = between(p1[k], p2[k], t),
                    q2 = between(p2[k], end[k], t);
      int32_t const r0 = between(q0, q1, t), r1 = between(q1, q2, t);
      a.wing1[k] = q0;
      a.wing2[k] = r0;
      fresh.anchor[k] = between(r0, r1, t);
      fresh.wing1[k] = r1;
      fresh.wing2[k] = q2;
    }
  }
  // The count goes up first, since rewrite_closing puts the copy at that index.
  s->point_count = short(n + 1);
  rewrite_closing(s);
  unlock_shape(s, took);
  return true;
}

void orient_top(cruiser* item) {
  if (!item) return;
  if (is_group_item(item)) {
    auto* g = as_group(item);
    for (queue* q = g->members.next; q != &g->members; q = q->next) orient_top(static_cast<cruiser*>(q));
    return;
  }
  if (!is_shape_item(item)) return;
  auto* s = static_cast<shape*>(item);
  // An open path at the head of the shape leaves the whole item alone; orient_outline_top repeats
  // the test for the outlines it is given.
  if (s->is_open_path()) return;
  each_outline(s, [](shape& outline) { orient_outline_top(&outline); });
}

// Adds up the chords between the curve's samples, so the result is an approximation. It reads
// record[1], so a record must follow: for the last segment of a closed outline, the closing copy.
double arc_length(control_point const* record) {
  control_point const& next = record[1];
  bezeval_t(record->anchor, record->wing1, record->wing2, next.anchor, kFlatness);
  double sum = 0;
  for (short k = 1; k < bezcount; ++k)
    sum += std::hypot((bezarray[k].x - bezarray[k - 1].x) / 65536.0,
                      (bezarray[k].y - bezarray[k - 1].y) / 65536.0);
  return sum;
}

double eq_arc_length(shape const* s) {
  if (!s || !s->has_points()) return 0;
  double sum = 0;
  for (short i = 0; i < s->point_count; ++i)
    if (s->points[size_t(i)].flags & kSegmentKindMask) sum += arc_length(&s->points[size_t(i)]);
  return sum;
}

// Items of different kinds, such as a group and a shape, are left as they are, and so are surplus
// members of the longer group.
void equalize(cruiser* a, cruiser* b) {
  if (!a || !b) return;
  if (is_group_item(a) && is_group_item(b)) {
    auto* ga = as_group(a);
    auto* gb = as_group(b);
    queue* qa = ga->members.next;
    queue* qb = gb->members.next;
    for (; qa != &ga->members && qb != &gb->members; qa = qa->next, qb = qb->next)
      equalize(static_cast<cruiser*>(qa), static_cast<cruiser*>(qb));
  } else if (is_shape_item(a) && is_shape_item(b)) {
    equalize_outlines(static_cast<shape*>(a), static_cast<shape*>(b));
  }
}
