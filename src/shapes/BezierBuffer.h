// The shared point buffer of one flattened segment, for callers outside the shape code's own
// walks. The buffer (bezarray, bezcount) is shared, so a caller locks it around its use.
#pragma once

#include <cstdint>

#include "shapes/ShapeBezier.h"

// Takes the buffer; false when another caller holds it (that caller keeps it).
bool lock_bez();
void unlock_bez();

// Flattens the segment from anchor p0 through wings p1, p2 to anchor p3 (each x then y, 16.16)
// into bezarray until each span lies within `flatness` (16.16) of its chord; answers bezcount.
short bezeval(int32_t const* p0, int32_t const* p1, int32_t const* p2, int32_t const* p3, int32_t flatness);
