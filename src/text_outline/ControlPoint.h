// The control point of the integer outlines: the same ten words as a vector shape's record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/math/Geometry.h"

// Bits 16-19 of TControlPoint::flags: the kind of the segment that leaves the point.
inline constexpr uint32_t kControlSegmentMask = 0xF0000;
inline constexpr uint32_t kControlSegmentCubic = 0x10000;

// The segment from point i to point i + 1 is the cubic (anchor i, c1 of i, c2 of i, anchor i + 1).
struct TControlPoint {
  uint32_t flags;
  CFixedPoint2 anchor;
  CFixedPoint2 c1;
  CFixedPoint2 c2;
  int32_t spare[3];
};
static_assert(sizeof(TControlPoint) == 40, "a control point is ten words, as a shape stores them");
static_assert(offsetof(TControlPoint, anchor) == 4 && offsetof(TControlPoint, c1) == 12 &&
                  offsetof(TControlPoint, c2) == 20 && offsetof(TControlPoint, spare) == 28,
              "flags, anchor, first control, second control, then three spare words");
