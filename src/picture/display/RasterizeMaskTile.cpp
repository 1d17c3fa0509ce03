/*
 * Draws a tile's mask bytes into a 32-bit destination, as grey, as a layer mask or as a colour
 * overlay. walk_rows hands over one destination span at a time, and walk_span maps each pixel i of
 * it to a mask row and column. Grey and overlay modes write the destination directly, while
 * layer-mask modes fill rowbuf first and then combine the span.
 */
#include "picture/display/RasterizeWalk.h"
#include "picture/display/TileRasterizer.h"
#include "raster/colour/ColourMix.h"

namespace {

constexpr uint32_t grey(uint32_t m) { return m * 0x010101u; }

// The overlay weight of a mask byte's share s (0..255) at `opacity` (0x8000 one half), 16 bits.
constexpr unsigned short overlay_weight(uint32_t share, uint16_t opacity) {
  // Share 255 at 0x8000 gives exactly 0x8000; even at opacity 0xFFFF the result, 65406, fits 16
  // bits.
  return (unsigned short)((share * opacity + 0x8000) >> 8);
}

}  // namespace

void RasterizeMaskTile(short mode, COffsetAffine2D const& xf, Rect const& destRect, int32_t const* origin,
                       uint8_t const* maskSrc, Rect const& srcRect, short stride, Rect const& srcBounds,
                       uint32_t* dest, Rect const& destBounds, uint32_t* rowbuf, uint32_t color,
                       uint16_t opacity) {
  if (!dest || !maskSrc || mode < kRasterMaskGrey || mode > kRasterMaskOverlayInverted) return;
  const bool composites = mode == kRasterLayerMask || mode == kRasterLayerMaskTransfer;
  if (composites && !rowbuf) return;
  int32_t a, b, c, d;
  xf.Fetch(&a, &b, &c, &d, nullptr, nullptr, nullptr, nullptr);
  // Makes the 16.16 start relative to srcRect: 10.5 (0xA8000) with left 8 becomes 2.5 (0x28000).
  const int32_t x = origin[0] - (int32_t(srcRect.left) << 16), y = origin[1] - (int32_t(srcRect.top) << 16);
  const int32_t bottom = int32_t(srcBounds.bottom) << 16, right = int32_t(srcBounds.right) << 16;

  walk_rows(destRect, dest, destBounds, a, b, c, d, x, y, bottom, right, [&](RasterSpan const& s) {
    uint32_t* out = s.first;
    auto mask_at = [&](int r, int col) -> uint32_t { return maskSrc[long(r) * stride + col]; };
    switch (mode) {
      case kRasterMaskGrey:
        walk_span(s, [&](int i, int r, int col) { out[i] = grey(mask_at(r, col)); });
        break;
      case kRasterMaskGreyTransfer:
        walk_span(s, [&](int i, int r, int col) {
          out[i] = grey(through_alpha_transfer(uint8_t(mask_at(r, col))));
        });
        break;
      case kRasterLayerMask:
        walk_span(s, [&](int i, int r, int col) { rowbuf[i] = mask_at(r, col) * 0x01010101u; });
        // Runs once the whole span is in rowbuf, since it reads the values from there.
        combine_span(s, rowbuf);
        break;
      case kRasterLayerMaskTransfer:
        walk_span(s, [&](int i, int r, int col) {
          rowbuf[i] = grey(through_alpha_transfer(uint8_t(mask_at(r, col))));
        });
        combine_span(s, rowbuf);
        break;
      case kRasterMaskOverlay:
        walk_span(s, [&](int i, int r, int col) {
          const uint32_t m = mask_at(r, col);
          // Skipping 255 keeps the pixel exact: share 0 would still weigh 128 through the rounding
          // term.
          if (m != 255) out[i] = mix_colors(out[i], color, overlay_weight(255 - m, opacity));
        });
        break;
      case kRasterMaskOverlayInverted:
        walk_span(s, [&](int i, int r, int col) {
          const uint32_t m = mask_at(r, col);
          if (m != 0) out[i] = mix_colors(out[i], color, overlay_weight(m, opacity));
        });
        break;
      default:
        break;
    }
  });
}
