// The colour mixer's seeded noise: 16-bit hashes of integers, their smooth interpolation, and one-
// and two-dimensional value noise (0..65535) at 16.16 positions. The digital oil tool seeds its
// own with 0.
#pragma once

#include <cmath>
#include <cstdint>

class gCRandom {
 public:
  explicit gCRandom(uint64_t seed = 0) : seed(seed) {}
  // A 16-bit hash of n (and m) with the seed.
  uint32_t Rand(long n) const;
  uint32_t Rand(long m, long n) const;
  // (f^2 >> 16) x (3 x 65536 - 2f) >> 16 for a 16-bit fraction f.
  static uint32_t Smooth(uint32_t f);
  static uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f);
  static uint32_t SLerp(uint32_t a, uint32_t b, uint32_t f) { return Lerp(a, b, Smooth(f)); }
  // Rand of floor(x / 65536) and of the next integer, blended by the low 16 bits of x.
  uint32_t SNoise(unsigned long x) const;
  // The bilinear smooth blend of the four corner hashes around a 16.16 position.
  uint32_t SNoise(long x, long y) const;

  uint64_t seed;
};

// The colour mixer's bell: exp(-(3.5 x)^2 / 2), 1 at 0 and almost nothing beyond 1.
inline float Gauss(float x) {
  const float s = 3.5f * x;
  return float(std::exp(-double(s) * s / 2));
}
