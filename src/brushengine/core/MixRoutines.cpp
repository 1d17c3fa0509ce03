/*
 * Mixes dye, water and colours in fixed point, taking absorption from the brush state and wetness
 * from the variant.
 */
#include "brushengine/core/MixRoutines.h"

#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"

bool override_depth = false;

namespace {
// The 64-bit product keeps a large amount from overflowing; without an absorption table the dye
// stays as it was.
int32_t DyeOf(int channel, int32_t amount) {
  const short* absorption = pBSR->absorption_table;
  if (!absorption) return 0;
  return int32_t((int64_t(absorption[channel]) * amount) >> 16);
}
}  // namespace

dyePixel WCDyeAdd(uint32_t color, dyePixel dye, int32_t amount) {
  int32_t c = dye.GetCyan() + DyeOf((color >> 16) & 255, amount);
  int32_t m = dye.GetMagenta() + DyeOf((color >> 8) & 255, amount);
  int32_t y = dye.GetYellow() + DyeOf(color & 255, amount);
  dye.StoreLimit(c, m, y);
  return dye;
}

float WCWaterAdd(float water, int32_t amount) {
  float wetness = glbTessary.bdef ? glbTessary.bdef->wetness : 0.0f;
  return water + amount / 65536.0f * wetness;
}

uint32_t LocalMix(uint32_t a, uint32_t b, int f) {
  if (override_depth) {
    int64_t d = int64_t(int32_t(a)) - int32_t(b);
    // The weight is cut to 14 bits, 16383 for f = 255, and 8192 is the rounding half.
    return uint32_t(int32_t(b) + int32_t(((f * 257 / 4) * d + 8192) >> 14));
  }
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int32_t ca = (a >> shift) & 255, cb = (b >> shift) & 255;
    // f * 257 stretches 0..255 to 0..65535, so f = 255 gives exactly ca; 200 over 100 at f = 128
    // gives 150.
    int32_t c = cb + (((ca - cb) * f * 257 + 32768) >> 16);
    out |= uint32_t(c) << shift;
  }
  return out;
}
