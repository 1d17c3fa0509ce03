// The innermost step of the document display: filling the pixels of a window band that one tile of a
// picture plane covers. Every destination pixel is mapped back into the tile through the view's
// window-to-picture transform and takes the nearest source pixel; a display mode says what is done
// with it (copied, checkerboard, transfer tables, composited as a layer, depth, impasto shading).
//
// Pixels are 0xTTRRGGBB: the top byte is the selection mask of a document's colour plane or the
// transparency (0 opaque, 255 clear) of a layer's. Source positions are 16.16 fixed point relative to
// the tile's top-left corner. A band is row-major and as wide as its window rectangle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/records/OffsetAffine2D.h"
#include "raster/RasterTypes.h"

class CEmap;
struct photvecent;

// The light record of the impasto shading; mode 13 writes the lighting's light components into it.
extern photvecent rtP;

// Display modes. RasterizeTile draws 0 to 4 and 11 to 13; RasterizeMaskTile draws 5 to 10.
enum RasterMode : short {
  kRasterCopy = 0,                  // document colour plane: the sampled pixel unchanged
  kRasterChecker = 1,               // hidden document: 8 x 8 checkerboard, no source read
  kRasterTransfer = 2,              // document colour plane through the transfer tables
  kRasterLayer = 3,                 // layer colour plane, weighed by its layer mask, then composited
  kRasterLayerTransfer = 4,         // current layer through the transfer tables, then composited
  kRasterMaskGrey = 5,              // mask shown in place of the document: grey m
  kRasterMaskGreyTransfer = 6,      // the same through the alpha transfer table
  kRasterLayerMask = 7,             // a layer's mask in place of the layer: grey m, top byte m, composited
  kRasterLayerMaskTransfer = 8,     // the same through the alpha transfer table, top byte 0
  kRasterMaskOverlay = 9,           // colour mixed in where the mask is not 255
  kRasterMaskOverlayInverted = 10,  // colour mixed in where the mask is not 0
  kRasterDocumentDepth = 11,        // document depth plane added into a depth band
  kRasterLayerDepth = 12,           // layer depth plane combined into a depth band
  kRasterImpasto = 13,              // band pixels shaded by the slope of the sampled depth
};

// What some modes read besides the tile: mode 12 the layer's colour tile (same layout as the depth
// tile) or null; mode 13 the document's impasto lighting (required).
struct RasterExtra {
  uint32_t const* colour = nullptr;
  CEmap const* lighting = nullptr;
  // Modes 0 and 2 with area averaging: the tile already reduced for the zoom (reduce_whole_tile),
  // sampled in place of reducing it again.
  uint32_t const* reduced = nullptr;
};

// Display settings the rasterizer reads; the application keeps them in step with its preferences.
struct RasterizerSettings {
  bool area_averaging = false;  // reduce a tile by box averaging when zoomed out by 1.5 or more
  // Sample the document's kept composite where it shows what compositing every layer shows (off:
  // every redraw composites every layer, as a check of the kept one).
  bool keep_composite = true;
};
RasterizerSettings& rasterizer_settings();

// Fills `destRect` (window coordinates, already clipped to the tile's window rectangle and to the
// band) of the band `dest` covering `destBounds`.
//  xf        the window-to-picture transform; only its matrix is read
//  origin    the source position (16.16, plane coordinates) of destRect's top-left pixel
//  src       the tile's pixels, `stride` pixels a row; may be null for mode 1 (mode 11 then draws
//            nothing)
//  srcRect   the tile's rectangle in the plane; its top-left is subtracted from origin
//  srcBounds only bottom and right are read: valid positions are [0, right) x [0, bottom) of the tile
//  rowbuf    scratch of at least the band's width in pixels (twice that for mode 12 with a colour
//            source); see display_row_buffer
//  maskSrc   mode 3: the layer-mask tile (one byte a pixel, rows 4 x stride bytes apart) or null
//  scale     the view's zoom (16.16); read only by the area averaging, which reduces the colour
//            modes 0 to 4 only (depth words are heights, not channels)
// Mode 13 reads the pixel left of and the pixel above every sampled depth: `src` must have them.
void RasterizeTile(short mode, COffsetAffine2D const& xf, Rect const& destRect, int32_t const* origin,
                   uint32_t const* src, Rect srcRect, short stride, Rect srcBounds, uint32_t* dest,
                   Rect const& destBounds, uint32_t* rowbuf, RasterExtra extra, uint8_t const* maskSrc,
                   int32_t scale);

// The same scheme for an 8-bit mask source (modes 5 to 10), `stride` in bytes (960 for mask planes,
// whose store tiles hold four mask tiles side by side). `color` and `opacity` (0x8000 one half) serve
// the overlay modes 9 and 10. No area averaging.
void RasterizeMaskTile(short mode, COffsetAffine2D const& xf, Rect const& destRect, int32_t const* origin,
                       uint8_t const* maskSrc, Rect const& srcRect, short stride, Rect const& srcBounds,
                       uint32_t* dest, Rect const& destBounds, uint32_t* rowbuf, uint32_t color,
                       uint16_t opacity);

// Clips one destination row span [spanStart, spanEnd) whose first pixel samples (x, y) and which
// steps (dx, dy) per pixel (all 16.16) to the pixels whose source position lies in
// [left, right) x [top, bottom). Outputs the first such pixel, their count (0 when none), the first
// one's source position, and the walk kind: 1 the source row is fixed (dy = 0), 2 the source column is
// fixed (dx = 0), 0 both advance.
void DetermineRotatedPixelExtents(uint32_t* spanStart, uint32_t* spanEnd, int32_t x, int32_t y, int32_t dx,
                                  int32_t dy, int32_t top, int32_t left, int32_t bottom, int32_t right,
                                  uint32_t*& firstPixel, short& count, int32_t& firstX, int32_t& firstY,
                                  short& walk);

// The rows of a band that show the same picture row as the row above them: when the view is
// magnified and not turned, whole window rows repeat. While a set is in force the rasterizers leave
// those rows alone, and whoever set it copies each from the row above once the band is drawn.
struct RepeatedRows {
  int top = 0;                // the band's first window row
  std::vector<uint8_t> rows;  // 1 where the window row repeats the one above
  bool Repeats(int row) const {
    const auto i = std::size_t(row - top);
    return row >= top && i < rows.size() && rows[i];
  }
};
extern RepeatedRows const* repeated_rows;

// A scratch row buffer for the rasterizers that holds at least twice `band_width` pixels, so that it
// covers the longest span of any mode; kept between calls and grown as needed. Null when memory for it
// cannot be had (the band is then not drawn).
uint32_t* display_row_buffer(int band_width);
// Gives the row buffer back (at quit).
void release_display_row_buffer();
