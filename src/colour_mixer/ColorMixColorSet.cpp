// A colour set of the pad's colours: each row composited over the bare pad's colour goes into the
// median-cut histogram at 5 bits a channel, and the 256 colours cut from it become a new set.
#include <vector>

#include "brushengine/core/PixelBlends.h"
#include "colour/ColorSetMapping.h"
#include "colour/MedianCut.h"
#include "colour_mixer/ColorMixCanvas.h"
#include "raster/RIP.h"

void CColorMixCanvas::DoMixerColorSet() {
  if (!pixels || !pixels->BaseAddress() || width < 1) return;
  if (!RIP_memory_prep((unsigned long long)(width)*4)) return;
  std::vector<uint32_t> row(static_cast<size_t>(width));
  if (!init_quantize(5)) return;
  for (long y = 0; y < height; ++y) {
    const uint32_t* line = Row(y);
    for (long x = 0; x < width; ++x) row[size_t(x)] = gPixelBlend(line[x], background) & 0xFFFFFF;
    add_popularity(row.data(), width, 5);
  }
  std::vector<ColorSpec> table(256);
  for (int i = 0; i < 256; ++i) table[size_t(i)].value = uint16_t(i);
  const bool cut = do_median_cut(table.data(), 0, 256, 5);
  term_quantize();
  if (!cut) return;
  ColorPalette palette{};
  for (size_t i = 0; i < 256; ++i)
    palette[i] =
        uint32_t(table[i].red >> 8) << 16 | uint32_t(table[i].green >> 8) << 8 | (table[i].blue >> 8);
  add_colors_to_set(palette);
}
