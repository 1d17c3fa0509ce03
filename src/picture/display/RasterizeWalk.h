// The row walk the tile rasterizers share: every destination row of a rectangle is clipped to the
// pixels whose source position lies in the tile, then handed to a span filler with the walk kind.
#pragma once

#include <algorithm>
#include <cstdint>

#include "picture/display/TileRasterizer.h"

// One clipped destination span: `count` pixels from `first`, the first sampling (x, y) and each next
// one (dx, dy) further; `column` is the window column of the first pixel, `row` its window row.
struct RasterSpan {
  uint32_t* first;
  int count;
  int32_t x, y, dx, dy;
  short walk;
  int column, row;
};

// Calls fill(RasterSpan const&) for every row of destRect that the tile covers (but the rows that
// repeated_rows holds to repeat the row above), the matrix terms a b
// (per pixel) and c d (per row) stepping a start position (x, y) within [0, right) x [0, bottom).
template <typename Fill>
void walk_rows(Rect const& destRect, uint32_t* dest, Rect const& destBounds, int32_t a, int32_t b, int32_t c,
               int32_t d, int32_t x, int32_t y, int32_t bottom, int32_t right, Fill&& fill) {
  const int band_width = destBounds.right - destBounds.left;
  // Never outside the band, whatever the caller clipped: skipped rows and columns step the start.
  const int top = std::max(destRect.top, destBounds.top), left = std::max(destRect.left, destBounds.left);
  const int bottom_row = std::min(destRect.bottom, destBounds.bottom);
  const int right_column = std::min(destRect.right, destBounds.right);
  if (left >= right_column) return;
  x += (top - destRect.top) * c + (left - destRect.left) * a;
  y += (top - destRect.top) * d + (left - destRect.left) * b;
  for (int row = top; row < bottom_row; ++row, x += c, y += d) {
    if (repeated_rows && repeated_rows->Repeats(row)) continue;
    uint32_t* start = dest + long(row - destBounds.top) * band_width + (left - destBounds.left);
    uint32_t* end = start + (right_column - left);
    RasterSpan s{nullptr, 0, 0, 0, a, b, 0, 0, row};
    short count = 0;
    DetermineRotatedPixelExtents(start, end, x, y, a, b, 0, 0, bottom, right, s.first, count, s.x, s.y,
                                 s.walk);
    if (count <= 0) continue;
    s.count = count;
    s.column = left + int(s.first - start);
    fill(s);
  }
}

// Calls at(i, row, column) for every pixel of a span with the sampled source row and column; the
// fixed row (walk 1) or column (walk 2) is computed once.
template <typename At>
inline void walk_span(RasterSpan const& s, At&& at) {
  int32_t x = s.x, y = s.y;
  switch (s.walk) {
    case 1: {
      const int row = y >> 16;
      for (int i = 0; i < s.count; ++i, x += s.dx) at(i, row, x >> 16);
      break;
    }
    case 2: {
      const int column = x >> 16;
      for (int i = 0; i < s.count; ++i, y += s.dy) at(i, y >> 16, column);
      break;
    }
    default:
      for (int i = 0; i < s.count; ++i, x += s.dx, y += s.dy) at(i, y >> 16, x >> 16);
  }
}

// A sampled pixel through the transfer tables (identity where a table has not been made); the top
// byte is kept.
uint32_t through_transfer(uint32_t p);
// A mask byte through the alpha transfer table.
uint8_t through_alpha_transfer(uint8_t m);

// Composites a span of rowbuf onto its destination with the raster engine's combine procedure that
// the caller prepared.
void combine_span(RasterSpan const& s, uint32_t* rowbuf);

// Mode 13: shades the span's destination pixels by the slope of the sampled depth.
void shade_impasto_span(RasterSpan const& s, uint32_t const* src, int stride, CEmap const& lighting);
