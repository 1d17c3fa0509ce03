// How strongly the paper grain lets paint through at one texel.
#pragma once

#include <cstdint>

// 255 - (((255 - g) x G) >> 16) for a grain texel g and the 16.16 grain strength G. G is taken in
// 0 .. 1.0: a strength above 1.0 would turn the effect negative and wrap the byte.
inline uint32_t grain_effect(uint32_t g, int32_t G) {
  const uint32_t strength = G < 0 ? 0u : G > 0x10000 ? 0x10000u : uint32_t(G);
  return 255 - (((255 - (g & 0xFF)) * strength) >> 16);
}
