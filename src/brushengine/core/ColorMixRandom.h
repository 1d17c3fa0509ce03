// The colour mixer's seeded noise: 16-bit hashes of integers, their smooth interpolation, and one-
// and two-dimensional value noise (0..65535) at 16.16 positions. Only the low 32 bits of the seed
// take part. The mixer pad, its tools and the digital oil tool seed theirs with 0; a reset of the
// program's random sequences reseeds every one.
#pragma once

#include <cmath>
#include <cstdint>

#include "kvcore/KVRandom.h"

class gCRandom : public IRandomInitializer {
 public:
  explicit gCRandom(uint64_t seed = 0) : seed(seed) {}
  void SetSeed(uint64_t s) { seed = s; }
  // The seed becomes n sign-extended.
  void Reset(int n) override { seed = uint64_t(int64_t(n)); }

  // A 16-bit hash of k (and of k2) with the seed.
  uint32_t Rand(long k) const;
  uint32_t Rand(long k1, long k2) const;
  // The smooth step 3t^2 - 2t^3 in 16-bit fixed point.
  static uint32_t Smooth(uint32_t t);
  static uint32_t Lerp(uint32_t a, uint32_t b, uint32_t t);
  static uint32_t SLerp(uint32_t a, uint32_t b, uint32_t t) { return Lerp(a, b, Smooth(t)); }
  // Rand of the integer part of the 16.16 x and of the next integer, blended by the fraction.
  uint32_t Noise(unsigned long x) const;
  uint32_t SNoise(unsigned long x) const { return Noise(x); }
  // The smooth blend of the four corner hashes around a signed 16.16 position.
  uint32_t SNoise(long x, long y) const;

  uint64_t seed;
};

// The colour mixer's bell: exp(-(3.5 x)^2 / 2), 1 at 0 and almost nothing beyond 1.
inline float Gauss(float x) {
  const float s = 3.5f * x;
  return std::exp(-(s * s) / 2.0f);
}
