// The geometry of bending a segment through the pointer: new wings for a cubic segment so that
// the curve follows a point dragged from parameter t. All points 16.16, x then y.
#pragma once

#include <cstdint>

// |cos| of the angle between u and v above 0.9.
bool almost_collinear(double const* u, double const* v);

// New wings for the segment p0, c1, c2, p3 dragged at t (16.16) by delta; false when no solution
// (the step changes nothing). A retracted wing stays on its anchor and the other wing alone moves
// (both retracted: the first stays);
// otherwise each wing stays on the line from its anchor through its old place and the curve point
// at t moves by exactly delta, or, when the wings point nearly the same or opposite ways, each
// wing moves by the drag's length along its own direction.
bool move_curve(int32_t const* p0, int32_t const* c1, int32_t const* c2, int32_t const* p3, int32_t t,
                int32_t const* delta, int32_t* new_c1, int32_t* new_c2);

// The wing at `fixed_end` lies on it; `wing` belongs to `end` and moves along its line through
// `end` so that the curve passes through the dragged point (at the root of the fixed-wing cubic
// nearest t). When `wing` lies on `end` as well it moves by the drag alone, the curve point at t
// moving by exactly the drag. False when the wing's line is parallel to the segment's chord, no
// root lies in (0, 1), or t is 0 or 1.
bool move_curve_fixed_wing(int32_t const* fixed_end, int32_t const* wing, int32_t const* end, int32_t t,
                           int32_t const* delta, int32_t* new_wing);
