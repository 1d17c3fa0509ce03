// Tiles into pixels: a scan-line rasteriser with 4 x 4 samples a pixel writes one outline's
// coverage into the picture's coverage plane; the tile writers blend the tile colour against the
// grout colour (or add the coverage to a mask channel) and put the coverage plane at rest again.
#pragma once

#include <cstdint>
#include <vector>

#include "mosaic/MosaicRecords.h"
#include "raster/RasterTypes.h"

class canvas;
class picture;

// The coverage plane: one byte a pixel, 255 minus the coverage of the tile being rendered; 255
// (not covered) at rest. Only the top byte of a full pixel would be used: a byte keeps the plane
// a quarter of the size.
constexpr uint8_t kCoverageAtRest = 255;
struct coverage_plane {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> px;
  uint8_t& at(int v, int h) { return px[std::size_t(v) * std::size_t(width) + std::size_t(h)]; }
};

// Makes the picture's coverage plane when it has none, then puts all of it at rest; false (no
// plane) without memory.
bool alloc_td(picture* p);
coverage_plane* coverage_of(picture const* p);
void free_td(picture const* p);

bool rtb_setup(picture* p);
bool rtb_is_setup(picture const* p);
void rtb_terminate();

// Renders the outline's coverage; `box` is the box of pixels written (bottom and right
// exclusive). False when the outline lies wholly off the picture.
bool render_tile_boundary(picture* p, tile_boundary const* b, Rect* box);

// Pixels to paint into: `width` x `height` from (left, top) of the document, row after row.
struct pixel_window {
  uint32_t* px;
  int left;
  int top;
  int width;
  int height;
};

// Blends one tile's coverage into `target` over box and clip, and resets the coverage over the
// whole box.
void render_tile_into(canvas* doc, mosaic_tile const* tile, Rect const& clip, pixel_window const& target);
// Paints one tile into the document's colour plane.
void render_tile(canvas* doc, mosaic_tile const* tile, Rect const& clip);
// Adds one tile's coverage to an 8-bit mask of the document's size.
void render_tile_user_mask(canvas* doc, mosaic_tile const* tile, Rect const& clip, uint8_t* mask);

// Repaints a rectangle of the mosaic: grout, then every tile that meets it in list order.
void rerender_mosaic_rect(canvas* doc, fixed_bounds const& bounds, bool progress);
// The pixel box of a tile's outline (rounded outward), empty without one.
Rect tile_pixel_bounds(mosaic_tile const* tile);
