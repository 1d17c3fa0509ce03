#include "brushengine/core/ColorMixRandom.h"

namespace {

// A 64-bit mixer (splitmix's finaliser): every input bit reaches every output bit.
uint64_t mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// floor(v / 65536) for negative v too.
long whole(long v) { return v >= 0 ? v >> 16 : -((-v + 65535) >> 16); }

}  // namespace

uint32_t gCRandom::Rand(long n) const { return uint32_t(mix(seed ^ mix(uint64_t(n))) & 0xFFFF); }

uint32_t gCRandom::Rand(long m, long n) const {
  return uint32_t(mix(seed ^ mix(uint64_t(m) * 0x9E3779B97F4A7C15ull ^ mix(uint64_t(n)))) & 0xFFFF);
}

uint32_t gCRandom::Smooth(uint32_t f) {
  f &= 0xFFFF;
  return uint32_t(((uint64_t(f) * f >> 16) * (3 * 65536 - 2 * uint64_t(f))) >> 16);
}

uint32_t gCRandom::Lerp(uint32_t a, uint32_t b, uint32_t f) {
  return uint32_t((int64_t(a) + ((int64_t(b) - int64_t(a)) * int64_t(f) >> 16)) & 0xFFFF);
}

uint32_t gCRandom::SNoise(unsigned long x) const {
  const long i = long(x >> 16);
  return SLerp(Rand(i), Rand(i + 1), uint32_t(x & 0xFFFF));
}

uint32_t gCRandom::SNoise(long x, long y) const {
  const long ix = whole(x), iy = whole(y);
  const uint32_t fx = uint32_t(x - ix * 65536), fy = uint32_t(y - iy * 65536);
  const uint32_t top = SLerp(Rand(ix, iy), Rand(ix + 1, iy), fx);
  const uint32_t bottom = SLerp(Rand(ix, iy + 1), Rand(ix + 1, iy + 1), fx);
  return SLerp(top, bottom, fy);
}
