// Zoom-out area averaging for the tile rasterizer: when the view is zoomed out by 1.5 or more, a tile
// is first reduced by box averaging so that nearest-neighbour sampling shows averaged pixels instead of
// dropping most of them. The reduced tiles go into two tile-sized buffers grabbed from the raster engine
// on first use and kept until release_averaging_buffers.
#pragma once

#include <array>
#include <cstdint>

#include "raster/RasterTypes.h"

class ITile;

// Block sizes by the integer part of the zoom-out ratio (ratios above 16 use the last). Every
// non-zero size divides the tile side.
inline constexpr std::array<short, 17> zoomVals{0, 0, 2, 3, 4, 5, 6, 6, 8, 8, 10, 10, 12, 12, 12, 12, 16};

// A small set of raster-engine tiles used as scratch, grabbed one by one on first use and given back
// together.
class CBufferGuard {
 public:
  static constexpr int kSlots = 2;
  ~CBufferGuard() { Release(); }
  // The pixels of slot i, grabbing its tile first if need be; null when no tile can be had.
  uint32_t* Get(int i);
  void Release();
  bool Holds(int i) const { return tiles_[i] != nullptr; }

 private:
  ITile* tiles_[kSlots] = {};
};

// The averaging buffers: slot 0 the reduced colour tile, slot 1 the reduced layer-mask tile.
extern CBufferGuard aguard;

// Gives the averaging buffers back to the raster engine (at quit).
void release_averaging_buffers();

// The zoom-out ratio of a zoom (both 16.16): truncate(65536 / scale x 65536).
int32_t zoom_out_ratio(int32_t scale);

// The destination pixels a walk covers: `columns` x `rows` from its start position.
struct SampledExtent {
  int columns, rows;
};

// Prepares a tile for sampling at zoom `scale`: replaces scale by the zoom-out ratio R and, for
// R >= 1.5, reduces the tile (and the mask tile when given) into the averaging buffers and rescales
// the stride, the matrix terms a b c d, the start position x y and the bounds bottom right to the
// reduced tile. Returns the source to sample: src itself when there is nothing to reduce, the tile's
// shape does not fit the buffers, or the buffers cannot be had. ignoreAlpha weighs every pixel alike.
// With an extent only the blocks that a walk over it samples are reduced (and valid in the result);
// without one the whole tile is. A tile `reduced` already (reduce_whole_tile at this zoom's level; not
// with a mask) is returned as it is, with the terms rescaled.
uint32_t const* adjust_tb(uint32_t const* src, uint8_t const*& maskSrc, int32_t& scale, short& stride,
                          int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& x, int32_t& y,
                          int32_t& bottom, int32_t& right, bool ignoreAlpha,
                          SampledExtent const* extent = nullptr, uint32_t const* reduced = nullptr);
// The reduction for 1.5 <= R < 2: every 3 x 3 block becomes 2 x 2 (same arguments; scale is used as is).
uint32_t const* adjust_tb66(uint32_t const* src, uint8_t const*& maskSrc, int32_t& scale, short& stride,
                            int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& x, int32_t& y,
                            int32_t& bottom, int32_t& right, bool ignoreAlpha,
                            SampledExtent const* extent = nullptr, uint32_t const* reduced = nullptr);

// The average of the 2 x 2 pixels p[0], p[1], p[stride], p[stride + 1]: colour weighed by opacity
// (255 - top byte), top byte the mean; 0xFFFFFFFF when all four are clear.
uint32_t a2x2(uint32_t const* p, int stride, bool ignoreAlpha);
uint8_t a2x2(uint8_t const* p, int stride);

// The reduction a zoom (16.16) averages whole tiles by: 0 none (zoomed out by less than 1.5), the
// block side (2 to 16), or kReducedTwoThirds for 3 x 3 blocks becoming 2 x 2.
inline constexpr int kReducedTwoThirds = 1;
int reduced_level(int32_t scale);
// The side of a whole tile reduced at `level` (0 for a level that is none).
int reduced_side(int level);
// Reduces a whole tile (kTileSide pixels a row) at `level` into `out` (reduced_side(level) pixels a
// row), as adjust_tb reduces the tiles it samples; false for a level that is none. With `part`
// (tile pixels) only the blocks that meet it are reduced, the rest of `out` left as it is.
bool reduce_whole_tile(uint32_t const* src, int level, uint32_t* out, bool ignoreAlpha,
                       Rect const* part = nullptr);

// Widens r to whole averaging blocks of the zoom `scale` when averaging is on.
void adjust_rect_for_areaav(Rect& r, int32_t scale);
