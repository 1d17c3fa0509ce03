/*
 * Fills the brush state's colour ramp by mixing the background and current colours at rising
 * weights, with the top byte cleared.
 */
#include "brushengine/core/MaskTable.h"

#include <cstdint>

#include "raster/BrushState.h"
#include "raster/colour/ColourMix.h"
#include "raster/MemoryHelpers.h"

namespace {
constexpr int kEntries = 256;
// i / 255 as a 16.16 fraction, truncated.
unsigned short RampWeight(int i) { return static_cast<unsigned short>((int32_t(i) << 16) / 255); }
}  // namespace

void build_mask_table() {
  BrushStateRec* s = pBSR;
  if (!s) return;
  if (!s->mask_table) s->mask_table = FullNewPtr(kEntries * sizeof(uint32_t));
  if (!s->mask_table) return;
  auto* table = static_cast<uint32_t*>(s->mask_table);
  for (int i = 0; i < kEntries - 1; ++i)
    table[i] = mix_colors(s->bkg_color, s->cur_color, RampWeight(i)) & 0x00FFFFFF;
  // RampWeight(255) would be 65536, which wraps to 0 in 16 bits, so the last entry passes the
  // largest weight itself.
  table[kEntries - 1] = mix_colors(s->bkg_color, s->cur_color, 65535) & 0x00FFFFFF;
}
