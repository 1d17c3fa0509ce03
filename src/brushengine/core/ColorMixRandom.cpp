/*
 * Hashes integers with the seed into 16-bit values and builds noise by blending the hashes of
 * neighbouring integers. The noise methods split a 16.16 position into a cell and a fraction, call
 * Rand at the cell's ends or corners, and pass the fraction to SLerp.
 */
#include "brushengine/core/ColorMixRandom.h"

namespace {

uint32_t fold(uint32_t h) { return (h ^ (h >> 16)) & 0xFFFF; }

uint32_t hash(uint32_t k, uint32_t s) {
  return ((k * 214013u + s) * 3585159865u + 1103501489u) * (k - 1640531527u);
}

}  // namespace

uint32_t gCRandom::Rand(long k) const { return fold(hash(uint32_t(k), uint32_t(seed))); }

uint32_t gCRandom::Rand(long k1, long k2) const {
  const uint32_t h1 = hash(uint32_t(k1), uint32_t(seed)), m = uint32_t(k2);
  const uint32_t h2 = (m * 214013u - 1640531527u) * h1 * (m - 1640531527u);
  return fold(h2 ^ h1);
}

// For t up to 65535 neither product overflows: 65535 gives 65534 * 65538 >> 16 = 65535.
uint32_t gCRandom::Smooth(uint32_t t) { return ((t * t) >> 16) * (196608u - 2 * t) >> 16; }

uint32_t gCRandom::Lerp(uint32_t a, uint32_t b, uint32_t t) {
  // The product wraps at 32 bits and is divided as a signed word, so a negative step rounds
  // towards zero: halfway from 65535 down to 0 is 32768.
  const int32_t product = int32_t((b - a) * t);
  return uint32_t(int32_t(a) + product / 65536) & 0xFFFF;
}

uint32_t gCRandom::Noise(unsigned long x) const {
  const uint32_t v = uint32_t(x);
  const long i = long(v >> 16);
  return SLerp(Rand(i), Rand(i + 1), v & 0xFFFF);
}

uint32_t gCRandom::SNoise(long x, long y) const {
  const int32_t sx = int32_t(x), sy = int32_t(y);
  // The shift rounds down, so the fraction stays positive: -0.25 is cell -1 with fraction 0.75.
  const long xi = sx >> 16, yi = sy >> 16;
  const uint32_t fx = uint32_t(sx) & 0xFFFF, fy = uint32_t(sy) & 0xFFFF;
  const uint32_t c0 = SLerp(Rand(xi, yi), Rand(xi, yi + 1), fy);
  const uint32_t c1 = SLerp(Rand(xi + 1, yi), Rand(xi + 1, yi + 1), fy);
  return SLerp(c0, c1, fx);
}
