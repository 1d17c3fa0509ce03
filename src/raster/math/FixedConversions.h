// Conversions between doubles and 16.16 fixed point that the text and palette
// code share with the raster engine.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// v x 65,536 rounded to the nearest integer, ties to even: adding 1.5 x 2^36
// leaves v's 16.16 value, two's complement, in the low 32 bits of the double's
// mantissa (values beyond 16 bits of integer part wrap, as they always did).
inline int32_t DoubleToFixed(double v) {
  const double shifted = v + 103079215104.0;
  uint64_t bits;
  std::memcpy(&bits, &shifted, sizeof bits);
  return int32_t(uint32_t(bits));
}

// v x 65,536 rounded half up (floor of v x 65,536 + 0.5), held to the 16.16 range: picture
// distances and positions computed in pixels.
inline int32_t RoundToFixed(double v) {
  const double f = std::floor(v * 65536.0 + 0.5);
  if (!(f < 2147483647.0)) return f != f ? 0 : 2147483647;
  if (f <= -2147483648.0) return -2147483647 - 1;
  return int32_t(f);
}

// v + 0.5 truncated toward zero, held to the int32 range (NaN gives 0): a 16.16 value made from
// a position or a size in units that a long text or a large setting can carry past it.
inline int32_t HeldRoundHalfUp(double v) {
  const double f = std::trunc(v + 0.5);
  if (!(f < 2147483647.0)) return f != f ? 0 : 2147483647;
  if (f <= -2147483648.0) return -2147483647 - 1;
  return int32_t(f);
}

// The product of two 16.16 values through double, truncated toward zero.
inline int32_t ZFixMul(int32_t a, int32_t b) {
  return int32_t(int64_t(std::trunc(double(a) * double(b) / 65536.0)));
}
