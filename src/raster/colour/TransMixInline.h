// The body of TransMix, inline for the loops that mix a colour into a row a pixel at a time.
#pragma once

#include <cstdint>

// dst with colour mixed in by weight w (0 to 65,535; a larger weight pushes the mix further).
inline uint32_t TransMixInline(uint32_t colour, uint32_t dst, int32_t w) {
  const int32_t w8 = (w - (w >> 8)) >> 8;
  const uint32_t td = dst >> 24;
  if (td == 255) return (uint32_t(255 - w8) << 24) | (colour & 0xFFFFFF);
  const int32_t c0 = int32_t((colour >> 16) & 0xFF), c1 = int32_t((colour >> 8) & 0xFF),
                c2 = int32_t(colour & 0xFF);
  const int32_t d0 = int32_t((dst >> 16) & 0xFF), d1 = int32_t((dst >> 8) & 0xFF), d2 = int32_t(dst & 0xFF);
  const auto mix = [w](int32_t c, int32_t base) {
    return base + int32_t((int64_t(c - base) * w + 32768) >> 16);
  };
  const int32_t o = 255 - int32_t(td);
  int32_t t = 0, v0, v1, v2;
  if (o == 255) {
    // Over a clear pixel the base is the pixel itself and the result stays clear.
    v0 = mix(c0, d0), v1 = mix(c1, d1), v2 = mix(c2, d2);
  } else {
    const int32_t k = o * 257;
    const auto base = [k](int32_t d) { return 255 - (((255 - d) * k + 32768) >> 16); };
    v0 = mix(c0, base(d0)), v1 = mix(c1, base(d1)), v2 = mix(c2, base(d2));
    // In 64 bits: a liquid-ink weight may lie far above 65,535 (colour amounts above 1), and
    // o x (255 - w8) x 257 leaves 32 bits from a weight of about 8.4 million.
    t = int32_t(255 - ((((int64_t(o) * (255 - w8) * 257) + 32768) >> 16) + w8));
    if (t > 0 && t < 255) {
      if (v0 < t) t = v0;
      if (v1 < t) t = v1;
      if (v2 < t) t = v2;
      const int32_t f = 8355840 / (255 - t);
      v0 = ((v0 - t) * f + 16384) >> 15, v1 = ((v1 - t) * f + 16384) >> 15, v2 = ((v2 - t) * f + 16384) >> 15;
    }
  }
  // Mixing a colour into itself must not drift.
  if ((colour & 0xFFFFFF) == (dst & 0xFFFFFF)) return (uint32_t(t & 0xFF) << 24) | (dst & 0xFFFFFF);
  const auto clamp = [](int32_t v) { return uint32_t(v < 0 ? 0 : (v > 255 ? 255 : v)); };
  return (uint32_t(t & 0xFF) << 24) | (clamp(v0) << 16) | (clamp(v1) << 8) | clamp(v2);
}
