// What the sampling files share and nobody else needs.
#pragma once

#include <algorithm>
#include <cstdint>

#include "picture/model/Sampling.h"

// Keeps a pair of pixels starting at v inside [lo, hi), and v itself at least lo.
inline int64_t clamp_pair(int64_t v, int64_t lo, int64_t hi) {
  v = std::max(v, lo);
  if (v >= hi - 0x10000) v = hi - 0x10001;
  return std::max(v, lo);
}

// The 2 x 2 pixels around a 16.16 position (top left, top right, bottom left, bottom right) and the
// full 16-bit fractions of the position less half a pixel; false (nothing written) for a picture
// without that plane.
bool gather_neighborhood(picture* p, PictureLayerType plane, long x, long y, const FixRect* bounds,
                         long shift, uint32_t px[4], uint32_t& fracX, uint32_t& fracY);

// The mask value of a pixel that gives no colour: 0 for a layer whose mask is inverted, else 255.
uint32_t transparent_mask_value(const picture* p);
