// Custom Tile turns a rectangle into a mosaic: a grout bit set over it (one bit a pixel, rows of
// (width + 7) / 8 bytes, the most significant bit first; a set bit is grout) from bricks, a line
// motif or an image against a threshold, widened to the grout's thickness and painted in the
// grout colour; then every tile (a connected area of clear bits) painted in its average colour;
// then the grout softened by passes of a weighted average of its neighbourhood.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;

enum Alpha_src : short {
  kGroutFromMask = 0,
  kGroutFromClone = 1,
  kGroutBricks = 2,
  kGroutHexagons = 3,
  kGroutSquares = 4,
  kGroutTiling4612 = 5,
  kGroutTiling4612Split = 6,
  kGroutCrosses = 7,
  kGroutTriangles = 8,
  kGroutFromPaper = 9,
};

namespace effects {

// The source ct_using names (1 bricks .. 9 paper, 10 + k the k-th mask); a mask that is gone, 10
// itself, 0 and anything else turn the setting into 1, bricks.
Alpha_src ct_resolve_source();

// ---- The grout bit set

// The bit set of `rect` of `source` and, when grout is wanted, the grout painted into `dest` (the
// source when null) at `point` (the rectangle's top left when null). Nothing when its row
// buffers cannot be had.
void ct_draw_bitset(picture* source, const Rect& rect, picture* dest, const Point* point, uint8_t* bits,
                    Alpha_src src);
// Every set bit becomes the size x size square from -(size - 1) / 2 to size / 2 around it.
bool grow_bit_image_square(uint8_t* bits, long rows, long bytes_per_row, short size);
// The rectangle's pixels whose bit is set take the grout colour (top bytes kept), written through
// the selection into `dest` at `point`.
void bitset_to_grout(picture* source, picture* dest, const uint8_t* bits, long bytes_per_row,
                     const Rect& rect, short width, short height, uint32_t* row, Point point);
// Top byte of each pixel := (red + 2 green + blue) >> 2 of the matching colour.
void set_alpha_based_on_lum(uint32_t* pixels, long count, const uint32_t* colours);
// Top byte of each pixel := the matching byte.
void set_alpha_from_bytes(uint32_t* pixels, long count, const uint8_t* bytes);

// ---- The tiles

// A window of consecutive source rows: the tile fill reads mostly at and below the scan row.
struct Prefetch {
  picture* source = nullptr;
  uint32_t** rows = nullptr;
  uint32_t fill = 0;  // rows outside the picture
  int32_t top = 0, left = 0, right = 0, bottom = 0;
  int32_t width = 0, row_count = 0;
};
Prefetch* start_prefetch(picture* source, picture* second, Alpha_src src, const Rect& rect, int32_t rows,
                         uint32_t fill);
void advance_prefetch(Prefetch* pf);
uint32_t pf_get_pixel(Prefetch* pf, int x, int y);
void destroy_prefetch(Prefetch* pf);

bool ct_is_bit_set(const uint8_t* row, int i);
void ct_set_bit(uint8_t* row, int i);

constexpr int kMaxTileSpans = 5000;
// Paints every tile of `rect` in its average colour into `dest` (the source when null) at `point`
// (the rectangle's top left when null); the caller's bits are not changed. False when stopped.
bool custom_tile(picture* source, const Rect& rect, picture* dest, const Point* point, const uint8_t* bits,
                 bool quiet);

// ---- The grout's smoothing

// (2r + 1)^2 weights falling off linearly with distance: 255 (1 - d / (r + 1)), truncated.
void setup_weight_table(uint8_t* table, short radius, short full);
// Top byte := 0 where the bit is set (grout), 255 elsewhere.
void set_alpha_based_on_bit(uint32_t* pixels, long count, const uint8_t* bits);
// One pass: each grout pixel becomes the weighted average of its neighbourhood (tile pixels only,
// unless the grout colour is used). False when stopped.
bool smooth_masked_areas(picture* pic, const Rect& rect, short radius, const uint8_t* bits, bool quiet);

// ---- The whole effect

// The bit set for `rect`, cleared; null when it cannot be had. Rows of (width + 7) / 8 bytes.
uint8_t* ct_new_bitset(const Rect& rect);
// Tiles `rect` of `pic`; a preview works on a scratch copy with a 20-pixel margin and writes the
// preview pane's rows. False when the bit set cannot be had or the user stopped.
bool perform_custom_tile(picture* pic, const Rect& rect, bool preview);

}  // namespace effects
