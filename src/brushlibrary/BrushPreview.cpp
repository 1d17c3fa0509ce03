/*
 * Paints a brush preview in three passes over one pic buffer: a flat background, the brush drawn
 * by an installed brush object hook, then a darkening of the result. With no drawing hook
 * installed, the shaded background alone remains.
 */
#include "brushlibrary/BrushPreview.h"

#include <algorithm>

#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "picture/model/Canvas.h"
#include "picture/pixels/PicBuffers.h"

namespace {

// 0.9 in 16.16, which is 58982.
constexpr int32_t kFlatSizeCorrector = int32_t(0.9 * 65536 + 0.5);
constexpr int kSinglePixelDab = 1;

int32_t fixed(double v) { return int32_t(v * 65536 + 0.5); }

}  // namespace

void compute_brush_preview_colors(char** buffer, Rect const*, short mode, uint32_t background, long shade) {
  if (auto ghost = variant_switch_hooks().invalidate_brush_ghost) ghost();
  if (mode != 2 || !buffer) return;
  const int rows = pic_rows(buffer), columns = pic_columns(buffer);
  if (rows <= 0 || columns <= 0) return;
  uint32_t* pixels = pic_pixels(buffer);
  // The zoom is 16.16; without a main buffer, or with a zoom of zero or less, the preview is drawn
  // at 1:1.
  const int64_t scale =
      canvas::main_buffer && canvas::main_buffer->zoom > 0 ? canvas::main_buffer->zoom : 65536;
  std::fill(pixels, pixels + size_t(rows) * size_t(columns), background & 0xFFFFFF);
  BrushObjectHooks const& h = brush_object_hooks();
  // A single-pixel dab takes the schematic branch even when show_brush is off.
  if (!show_brush && bdef.dab_type != kSinglePixelDab) {
    if (h.footprint) h.footprint(pixels, rows, columns, columns * 4, float(scale / 65536.0));
  } else if (h.display_dab) {
    // The product needs 64 bits: radius 10 at zoom 2 is 655360 * 131072, far beyond 32 bits, and
    // comes back as 1310720, or 20.0.
    int32_t size = int32_t(int64_t(fixed(bdef.radius)) * scale / 65536);
    if (bdef.is_flat_brush()) size = int32_t(int64_t(kFlatSizeCorrector) * size / 65536);
    h.display_dab(size, fixed(bdef.base_angle), pixels, rows, columns, columns * 4);
  }
  if (shade == 0) return;
  // Black over the whole picture at that opacity.
  const uint32_t keep = uint32_t(65536 - std::clamp<long>(shade, 0, 65536));
  for (size_t i = 0, n = size_t(rows) * size_t(columns); i < n; ++i) {
    const uint32_t p = pixels[i];
    // With shade 8960, keep is 56576, so a white channel of 255 becomes 220.
    const uint32_t r = ((p >> 16 & 0xFF) * keep) >> 16, g = ((p >> 8 & 0xFF) * keep) >> 16,
                   b = ((p & 0xFF) * keep) >> 16;
    pixels[i] = (p & 0xFF000000u) | r << 16 | g << 8 | b;
  }
}

void compute_brush_preview(char** buffer, Rect const* rect, short mode) {
  compute_brush_preview_colors(buffer, rect, mode, 0xFFFFFF, 8960);
}
