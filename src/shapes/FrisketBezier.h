// The bezier outline of a selection path as the path code asks about it: whether a point lies
// inside, and its bounds. A record's second control point leads out of its anchor and the next
// record's first control point into the next anchor; the last record closes onto the first.
#pragma once

#include <cstdint>

#include "base/Bounds.h"

struct frisket;

// Even-odd test of a 16.16 point (x, y) against the flattened outline; false without records.
bool point_inside_bezier(frisket* f, int32_t const* point);
// The bounds (16.16) of the flattened outline; the empty bounds without records.
void bezier_frisket_bounds(frisket* f, Bounds* bounds);
// Rebuilds the outline's points by flattening its control points and clears the control-points
// and representative flags; nothing for a group or without control points. False when memory for
// the points runs out (the path is then left as it was).
bool bezier_to_frisket(frisket* f);
