#pragma once
// Copying a one-bit bitmap onto a surface with the two transfer modes of outlines drawn over a
// picture: "bic" whitens every pixel whose bit is set, "xor" inverts it. Bits are MSB first in
// plain byte rows; pixels whose bit is clear are left alone.

#include <cstdint>

#include "base/Geometry.h"
#include "platform/surfaces/Surface.h"

namespace platform {

enum class OneBitMode : std::uint8_t { kBic, kXor };

struct OneBitRows {
  const std::uint8_t* bits;  // bit (0, 0) is the top bit of the first byte
  int rowBytes;
  int width, height;
};

// Applies `rows` with its top-left at surface point `at`; only what lies inside `clip` (surface
// coordinates) and the surface is touched. Answers the surface rectangle of the rows touched
// (empty when none), which the caller shows.
Rect applyOneBit(Surface& surface, const OneBitRows& rows, Point at, const Rect& clip, OneBitMode mode);

}  // namespace platform
