/*
 * Blends each run in place over the new pixels, one pixel at a time; a count of zero or less
 * changes nothing.
 */
#include "selection/masks/MaskRestore.h"

#include "picture/pixels/SelectionWrites.h"
#include "raster/colour/ColourMix.h"

namespace {

// Multiplying by 257 repeats the byte in both halves, so 255 reaches the full 65535 and 128 gives
// 32896.
unsigned short weight_of(uint32_t mask_pixel) { return (unsigned short)((mask_pixel >> 24) * 257); }

}  // namespace

// The OR relies on mix_colors leaving the top byte zero; stray bits there would corrupt the kept
// one.
void mask_restore(uint32_t* fresh, uint32_t const* old, int count) {
  for (int i = 0; i < count; ++i)
    fresh[i] = (old[i] & 0xFF000000u) | mix_colors(fresh[i], old[i], weight_of(old[i]));
}

void mask_restore(uint32_t* fresh, uint32_t const* old, uint32_t const* frisket, int count) {
  for (int i = 0; i < count; ++i)
    fresh[i] = (old[i] & 0xFF000000u) | mix_colors(fresh[i], old[i], weight_of(frisket[i]));
}

// No OR here, since the old top byte must not override the blended one.
void mask_restore_alpha(uint32_t* fresh, uint32_t const* old, uint32_t const* frisket, int count) {
  for (int i = 0; i < count; ++i) fresh[i] = mix_colors_mask(fresh[i], old[i], weight_of(frisket[i]));
}
