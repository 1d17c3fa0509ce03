/*
 * Mixes packed RGB colours by a weight, either channel by channel in fixed point or through the
 * absorption and density tables. The channel mixes halve a 16-bit weight to 15 bits, so that a
 * signed difference times the weight is shifted back by 15. The table mixes take their tables from
 * the brush state once load_colormix_tables has filled it, and from the framework until then.
 */
#include "raster/ColourMix.h"

#include <algorithm>
#include <cmath>

#include "outside/lumivane/ColourMixTables.h"
#include "raster/BrushState.h"
#include "raster/ColourRoutines.h"

namespace {

// The mix's channel step: a + ((b - a) * h + rounding) >> 15, kept in 0..255.
inline uint32_t mix_rgb(uint32_t a, uint32_t b, int32_t h, int32_t rounding) {
  // The top byte stays 0, so callers can OR in whichever mask byte they want.
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int32_t ac = int32_t((a >> shift) & 0xFF), bc = int32_t((b >> shift) & 0xFF);
    // The rounding term decides exact halves: with a difference of 1 and h = 16384, 16383 gives
    // 32767 >> 15 = 0, while 16384 gives 32768 >> 15 = 1.
    int32_t v = ac + (((bc - ac) * h + rounding) >> 15);
    out |= uint32_t(std::clamp(v, 0, 255)) << shift;
  }
  return out;
}

// The float weight as a halved 16-bit weight: trunc(w * 65536 + 0.5) >> 1.
inline int32_t halved_float_weight(float w) {
  double scaled = std::trunc(double(w) * 65536.0 + 0.5);
  // Must come before the clamp and the integer conversion, since converting a NaN to an integer is
  // undefined.
  if (!(scaled == scaled)) return 0;  // not a number
  scaled = std::clamp(scaled, -2147483648.0, 2147483647.0);
  return int16_t(int32_t(scaled) >> 1);
}

// Both tables must be present; a half-loaded pair is passed over as a whole.
ColourMixTables brush_tables() {
  if (pBSR && pBSR->absorption_table && pBSR->density_table)
    return ColourMixTables{pBSR->absorption_table, pBSR->density_table};
  return RIP_colour_mix_tables();  // not loaded yet: the framework's own
}

}  // namespace

uint32_t mix_colors(uint32_t a, uint32_t b, unsigned short w) { return RIP_mix_colors(a, b, w); }

// Unlike the other mixes, this one mixes the top byte too, by the same step. It needs no clamp
// there, since h stays within 0..32767 and the result lies between the two bytes.
uint32_t mix_colors_mask(uint32_t a, uint32_t b, unsigned short w) {
  const int32_t h = w >> 1;
  uint32_t out = mix_rgb(a, b, h, 16383);
  int32_t at = int32_t(a >> 24), bt = int32_t(b >> 24);
  return out | uint32_t(at + (((bt - at) * h + 16383) >> 15)) << 24;
}

uint32_t mix_colors_float(uint32_t a, uint32_t b, float w) {
  // A negative weight moves away from b; channels are kept inside their bytes.
  const int32_t h = w >= 1.0f ? 32767 : halved_float_weight(w);
  return mix_rgb(a, b, h, 16383);
}

// Between the end cases the top byte of a is kept; above 65535 the whole of b is returned, its top
// byte included.
CPixel mix(CPixel a, CPixel b, int32_t w) {
  if (w > 65535) return b;
  if (w <= 0) return a;
  return CPixel{(a.v & 0xFF000000u) | mix_rgb(a.v, b.v, int16_t(w >> 1), 16384)};
}

CPixel mix_float(CPixel a, CPixel b, float w) {
  if (w >= 1.0f) return b;
  if (w <= 0.0f) return a;
  return CPixel{(a.v & 0xFF000000u) | mix_rgb(a.v, b.v, halved_float_weight(w), 16384)};
}

// Steps a away from b, the reverse of a mix. With a = 100, b = 60 and w = 32768, h is 16384, the
// shifted product is -20 and the channel becomes 120.
uint32_t remove_color(uint32_t a, uint32_t b, unsigned short w) {
  const int32_t h = w >> 1;
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int32_t ac = int32_t((a >> shift) & 0xFF), bc = int32_t((b >> shift) & 0xFF);
    int32_t v = int16_t(ac - (((bc - ac) * h) >> 15));
    out |= uint32_t(std::clamp(v, 0, 255)) << shift;
  }
  return out;
}

uint32_t colormix1(uint32_t a, uint32_t b, unsigned short w) {
  return RIP_dye_on(brush_tables(), a, b, w, 1);
}

uint32_t colormix3(uint32_t a, uint32_t b, unsigned short w) {
  return RIP_dye_on(brush_tables(), a, b, w, 8);
}

// The pointers are stored before they are tested, so a failed load can leave one set; brush_tables
// then still falls back to the framework's pair.
bool load_colormix_tables() {
  BSR.absorption_table = Lumivane::getAbsorptionTable();
  BSR.density_table = Lumivane::getDensityTable();
  return BSR.absorption_table != nullptr && BSR.density_table != nullptr;
}
