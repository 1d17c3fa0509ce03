// What every float render does first: find the target rectangle its bounds cover.
#pragma once

#include <cstdint>

#include "picture/records/FloatGeometry.h"
#include "raster/math/Geometry.h"

class DTFullTransform;

// A 0-to-1 opacity as a 16.16 weight.
inline int32_t OpacityFixed(float opacity) { return int32_t(double(opacity) * 65536.0 + 0.5); }

// The target's own rectangle, (0, 0) to (width, height).
inline CRect WholeRect(long width, long height) { return CRect(0, 0, height, width); }

// r = the pixel rectangle of `bounds` mapped by `full` (when given) and then by `affine`, cut to
// the clip and to the target's whole rectangle; false when nothing of it is left to draw.
bool render_frame(DTBounds const& bounds, DTFullTransform const* full, DTAffine2D const& affine,
                  CRect const& clip, CRect const& whole, CRect& r);
