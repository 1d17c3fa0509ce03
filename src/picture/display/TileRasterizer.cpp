/*
 * Draws one tile's share of a window band by mapping destination pixels back to the nearest source
 * pixel. RasterizeTile makes the start position relative to the tile, may swap in an averaged
 * tile, then lets walk_rows cut each row with DetermineRotatedPixelExtents and hand the span to
 * the mode's filler. Copying modes write straight into the band; compositing modes gather the span
 * in a scratch row first and combine it from there. The scratch row, the light record, the
 * settings and the repeated-row set are shared by the whole process without locking.
 */
#include "picture/display/TileRasterizer.h"

#include <algorithm>
#include <memory>
#include <new>

#include "outside/lumivane/Depth.h"
#include "outside/lumivane/Emap.h"
#include "picture/display/RasterizeAveraging.h"
#include "picture/display/RasterizeWalk.h"
#include "raster/combine/BlendChannels.h"

photvecent rtP = {{0.4f, 0.6f, 0.0f}, {1.0f, 1.0f, 1.0f}, {1638, 2458, 0, 0},
                  0x00FFFFFF,         {4096, 4096, 4096}, {}};

// Borrowed, not owned: the set must outlive the drawing done while this points to it. Null means
// that no row is skipped.
RepeatedRows const* repeated_rows = nullptr;

RasterizerSettings& rasterizer_settings() {
  static RasterizerSettings settings;
  return settings;
}

namespace {

std::unique_ptr<uint32_t[]> row_buffer;
int row_buffer_pixels = 0;

// ceil(p / q) for p >= 0 and q > 0, exactly: a rounded quotient could let a position one step short of
// a bound through.
int64_t ceil_div(int64_t p, int64_t q) { return (p + q - 1) / q; }

// How far into a span of n pixels, starting at v and stepping dv, the positions enter [lo, hi):
// -1 when they never do.
int64_t skip_into(int64_t v, int64_t dv, int64_t last, int64_t lo, int64_t hi) {
  // Starting below the range, the span needs a forward step and a last position that reaches lo.
  // With v = -100, dv = 30 and lo = 0 it skips ceil(100 / 30) = 4 pixels and enters at 20.
  if (v < lo) return dv >= 1 && last >= lo ? ceil_div(lo - v, dv) : -1;
  // The + 1 is there because hi itself is outside: from v = 104 with dv = -10 and hi = 64, four
  // steps land on 64, so ceil(41 / 10) = 5 are skipped.
  if (v >= hi) return dv < 0 && last < hi ? ceil_div(v - hi + 1, -dv) : -1;
  return 0;
}

// How many positions from v (inside [lo, hi)) stay inside when the span ends at `last`.
int64_t stay_inside(int64_t v, int64_t dv, int64_t last, int64_t lo, int64_t hi, int64_t count) {
  // From v = 10 with dv = 20 and hi = 64, ceil(54 / 20) = 3 positions stay: 10, 30 and 50.
  if (dv > 0 && last >= hi) return ceil_div(hi - v, dv);
  // lo is still inside, hence the + 1: v = 40, dv = -20 and lo = 0 give ceil(41 / 20) = 3
  // positions, 40, 20 and 0.
  if (dv < 0 && last < lo) return ceil_div(v - lo + 1, -dv);
  return count;
}

// Modes whose tile is averaged when zoomed out: the colour planes. Depth words are heights, not
// channels, and mode 12's colour source and mode 13's neighbours are not reduced with them.
bool averages(short mode) {
  return mode == kRasterCopy || mode == kRasterTransfer || mode == kRasterLayer ||
         mode == kRasterLayerTransfer;
}

// Callers pass window coordinates, so the squares stay put while the picture scrolls. Pixel (0, 0)
// is grey and (8, 0) white; the zero top byte reads as opaque.
uint32_t checker(int x, int y) { return ((x >> 3) + (y >> 3)) & 1 ? 0x00FFFFFFu : 0x00CCCCCCu; }

// A layer pixel weighed by its layer-mask byte m as the compositor weighs it: the shown part of the
// pixel, 255 - t, times m / 255, rounded to nearest; a clear pixel stays clear.
uint32_t weigh_by_mask(uint32_t p, uint8_t m) {
  // With t = 55 and m = 128 the shown part is 200 * 128 / 255, about 100, so the new transparency
  // is 155.
  const uint32_t t = p >> 24;
  if (t == 255) return p;
  const uint32_t shown = uint32_t(div255(int(m) * int(255 - t)));
  return (p & 0x00FFFFFFu) | (255 - shown) << 24;
}

}  // namespace

void DetermineRotatedPixelExtents(uint32_t* spanStart, uint32_t* spanEnd, int32_t x, int32_t y, int32_t dx,
                                  int32_t dy, int32_t top, int32_t left, int32_t bottom, int32_t right,
                                  uint32_t*& firstPixel, short& count, int32_t& firstX, int32_t& firstY,
                                  short& walk) {
  // The outputs are set before the first early return, so a span that shows nothing still reports
  // count 0 and a defined position.
  firstPixel = spanStart;
  count = 0;
  firstX = x;
  firstY = y;
  // When neither axis moves the kind is 0, and the general walk repeats the same source pixel.
  walk = dx == 0 && dy != 0 ? 2 : dy == 0 && dx != 0 ? 1 : 0;
  const int64_t n = spanEnd - spanStart;
  if (n < 1) return;
  // The last position is computed in 64 bits: 2000 pixels at a step of 20.0 (1310720) already move
  // further than 32 bits can hold.
  const int64_t xl = x + (n - 1) * int64_t(dx), yl = y + (n - 1) * int64_t(dy);
  const int64_t skip_x = skip_into(x, dx, xl, left, right);
  const int64_t skip_y = skip_into(y, dy, yl, top, bottom);
  if (skip_x < 0 || skip_y < 0) return;
  // Both axes must be inside, so the later entry decides. The other axis may have left its range
  // by then, which the check below catches.
  const int64_t skip = std::max(skip_x, skip_y);
  if (n - skip < 1) return;
  const int64_t fx = x + skip * dx, fy = y + skip * dy;
  int64_t c = stay_inside(fx, dx, xl, left, right, n - skip);
  c = std::min(c, stay_inside(fy, dy, yl, top, bottom, n - skip));
  // A span that enters one bound only after leaving the other shows nothing.
  if (c < 1 || fx < left || fx >= right || fy < top || fy >= bottom) return;
  firstPixel = spanStart + skip;
  // The count is returned in a short, so longer spans are cut to 32767 pixels.
  count = short(std::min<int64_t>(c, 0x7FFF));
  firstX = int32_t(fx);
  firstY = int32_t(fy);
}

// Contents are not carried over when the buffer grows, and pointers from earlier calls then
// dangle. If the allocation fails the size is recorded as 0, so the next call tries again.
uint32_t* display_row_buffer(int band_width) {
  const int want = 2 * std::max(band_width, 1);
  if (want > row_buffer_pixels) {
    row_buffer.reset(new (std::nothrow) uint32_t[size_t(want)]);
    row_buffer_pixels = row_buffer ? want : 0;
  }
  return row_buffer.get();
}

void release_display_row_buffer() {
  row_buffer.reset();
  row_buffer_pixels = 0;
}

void RasterizeTile(short mode, COffsetAffine2D const& xf, Rect const& destRect, int32_t const* origin,
                   uint32_t const* src, Rect srcRect, short stride, Rect srcBounds, uint32_t* dest,
                   Rect const& destBounds, uint32_t* rowbuf, RasterExtra extra, uint8_t const* maskSrc,
                   int32_t scale) {
  if (!dest || mode < kRasterCopy || mode > kRasterImpasto) return;
  // Modes 5 to 10 read byte masks, which RasterizeMaskTile handles; here src holds 32-bit pixels.
  if (mode >= kRasterMaskGrey && mode <= kRasterMaskOverlayInverted) return;
  int32_t a, b, c, d;
  xf.Fetch(&a, &b, &c, &d, nullptr, nullptr, nullptr, nullptr);
  // Plane coordinates become tile coordinates: an origin of 100.5 in a tile whose left edge is 64
  // starts at 36.5.
  int32_t x = origin[0] - (int32_t(srcRect.left) << 16), y = origin[1] - (int32_t(srcRect.top) << 16);
  int32_t bottom = int32_t(srcBounds.bottom) << 16, right = int32_t(srcBounds.right) << 16;
  // This must precede the row walk, which uses the resulting source, steps, start and bounds
  // together. Just modes 0 and 2 pass on an already reduced tile; the layer modes pass null.
  if (rasterizer_settings().area_averaging && averages(mode)) {
    const SampledExtent extent{destRect.right - destRect.left, destRect.bottom - destRect.top};
    src = adjust_tb(src, maskSrc, scale, stride, a, b, c, d, x, y, bottom, right,
                    mode == kRasterCopy || mode == kRasterTransfer, &extent,
                    mode == kRasterCopy || mode == kRasterTransfer ? extra.reduced : nullptr);
  }
  const bool composites = mode == kRasterLayer || mode == kRasterLayerTransfer ||
                          mode == kRasterDocumentDepth || mode == kRasterLayerDepth;
  if (composites && !rowbuf) return;
  if (mode != kRasterChecker && !src) return;
  if (mode == kRasterLayerDepth && extra.colour && !rowbuf) return;
  if (mode == kRasterImpasto) {
    if (!extra.lighting) return;
    // The light record is global, so it is refreshed before any span is shaded and keeps these
    // values after the call.
    std::copy(extra.lighting->light_components, extra.lighting->light_components + 3, rtP.light);
  }

  // Mask rows are four times as long as colour rows: a stride of 240 pixels means 960 mask bytes.
  const long mask_stride = 4L * stride;
  walk_rows(destRect, dest, destBounds, a, b, c, d, x, y, bottom, right, [&](RasterSpan const& s) {
    uint32_t* out = s.first;
    switch (mode) {
      case kRasterCopy:
        walk_span(s, [&](int i, int r, int col) { out[i] = src[long(r) * stride + col]; });
        break;
      case kRasterChecker:
        // No source is read, but the row has still been clipped to the tile's extents.
        for (int i = 0; i < s.count; ++i) out[i] = checker(s.column + i, s.row);
        break;
      case kRasterTransfer:
        walk_span(s, [&](int i, int r, int col) { out[i] = through_transfer(src[long(r) * stride + col]); });
        break;
      case kRasterLayer:
        if (maskSrc) {
          walk_span(s, [&](int i, int r, int col) {
            rowbuf[i] = weigh_by_mask(src[long(r) * stride + col], maskSrc[r * mask_stride + col]);
          });
        } else {
          walk_span(s, [&](int i, int r, int col) { rowbuf[i] = src[long(r) * stride + col]; });
        }
        combine_span(s, rowbuf);
        break;
      case kRasterLayerTransfer:
        walk_span(s,
                  [&](int i, int r, int col) { rowbuf[i] = through_transfer(src[long(r) * stride + col]); });
        combine_span(s, rowbuf);
        break;
      case kRasterDocumentDepth:
        walk_span(s, [&](int i, int r, int col) { rowbuf[i] = src[long(r) * stride + col]; });
        Lumivane::depth_composite_add(out, rowbuf, nullptr, 0, s.count);
        break;
      case kRasterLayerDepth:
        if (extra.colour) {
          // The colours follow directly after the span's depths, so the scratch row needs room for
          // 2 * s.count entries; display_row_buffer allocates double the band width for this.
          uint32_t* colours = rowbuf + s.count;
          walk_span(s, [&](int i, int r, int col) {
            rowbuf[i] = src[long(r) * stride + col];
            colours[i] = extra.colour[long(r) * stride + col];
          });
          Lumivane::call_depth_combine_proc(out, rowbuf, colours, Lumivane::kRowLift, s.count);
        } else {
          walk_span(s, [&](int i, int r, int col) { rowbuf[i] = src[long(r) * stride + col]; });
          Lumivane::call_depth_combine_proc(out, rowbuf, nullptr, Lumivane::kRowLift, s.count);
        }
        break;
      case kRasterImpasto:
        shade_impasto_span(s, src, stride, *extra.lighting);
        break;
      default:
        break;
    }
  });
}
