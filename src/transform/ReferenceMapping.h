// The arithmetic of a reference layer's transform: points and rectangles mapped between the
// source's (reference) coordinates and the layer's (instance) coordinates, in 16.16 with every
// product truncated on its own, and the backward matrix made again from the forward one.
#pragma once

#include <cstdint>

#include "picture/model/Picture.h"

// Both matrices the identity, the origin and where it lands both (x, y), 16.16.
ref_trans identity_ref_trans(int32_t x, int32_t y);
// coefficient x value x 2^-16 formed in double precision, truncated toward zero.
int32_t fixed_product(int32_t coefficient, int32_t value);

void reference_to_instance(ref_trans const* t, int32_t* point);
void instance_to_reference(ref_trans const* t, int32_t* point);
// The 16.16 bounding box (min x, min y, max x, max y) of the rectangle's corners mapped forward.
void ref_extents(Rect const* rect, ref_trans const* t, int32_t* extents);
// The whole pixels covering extents: minima rounded down, maxima up.
Rect extents_rect(int32_t const* extents);
// Recomputes the backward matrix as the inverse of the forward one; false, nothing changed, when
// the forward matrix has no inverse (its determinant truncates to 0).
bool recompute_backwards(ref_trans* t);

// The memory requests of the transform code, counted so that tests can have one of them fail:
// the request numbered `fail_at` (0 the first after reset) fails; -1 lets every request through.
struct TransformFaults {
  int fail_at = -1;
  int requests = 0;
  void Reset(int at) {
    fail_at = at;
    requests = 0;
  }
  // Counts a request; false when it is the one to fail.
  bool Allow() { return requests++ != fail_at; }
};
TransformFaults& transform_faults();
