// The brush tool's point arithmetic: damping a packet towards the one before it, and laying the
// in-between points of the segment between the middle two of four packets.
#pragma once

#include <cstdint>

#include "brushengine/core/BrushTracking.h"

// The damping factor in 16.16 from the brush's damping: 1.0 and more would stop the pointer dead,
// so they act as 63488/65536 (0.96875).
int32_t brush_damping_fixed(float damping);

// Moves `current`'s x and y towards `previous` by `damping` (16.16), truncating each step.
void damp_packet(BrushSavePnt const& previous, BrushSavePnt& current, int32_t damping);

// The n + 1 points at t = k / (n + 1), k = 0 .. n, of the segment from p[1] to p[2] of four
// packets, oldest first: position, pressure, tilt and wheel along Catmull-Rom cubics; ticks,
// bearing and rotation linearly, bearing and rotation the shorter way round the turn. `out` holds
// n + 1 points.
void in_between_points(BrushSavePnt const (&p)[4], int n, BrushSavePnt* out);
