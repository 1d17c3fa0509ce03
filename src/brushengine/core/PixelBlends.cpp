#include "brushengine/core/PixelBlends.h"

uint32_t gPixelBlend(uint32_t src, uint32_t dst) {
  const uint32_t a = src >> 24;
  if (a == 0) return dst;
  if (a == 255) return src;
  // dst + (src - dst + 1) a / 256 per channel, red and blue together in one word: the borrows of
  // a negative difference are paid back when dst is added.
  const uint32_t rb_d = dst & 0xFF00FF, g_d = dst & 0xFF00;
  const uint32_t rb = ((((src & 0xFF00FF) - rb_d + 0x10001) * a >> 8) + rb_d) & 0xFF00FF;
  const uint32_t g = ((((src & 0xFF00) - g_d + 0x100) * a >> 8) + g_d) & 0xFF00;
  return (dst & 0xFF000000) | rb | g;
}

uint32_t gPixelAlphaBlend(uint32_t src, uint32_t dst) {
  const uint32_t as = (src >> 24) * 257, ad = (dst >> 24) * 257;
  if (as == 0) return dst;
  if (as == 65535 || ad == 0) return src;
  if (ad == 65535) return gPixelBlend(src, dst);
  const uint32_t ao = ad + ((65535 - ad) * (as + 1) >> 16);
  const uint32_t w = (65535 - as) * ad >> 16;
  const uint64_t k = 16843009 / ao;  // one over the result's opacity, with 24 fraction bits
  uint32_t out = (ao >> 8) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint64_t s = (src >> shift) & 255, d = (dst >> shift) & 255;
    out |= uint32_t(((s * as + d * w) * k) >> 24) << shift;
  }
  return out;
}

void GetRealPixel(uint32_t pixel, float* a, float* r, float* g, float* b) {
  *a = float(pixel >> 24) / 255.0f;
  *r = float((pixel >> 16) & 255) / 255.0f;
  *g = float((pixel >> 8) & 255) / 255.0f;
  *b = float(pixel & 255) / 255.0f;
}
