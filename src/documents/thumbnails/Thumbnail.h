// Drawing a document small: its composited pixels scaled into a pixel area. At the scales of saved
// thumbnails (1 / f for a step f that divides the raster engine's 240-pixel tiles) every f-th pixel
// of every f-th row is taken as it is; other scales are drawn with a smoothing filter. A hidden
// canvas shows a checkerboard of 8-pixel squares under its layers.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class canvas;

constexpr int kThumbnailTile = 240;

// A pixel area to draw into: 32-bit pixels, red in bits 16 to 23, green 8 to 15, blue 0 to 7.
struct ThumbnailMap {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int row_pixels = 0;  // pixels from one row to the next
};

// The step f for a 16.16 scale: 1 from 1.0 up, else the smallest divisor d of 240 with 1/d <= scale.
short getTileFactor(std::int32_t scale);
// Rounds height and width up to multiples of f (f > 1), gives the thumbnail's size, and makes the
// scale that of the longer side.
void adjustBoundsByScale(short& height, short& width, short& thumbHeight, short& thumbWidth,
                         std::int32_t& scale);
// Every f-th pixel of every f-th row of a 240 x 240 tile: (240 / f)^2 samples.
void sample_tile(std::uint32_t const* tilePixels, std::uint32_t* out, short f);

// Renders the document (its composited layers) into `map`, within `rect`, at `scale` (16.16)
// from the document's top-left corner; what the document does not cover keeps its pixels. At a
// sampling scale a rectangle at (0, 0) centres the picture, and top bytes come out 0.
// False when the document or the map has no pixels, or drawing memory cannot be had.
bool draw_thumbnail(canvas* doc, const Rect& rect, ThumbnailMap& map, std::int32_t scale);
