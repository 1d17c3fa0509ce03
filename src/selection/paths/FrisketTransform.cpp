/*
 * Applies one point function to the coordinates of a path tree and keeps the stored bounds in step
 * where the operation promises it. A caller fills the shared parameters, then process_frisket
 * walks outline, control records and holes, calling the point function on each point in place. The
 * parameters must stay unchanged until the walk ends, because holes and group members read the
 * same set. The queue functions repeat this over a ring that ends at its own head.
 */
#include "selection/paths/FrisketTransform.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "picture/records/Frisket.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "transform/ReferenceMapping.h"

FrisketTransform frisket_transform;
FrisketPointParams& frisket_point_params() {
  static FrisketPointParams params;
  return params;
}

namespace {

FrisketPointParams& P() { return frisket_point_params(); }

// Rounds to the nearest whole pixel, halves upward: 1.5 (0x18000) gives 2.0 and -1.5 gives -1.0.
// The unsigned sum avoids signed overflow near the top of the range.
int32_t whole_pixel(int32_t v) { return int32_t((uint32_t(v) + 0x8000u) & 0xFFFF0000u); }

void for_each_child(frisket* f, frisket_point_fn fn) {
  for (queue* q = f->holes.next; q && q != &f->holes; q = q->next)
    process_frisket(static_cast<frisket*>(q), fn);
}

// The bounds are worked out last because they depend on the moved points.
frisket* transform_path(frisket* f, frisket_point_fn fn) {
  if (!f) return nullptr;
  f->flags = uint16_t(f->flags & ~kFrisketRepresentative);
  process_frisket(f, fn);
  frisket_bounds(f);
  return nullptr;
}

}  // namespace

void te_point(int32_t* p) {
  p[0] += P().trans_delta[0];
  p[1] += P().trans_delta[1];
}

void re_point(int32_t* p) {
  int32_t const* a = P().rot_anchor;
  int32_t const* m = P().rot_matrix;
  // Both differences are taken before p[0] is overwritten, since the new y needs the old x too.
  // With the matrix 0, 1, -1, 0, a point one pixel right of the anchor lands one pixel above it in
  // y (y - 1).
  int32_t const dx = p[0] - a[0], dy = p[1] - a[1];
  p[0] = a[0] + (fixed_product(dx, m[0]) + fixed_product(dy, m[1]));
  p[1] = fixed_product(dx, m[2]) + fixed_product(dy, m[3]) + a[1];
}

void me_point(int32_t* p) {
  int32_t const* a = P().mag_anchor;
  if (P().mag_x_apply) p[0] = a[0] + fixed_product(p[0] - a[0], P().mag_x_factor);
  if (P().mag_y_apply) p[1] = a[1] + fixed_product(p[1] - a[1], P().mag_y_factor);
}

// An axis that is not being scaled keeps its fraction; rounding it would move points the user left
// alone on that axis.
void me_point_constrained(int32_t* p) {
  me_point(p);
  if (P().mag_x_apply) p[0] = whole_pixel(p[0]);
  if (P().mag_y_apply) p[1] = whole_pixel(p[1]);
}

void sk_point(int32_t* p) {
  int32_t const* a = P().skew_anchor;
  // One distance drives both axes and is read before either coordinate changes. With skew_x_apply
  // on, factors 0 and 0.5, a point 4 pixels right of the anchor gains 2 in y.
  int32_t const d = P().skew_x_apply ? p[0] - a[0] : p[1] - a[1];
  p[0] += fixed_product(d, P().skew_x_factor);
  p[1] += fixed_product(d, P().skew_y_factor);
}

// With old centre 100, new centre 50 and factor 0.5, a coordinate of 120 becomes 20 x 0.5 + 50 =
// 60.
void sf_point(int32_t* p) {
  int32_t const dx = p[0] - P().oldcenter[0], dy = p[1] - P().oldcenter[1];
  p[0] = fixed_product(dx, P().x_factor) + P().newcenter[0];
  p[1] = fixed_product(dy, P().y_factor) + P().newcenter[1];
}

void ro_pt(int32_t* p) {
  FrisketTransform const& t = frisket_transform;
  int32_t const dx = p[0] - t.oldcenter_x, dy = p[1] - t.oldcenter_y;
  p[0] = fixed_product(t.xx, dx) + fixed_product(t.yx, dy) + t.center_x;
  p[1] = fixed_product(t.xy, dx) + fixed_product(t.yy, dy) + t.center_y;
}

void process_frisket(frisket* f, frisket_point_fn fn) {
  if (!f) return;
  if (f->group) {
    for_each_child(f, fn);
    return;
  }
  if (f->npoints >= 1 && f->points) {
    bool const locked = temp_lock_frisket(f);
    // The loop includes index npoints, the closing copy of the first point; left out, the outline
    // would no longer close.
    for (int i = 0; i <= f->npoints; ++i) fn(f->points + 2 * i);
    temp_unlock_frisket(f, locked);
  }
  if (f->nbez > 0 && f->bez) {
    // Flattening the control points takes the same busy bit: keep it for the walk.
    bool const busy_here = !(f->flags & kFrisketBusy);
    if (busy_here) f->flags = uint16_t(f->flags | kFrisketBusy);
    for (int i = 0; i < f->nbez; ++i)
      for (std::size_t at : {kBezierAnchorAt, kBezierFirstControlAt, kBezierSecondControlAt}) {
        uint8_t* rec = f->bez + std::size_t(i) * kBezierRecordBytes + at;
        int32_t xy[2];
        // The record is a byte array, so the coordinates are copied out and back instead of being
        // read through an int32_t pointer that might be misaligned.
        std::memcpy(xy, rec, sizeof xy);
        fn(xy);
        std::memcpy(rec, xy, sizeof xy);
      }
    // The bit is cleared only if this call set it, so a path that was already busy stays busy for
    // its holder.
    if (busy_here) f->flags = uint16_t(f->flags & ~kFrisketBusy);
  }
  for_each_child(f, fn);
}

frisket* trans_frisket(frisket* f) { return transform_path(f, te_point); }
frisket* rotate_frisket2(frisket* f) { return transform_path(f, re_point); }
frisket* magnify_frisket(frisket* f) { return transform_path(f, me_point); }
frisket* magnify_frisket_constrained(frisket* f) { return transform_path(f, me_point_constrained); }
frisket* skew_frisket(frisket* f) { return transform_path(f, sk_point); }

void translate_frisket(frisket* f, int32_t const* delta) {
  if (!f) return;
  P().trans_delta[0] = delta[0];
  P().trans_delta[1] = delta[1];
  process_frisket(f, te_point);
  // A shift leaves the size alone, so the bounds are moved without a recount. Empty bounds have
  // min above max, and shifting those sentinel values could overflow.
  if (f->bounds.min_a > f->bounds.max_a) return;  // empty bounds stay empty
  f->bounds.min_a += delta[0];
  f->bounds.max_a += delta[0];
  f->bounds.min_b += delta[1];
  f->bounds.max_b += delta[1];
}

void rotate_frisket(frisket* f) { process_frisket(f, ro_pt); }

void translate_frisket_queue(queue* q, int32_t dx, int32_t dy) {
  int32_t const delta[2] = {dx, dy};
  for (queue* e = q->next; e && e != q; e = e->next) {
    auto* f = static_cast<frisket*>(e);
    if (f->group) {
      translate_frisket_queue(&f->holes, dx, dy);
      // Members may have moved or stayed according to their rendered flag, so shifting the group's
      // bounds by the delta would be wrong.
      compute_frisket_queue_bounds(&f->holes, &f->bounds);
    } else if (f->flags & kFrisketRendered) {
      translate_frisket(f, delta);
    }
  }
}

void offset_frisket_queue(queue* q, int32_t dx, int32_t dy) {
  int32_t const delta[2] = {dx, dy};
  for (queue* e = q->next; e && e != q; e = e->next) {
    auto* f = static_cast<frisket*>(e);
    translate_frisket(f, delta);
    if (f->group) frisket_bounds(f);
  }
}

void rotate_frisket_queue(queue* q) {
  for (queue* e = q->next; e && e != q; e = e->next) rotate_frisket(static_cast<frisket*>(e));
}

void scale_frisket_queue(queue* q, int32_t const* old_center, int32_t sx, int32_t sy,
                         int32_t const* new_center) {
  // The parameters are set once, ahead of the loop, and serve every path in the queue.
  P().oldcenter[0] = old_center[0];
  P().oldcenter[1] = old_center[1];
  P().newcenter[0] = new_center[0];
  P().newcenter[1] = new_center[1];
  P().x_factor = sx;
  P().y_factor = sy;
  for (queue* e = q->next; e && e != q; e = e->next) {
    process_frisket(static_cast<frisket*>(e), sf_point);
    frisket_bounds(static_cast<frisket*>(e));
  }
}

void compute_frisket_queue_bounds(queue* q, Bounds* out) {
  // Starting from empty bounds lets a queue without rendered paths answer empty. Nested groups are
  // gathered in a local first, then joined.
  null_bounds(out);
  for (queue* e = q->next; e && e != q; e = e->next) {
    auto* f = static_cast<frisket*>(e);
    if (f->group) {
      Bounds inner;
      compute_frisket_queue_bounds(&f->holes, &inner);
      add_bounds_to_bounds(inner, out);
    } else if (f->flags & kFrisketRendered) {
      add_bounds_to_bounds(f->bounds, out);
    }
  }
}
