// A well laid out over its rectangle (relative to the dab's reference pixel): rows `width` apart,
// the pixel at (r, c) at element (r - top) x width + (c - left).
#pragma once

#include <algorithm>
#include <cstddef>

#include "raster/RasterTypes.h"

struct WellLayout {
  explicit WellLayout(const Rect& r) : rect(r), width(short(std::max(0, r.right - r.left))) {}
  short rows() const { return short(std::max(0, rect.bottom - rect.top)); }
  size_t elements() const { return size_t(width) * size_t(rows()); }
  template <typename T>
  T* at(T* well, int r, int c) const {
    return well + ptrdiff_t(r - rect.top) * width + (c - rect.left);
  }
  Rect clip(const Rect& x) const {
    return Rect{std::max(x.top, rect.top), std::max(x.left, rect.left), std::min(x.bottom, rect.bottom),
                std::min(x.right, rect.right)};
  }
  bool holds(const Rect& x) const {
    return x.top >= rect.top && x.left >= rect.left && x.bottom <= rect.bottom && x.right <= rect.right;
  }

  Rect rect;
  short width;
};
