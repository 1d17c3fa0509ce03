/*
 * Moves a shape by having process_shape add one 16.16 offset to its points; the offset travels in
 * the shared align_offset, so translate_shape sets it before each walk and two moves must not
 * overlap.
 */
#include "shapes/ShapeTransFixed.h"

#include "picture/model/Shape.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeProcs.h"

namespace {

int32_t align_offset[2] = {0, 0};

// Wraps rather than overflows: the walk must not stop half-way on a far-out point.
void offset(int32_t* p) {
  p[0] = int32_t(uint32_t(p[0]) + uint32_t(align_offset[0]));
  p[1] = int32_t(uint32_t(p[1]) + uint32_t(align_offset[1]));
}

}  // namespace

short align_cp(control_point*, int32_t* in, int32_t* point, int32_t* out) {
  offset(point);
  if (in) offset(in);
  if (out) offset(out);
  return 0;
}

short align_last(shape* s) {
  if (s->is_open_path()) return 0;
  bool const took = lock_shape(s);
  // The last segment of a closed path ends on this copy, so it has to follow the moved first
  // record.
  s->points[size_t(s->point_count)] = s->points[0];
  unlock_shape(s, took);
  return 0;
}

namespace {
void move_bounds(shape* s) {
  // Entries 0 and 2 are x and take the first offset, 1 and 3 are y and take the second.
  for (int k = 0; k < 4; ++k)
    s->fixed_bounds[k] = int32_t(uint32_t(s->fixed_bounds[k]) + uint32_t(align_offset[k % 2]));
}
}  // namespace

void translate_shape(shape* s, int32_t const* delta) {
  if (!s || !s->has_points()) return;
  align_offset[0] = delta[0];
  align_offset[1] = delta[1];
  shape_procs procs;
  std_shape_procs(&procs, kProcsControlPoints);
  procs.start = move_bounds;
  procs.cp = align_cp;
  procs.last = align_last;
  process_shape(s, &procs);
}

void shape_trans_fixed(shape* s, int32_t dh, int32_t dv) {
  if (!s || !s->has_points()) return;
  int32_t const delta[2] = {dh, dv};
  translate_shape(s, delta);
  recompute_shape_bounds(s);
}
