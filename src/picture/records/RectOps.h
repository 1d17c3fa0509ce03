// Rectangle arithmetic of the layer tree: top and left inclusive, bottom and right exclusive.
#pragma once

#include <algorithm>

#include "raster/RasterTypes.h"

// The common part of two rectangles; false when they do not overlap (an empty rectangle
// overlaps nothing).
inline bool sect_rect(Rect const& a, Rect const& b, Rect* out) {
  Rect r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
         std::min(a.right, b.right)};
  if (out) *out = r;
  return r.top < r.bottom && r.left < r.right;
}

// The smallest rectangle that holds both.
inline Rect union_rect(Rect const& a, Rect const& b) {
  return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
          std::max(a.right, b.right)};
}
