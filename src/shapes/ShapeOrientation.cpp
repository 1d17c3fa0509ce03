/*
 * Finds which way a flattened outline runs from the sign of its area, and turns it round by
 * reordering its anchors in place. boundary_orientation drives process_shape with two callbacks
 * that share the file-level sums, and orient_shape flips a wrong outline and recurses with the
 * opposite value.
 */
#include "shapes/ShapeOrientation.h"

#include <utility>

#include "picture/model/Shape.h"
#include "shapes/ShapeProcs.h"

namespace {

constexpr int32_t kOrientationFlatness = 4 * kFixedOne;

// The running sum of one walk; walks do not nest.
double area_sum = 0;
double first_y = 0;
double prev_x = 0, prev_y = 0;

short first_point(int32_t* p, control_point*) {
  prev_x = p[0] / 65536.0;
  prev_y = p[1] / 65536.0;
  first_y = prev_y;
  area_sum = 0;
  return 0;
}

short next_point(int32_t* p, control_point*) {
  double const x = p[0] / 65536.0, y = p[1] / 65536.0;
  // Adds twice the trapezoid between the edge and the line y = first_y. The unit square (0,0),
  // (1,0), (1,1), (0,1) and back sums to -2, which gives orientation 1.
  area_sum += (x - prev_x) * ((y - first_y) + (prev_y - first_y));
  prev_x = x;
  prev_y = y;
  return 0;
}

}  // namespace

short boundary_orientation(shape* s) {
  if (!s || !s->has_points()) return 1;
  shape_procs procs;
  std_shape_procs(&procs, kProcsOutlinePoints | kProcsDocumentPoints | kProcsNoSubshapes);
  procs.flatness = kOrientationFlatness;
  procs.fp = first_point;
  procs.np = next_point;
  area_sum = 0;
  process_shape(s, &procs);
  return area_sum <= 0 ? 1 : 0;
}

void reverse_boundary(shape* s) {
  if (!s || !s->has_points() || s->point_count < 2) return;
  bool const took = lock_shape(s);
  int const n = s->point_count;
  control_point* r = s->points.data();
  for (int i = 0, j = n - 1; i < j; ++i, --j) std::swap(r[i], r[j]);
  // Saved because the loop overwrites the first anchor's wings, which the last anchor takes over
  // for the closing segment.
  int32_t const first_wing1[2] = {r[0].wing1[0], r[0].wing1[1]};
  int32_t const first_wing2[2] = {r[0].wing2[0], r[0].wing2[1]};
  for (int i = 0; i + 1 < n; ++i)
    for (int k = 0; k < 2; ++k) {
      r[i].wing1[k] = r[i + 1].wing2[k];
      r[i].wing2[k] = r[i + 1].wing1[k];
    }
  for (int k = 0; k < 2; ++k) {
    r[n - 1].wing1[k] = first_wing2[k];
    r[n - 1].wing2[k] = first_wing1[k];
  }
  // The slot after the last anchor repeats the first, so points must hold point_count + 1 entries.
  r[n] = r[0];
  unlock_shape(s, took);
}

void orient_shape(shape* s, short wanted) {
  if (!s || s->is_open_path()) return;
  if (boundary_orientation(s) != wanted) reverse_boundary(s);
  for (queue* q = s->subshapes.next; q != &s->subshapes; q = q->next)
    orient_shape(static_cast<shape*>(q), short(1 - wanted));
}
