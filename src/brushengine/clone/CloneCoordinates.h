// Mapped clone coordinates back to integers. A degenerate or nearly degenerate set of control points
// can map far outside any picture; every conversion holds the result to the 16-bit pixel range
// first, so no out-of-range double reaches an integer conversion.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

constexpr double kLowestPixel = -32768.0;
constexpr double kHighestPixel = 32767.0;
constexpr int64_t kLowestFixed = -(int64_t(32768) << 16);
constexpr int64_t kHighestFixed = (int64_t(32768) << 16) - 1;

// A value held to [lo, hi]; not-a-number gives 0.
inline double clamp_real(double v, double lo, double hi) {
  return std::isnan(v) ? 0.0 : std::clamp(v, lo, hi);
}

// Whole pixels, truncated.
inline short real_to_short(double pixels) { return short(clamp_real(pixels, kLowestPixel, kHighestPixel)); }
inline short short_in_pixel_range(int pixels) {
  return short(std::clamp(pixels, int(kLowestPixel), int(kHighestPixel)));
}

// A value already in 16.16 units, truncated.
inline int32_t fixed_to_int(double fixed) {
  return int32_t(clamp_real(fixed, double(kLowestFixed), double(kHighestFixed)));
}
inline int32_t fixed_in_pixel_range(int64_t fixed) {
  return int32_t(std::clamp(fixed, kLowestFixed, kHighestFixed));
}

// Real pixels to 16.16: times 65536 plus a half, truncated.
inline int32_t pixel_to_fixed(double pixels) {
  return fixed_to_int(clamp_real(pixels, kLowestPixel, 32768.0) * 65536 + 0.5);
}
