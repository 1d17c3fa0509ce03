/*
 * Merges a run pixel by pixel, with the top byte of each pixel holding transparency, not opacity.
 * Every source pixel is first reduced to a coverage of 0 to 255, which then selects between
 * skipping, the combine procedure, a plain copy and a blend. The blend is reached only for partial
 * coverage over a destination that is not fully transparent.
 */
#include "picture/records/LayerCollapseScan.h"

#include "raster/combine/CombineSetup.h"

namespace {

uint32_t with_coverage(uint32_t colour, uint32_t coverage) {
  return (colour & 0x00FFFFFF) | ((255 - coverage) << 24);
}

// The source over the destination by coverage c (1..254) where the destination has opacity o (1..255).
uint32_t blend(uint32_t s, uint32_t d, int32_t c, int32_t o) {
  int32_t opacity;
  int32_t w;
  if (o == 255) {
    w = c * 257;
    opacity = 255;
  } else {
    // Coverage 128 over opacity 128 gives 128 + 63 = 191, and the source weight becomes 128/191,
    // about 0.67. Since c is at least 1, the divisor is never zero.
    opacity = c + (((255 - c) * o * 257) >> 16);
    w = (c << 16) / opacity;
  }
  uint32_t out = uint32_t(255 - opacity) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    int32_t const sc = int32_t((s >> shift) & 0xFF), dc = int32_t((d >> shift) & 0xFF);
    int32_t const v = dc + (((sc - dc) * w + 0x3FFF) >> 16);
    out |= uint32_t(v & 0xFF) << shift;
  }
  return out;
}

}  // namespace

void collapse_scan(uint32_t const* src, uint32_t* dst, short n, bool item_mask, bool item_inverted,
                   unsigned short opacity, bool use_proc, bool copy_onto_empty) {
  for (short i = 0; i < n; ++i) {
    uint32_t const s = src[i];
    uint32_t& d = dst[i];
    uint32_t const ts = s >> 24;
    uint32_t const a = !item_mask ? 255 : item_inverted ? ts : 255 - ts;
    uint32_t const o = 255 - (d >> 24);
    // Rounds to nearest: opacity 65535 with a = 255 gives 255, so full coverage survives the
    // scaling.
    uint32_t const c = (uint32_t(opacity) * a + 0x8000) >> 16;
    if (c == 0) continue;
    if (use_proc) {
      if (o == 0 && copy_onto_empty) {
        d = with_coverage(s, c);
      } else {
        // The procedure gets a local copy, so it has no pointer into the const source run.
        uint32_t source = s;
        IRIPCombine::float_combine_proc(&d, &source, 1);
      }
    } else if (c == 255 || o == 0) {
      d = with_coverage(s, c);
    } else {
      d = blend(s, d, int32_t(c), int32_t(o));
    }
  }
}
