#include "picture/display/RasterizeAveraging.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "picture/display/TileRasterizer.h"
#include "raster/combine/CombineTargets.h"
#include "raster/RIP.h"
#include "raster/tiles/Tile.h"

CBufferGuard aguard;

uint32_t* CBufferGuard::Get(int i) {
  if (i < 0 || i >= kSlots) return nullptr;
  if (!tiles_[i]) tiles_[i] = RIP_grab_tile();
  return tiles_[i] ? tiles_[i]->GetData() : nullptr;
}

void CBufferGuard::Release() {
  for (ITile*& t : tiles_) {
    if (t) RIP_ungrab_tile(t);
    t = nullptr;
  }
}

void release_averaging_buffers() { aguard.Release(); }

namespace {

constexpr int32_t kRatio1_5 = 0x18000;
constexpr int32_t kRatio2 = 0x20000;

// Quotients by a multiplication: for a divisor d and a dividend of at most 255 x d (a weighed
// channel sum over its weights, a top-byte sum over the block's area), (n x ceil(2^40 / d)) >> 40 is
// n / d exactly while 255 x d x d stays below 2^40, which holds for every block of 16 x 16 or less.
// The averaging divides three times a block, and a hardware division costs several multiplications.
class Reciprocals {
 public:
  // Makes the divisors 1 to `most` ready.
  void Reserve(uint32_t most) {
    if (most < table_.size()) return;
    const std::size_t first = std::max<std::size_t>(table_.size(), 1);
    table_.resize(std::size_t(most) + 1);
    table_[0] = 0;
    for (std::size_t d = first; d <= most; ++d) table_[d] = ((uint64_t(1) << 40) + d - 1) / d;
  }
  uint32_t Divide(uint32_t n, uint32_t d) const { return uint32_t((uint64_t(n) * table_[d]) >> 40); }

 private:
  std::vector<uint64_t> table_;
};

Reciprocals& reciprocals(uint32_t most) {
  static Reciprocals table;
  table.Reserve(most);
  return table;
}

// The reduced colour of a block: colours weighed by opacity (255 - top byte, or 255 for all when
// alpha is ignored), top byte the mean; 0xFFFFFFFF when every pixel is clear.
struct BlockSum {
  uint32_t tops = 0, weights = 0, r = 0, g = 0, b = 0;
  void add(uint32_t p, bool ignoreAlpha) {
    const uint32_t t = p >> 24, w = ignoreAlpha ? 255 : 255 - t;
    tops += t;
    weights += w;
    r += ((p >> 16) & 0xFF) * w;
    g += ((p >> 8) & 0xFF) * w;
    b += (p & 0xFF) * w;
  }
  uint32_t result(uint32_t top, Reciprocals const& q) const {
    if (weights == 0) return 0xFFFFFFFFu;
    return top << 24 | q.Divide(r, weights) << 16 | q.Divide(g, weights) << 8 | q.Divide(b, weights);
  }
};

// A fixed-point term divided by a factor, through double precision and truncated toward zero.
int32_t shrink(int32_t v, double divisor) { return int32_t(double(v) / divisor * 65536.0); }

void shrink_terms(double divisor, int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& x, int32_t& y,
                  int32_t& bottom, int32_t& right) {
  for (int32_t* v : {&a, &b, &c, &d, &x, &y, &bottom, &right}) *v = shrink(*v, divisor);
}

// Rows (or columns) of the tile that sampling within `bound` (16.16) can reach, in whole blocks of
// `block`, but never beyond the tile's `stride`.
int reach(int32_t bound, int block, int stride) {
  const int pixels = (bound + 0xFFFF) >> 16;
  return std::min(stride, (pixels + block - 1) / block * block);
}

// The reduced tile fits the buffers: whole blocks across the stride and no more pixels than a tile.
bool fits(int stride, int step, int out_per_step) {
  if (stride <= 0 || stride % step != 0) return false;
  const long side = long(stride) / step * out_per_step;
  return side * side <= long(kTileWords);
}

int floor_mod(int v, int n) { return ((v % n) + n) % n; }

// Reduced pixels [top, bottom) x [left, right).
struct ReducedArea {
  int top, left, bottom, right;
};

// The reduced pixels that a walk over `extent` can sample, given the reduced walk terms: the
// positions are linear in the column and the row, so the corners bound them. A pixel more on every
// side keeps the bound safe whatever rounding the walk meets; null extent: every reduced pixel.
ReducedArea sampled_area(SampledExtent const* extent, int32_t a, int32_t b, int32_t c, int32_t d, int32_t x,
                         int32_t y, int32_t bottom, int32_t right) {
  const int most_rows = (bottom + 0xFFFF) >> 16, most_columns = (right + 0xFFFF) >> 16;
  if (!extent || extent->columns < 1 || extent->rows < 1) return {0, 0, most_rows, most_columns};
  const int64_t i = extent->columns - 1, j = extent->rows - 1;
  int64_t lo_x = x, hi_x = x, lo_y = y, hi_y = y;
  const int64_t corners[3][2] = {{i, 0}, {0, j}, {i, j}};
  for (auto const& corner : corners) {
    const int64_t px = x + corner[0] * a + corner[1] * c, py = y + corner[0] * b + corner[1] * d;
    lo_x = std::min(lo_x, px), hi_x = std::max(hi_x, px), lo_y = std::min(lo_y, py),
    hi_y = std::max(hi_y, py);
  }
  auto pixel = [](int64_t v) { return int(std::clamp<int64_t>(v >> 16, -2, 0x7FFF)); };
  return {std::max(pixel(lo_y) - 1, 0), std::max(pixel(lo_x) - 1, 0), std::min(pixel(hi_y) + 2, most_rows),
          std::min(pixel(hi_x) + 2, most_columns)};
}

// The per-channel means of a block whose pixels all weigh alike (alpha ignored, or one top byte
// for all): the weighed mean is then the plain one. Sums of up to 256 bytes fit 16-bit lanes, so the
// four channels are summed two to a word.
template <int N>
uint32_t plain_mean(uint32_t blue_red, uint32_t green_top, Reciprocals const& q) {
  constexpr uint32_t kArea = uint32_t(N * N);
  if constexpr ((kArea & (kArea - 1)) == 0) {
    constexpr int kShift = std::countr_zero(kArea);
    return (blue_red >> kShift & 0x00FF00FFu) | (green_top >> kShift & 0x00FF00FFu) << 8;
  } else {
    return q.Divide(blue_red & 0xFFFF, kArea) | q.Divide(blue_red >> 16, kArea) << 16 |
           q.Divide(green_top & 0xFFFF, kArea) << 8 | q.Divide(green_top >> 16, kArea) << 24;
  }
}

// The general mean of one block, each pixel weighed by its opacity.
template <int N>
uint32_t weighed_mean(uint32_t const* block, int stride, Reciprocals const& q) {
  BlockSum s;
  for (int yy = 0; yy < N; ++yy, block += stride)
    for (int xx = 0; xx < N; ++xx) s.add(block[xx], false);
  return s.result(q.Divide(s.tops, uint32_t(N * N)), q);
}

// The lane helpers are inlined: no vector crosses a call between the AVX2 and the plain builds.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef uint32_t BlockLanes __attribute__((vector_size(32)));
constexpr int kBlockLanes = 8;

[[gnu::always_inline]] inline BlockLanes load_block_lanes(uint32_t const* p) {
  BlockLanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Eight 2 x 2 blocks side by side, from rows `upper` and `lower` (16 pixels each), into out[0..7]:
// the plain means where the blocks' pixels weigh alike, the weighed ones where they do not.
JOT_FC_CLONES void reduce_eight_pairs(uint32_t const* upper, uint32_t const* lower, int stride, uint32_t* out,
                                      bool ignoreAlpha, Reciprocals const& q) {
  const BlockLanes u0 = load_block_lanes(upper), u1 = load_block_lanes(upper + kBlockLanes);
  const BlockLanes l0 = load_block_lanes(lower), l1 = load_block_lanes(lower + kBlockLanes);
  const BlockLanes ul = __builtin_shufflevector(u0, u1, 0, 2, 4, 6, 8, 10, 12, 14);
  const BlockLanes ur = __builtin_shufflevector(u0, u1, 1, 3, 5, 7, 9, 11, 13, 15);
  const BlockLanes ll = __builtin_shufflevector(l0, l1, 0, 2, 4, 6, 8, 10, 12, 14);
  const BlockLanes lr = __builtin_shufflevector(l0, l1, 1, 3, 5, 7, 9, 11, 13, 15);
  const uint32_t kPair = 0x00FF00FFu, kTop = 0xFF000000u;
  const BlockLanes blue_red = (ul & kPair) + (ur & kPair) + (ll & kPair) + (lr & kPair);
  const BlockLanes green_top = (ul >> 8 & kPair) + (ur >> 8 & kPair) + (ll >> 8 & kPair) + (lr >> 8 & kPair);
  const BlockLanes top = ul & kTop;
  const BlockLanes differ = ((ur & kTop) ^ top) | ((ll & kTop) ^ top) | ((lr & kTop) ^ top);
  BlockLanes mean = (blue_red >> 2 & kPair) | (green_top >> 2 & kPair) << 8;
  if (!ignoreAlpha) mean = top == kTop ? BlockLanes{} + 0xFFFFFFFFu : mean;
  std::memcpy(out, &mean, sizeof mean);
  if (ignoreAlpha) return;
  for (int k = 0; k < kBlockLanes; ++k)
    if (differ[k]) out[k] = weighed_mean<2>(upper + 2 * k, stride, q);
}

// Averages the n x n blocks [by0, by1) x [bx0, bx1) (tile pixels, whole blocks) into `out`.
template <int N>
void reduce_blocks(uint32_t const* src, int stride, uint32_t* out, int out_stride, int by0, int by1, int bx0,
                   int bx1, bool ignoreAlpha, Reciprocals const& q) {
  static_assert(N * N <= 256, "a block's channel sums must fit 16 bits");
  for (int by = by0; by < by1; by += N) {
    uint32_t* row_out = out + long(by / N) * out_stride;
    int bx = bx0;
    if constexpr (N == 2) {
      uint32_t const* upper = src + long(by) * stride;
      for (; bx + 2 * kBlockLanes <= bx1; bx += 2 * kBlockLanes)
        reduce_eight_pairs(upper + bx, upper + stride + bx, stride, row_out + bx / 2, ignoreAlpha, q);
    }
    for (; bx < bx1; bx += N) {
      uint32_t const* block = src + long(by) * stride + bx;
      const uint32_t top = block[0] & 0xFF000000u;
      uint32_t tops_differ = 0, blue_red = 0, green_top = 0;
      uint32_t const* p = block;
      for (int yy = 0; yy < N; ++yy, p += stride) {
        for (int xx = 0; xx < N; ++xx) {
          tops_differ |= (p[xx] & 0xFF000000u) ^ top;
          blue_red += p[xx] & 0x00FF00FFu;
          green_top += p[xx] >> 8 & 0x00FF00FFu;
        }
      }
      uint32_t& o = row_out[bx / N];
      if (ignoreAlpha || !tops_differ)
        o = !ignoreAlpha && top == 0xFF000000u ? 0xFFFFFFFFu : plain_mean<N>(blue_red, green_top, q);
      else o = weighed_mean<N>(block, stride, q);
    }
  }
}

using ReduceBlocks = void (*)(uint32_t const*, int, uint32_t*, int, int, int, int, int, bool,
                              Reciprocals const&);

// The block reduction for each block size of zoomVals.
ReduceBlocks reducer(int n) {
  switch (n) {
    case 2:
      return reduce_blocks<2>;
    case 3:
      return reduce_blocks<3>;
    case 4:
      return reduce_blocks<4>;
    case 5:
      return reduce_blocks<5>;
    case 6:
      return reduce_blocks<6>;
    case 8:
      return reduce_blocks<8>;
    case 10:
      return reduce_blocks<10>;
    case 12:
      return reduce_blocks<12>;
    case 16:
      return reduce_blocks<16>;
    default:
      return nullptr;
  }
}

}  // namespace

int32_t zoom_out_ratio(int32_t scale) {
  if (scale <= 0) return 0;
  return int32_t(std::min(65536.0 / double(scale) * 65536.0, double(INT32_MAX)));
}

uint32_t a2x2(uint32_t const* p, int stride, bool ignoreAlpha) {
  BlockSum s;
  for (uint32_t v : {p[0], p[1], p[stride], p[stride + 1]}) s.add(v, ignoreAlpha);
  return s.result(s.tops >> 2, reciprocals(4 * 255));
}

uint8_t a2x2(uint8_t const* p, int stride) { return uint8_t((p[0] + p[1] + p[stride] + p[stride + 1]) >> 2); }

// Two thirds: the 3 x 3 block at `p` gives the 2 x 2 at `q`, each the average of the 2 x 2 at its
// corner of the block.
static void reduce_block_two_thirds(uint32_t const* p, int in_stride, uint32_t* q, int out_stride,
                                    bool ignoreAlpha) {
  q[0] = a2x2(p, in_stride, ignoreAlpha);
  q[1] = a2x2(p + 1, in_stride, ignoreAlpha);
  q[out_stride] = a2x2(p + in_stride, in_stride, ignoreAlpha);
  q[out_stride + 1] = a2x2(p + in_stride + 1, in_stride, ignoreAlpha);
}

uint32_t const* adjust_tb(uint32_t const* src, uint8_t const*& maskSrc, int32_t& scale, short& stride,
                          int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& x, int32_t& y,
                          int32_t& bottom, int32_t& right, bool ignoreAlpha, SampledExtent const* extent,
                          uint32_t const* reduced) {
  scale = zoom_out_ratio(scale);
  if (!src) return src;
  if (scale >= kRatio1_5 && scale < kRatio2)
    return adjust_tb66(src, maskSrc, scale, stride, a, b, c, d, x, y, bottom, right, ignoreAlpha, extent,
                       reduced);
  if (scale < kRatio1_5) return src;
  const int n = zoomVals[std::min(scale >> 16, 16)];
  ReduceBlocks const reduce = reducer(n);
  if (!reduce || !fits(stride, n, 1)) return src;
  if (reduced && !maskSrc) {
    stride = short(stride / n);
    shrink_terms(double(n) * 65536.0, a, b, c, d, x, y, bottom, right);
    return reduced;
  }
  uint32_t* out = aguard.Get(0);
  uint8_t* mask_out = maskSrc ? reinterpret_cast<uint8_t*>(aguard.Get(1)) : nullptr;
  if (!out || (maskSrc && !mask_out)) return src;

  const int rows = reach(bottom, n, stride), cols = reach(right, n, stride);
  const int out_stride = stride / n;
  const uint32_t area = uint32_t(n * n);
  const int in_stride = stride;
  stride = short(out_stride);
  shrink_terms(double(n) * 65536.0, a, b, c, d, x, y, bottom, right);
  // Only the blocks the walk samples are averaged: a band shows a part of the tile.
  const ReducedArea part = sampled_area(extent, a, b, c, d, x, y, bottom, right);
  const int by0 = part.top * n, by1 = std::min(part.bottom * n, rows);
  const int bx0 = part.left * n, bx1 = std::min(part.right * n, cols);
  Reciprocals const& q = reciprocals(area * 255);
  reduce(src, in_stride, out, out_stride, by0, by1, bx0, bx1, ignoreAlpha, q);
  if (maskSrc) {
    const long in_row = 4L * in_stride, out_row = 4L * out_stride;
    for (int by = by0; by < by1; by += n) {
      for (int bx = bx0; bx < bx1; bx += n) {
        uint32_t sum = 0;
        for (int yy = by; yy < by + n; ++yy)
          for (int xx = bx; xx < bx + n; ++xx) sum += maskSrc[yy * in_row + xx];
        mask_out[(by / n) * out_row + bx / n] = uint8_t(q.Divide(sum, area));
      }
    }
    maskSrc = mask_out;
  }
  return out;
}

uint32_t const* adjust_tb66(uint32_t const* src, uint8_t const*& maskSrc, int32_t& /*scale*/, short& stride,
                            int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& x, int32_t& y,
                            int32_t& bottom, int32_t& right, bool ignoreAlpha, SampledExtent const* extent,
                            uint32_t const* reduced) {
  if (!src || !fits(stride, 3, 2)) return src;
  if (reduced && !maskSrc) {
    stride = short(stride * 2 / 3);
    shrink_terms(98304.0, a, b, c, d, x, y, bottom, right);
    return reduced;
  }
  uint32_t* out = aguard.Get(0);
  uint8_t* mask_out = maskSrc ? reinterpret_cast<uint8_t*>(aguard.Get(1)) : nullptr;
  if (!out || (maskSrc && !mask_out)) return src;

  // Each 3 x 3 block becomes the averages of its four overlapping 2 x 2 windows.
  const int rows = reach(bottom, 3, stride), cols = reach(right, 3, stride);
  const int in_stride = stride, out_stride = stride * 2 / 3;
  stride = short(out_stride);
  shrink_terms(98304.0, a, b, c, d, x, y, bottom, right);
  // Reduced pixels 2k and 2k + 1 come from the block at 3k.
  const ReducedArea part = sampled_area(extent, a, b, c, d, x, y, bottom, right);
  const int by0 = part.top / 2 * 3, by1 = std::min((part.bottom + 1) / 2 * 3, rows);
  const int bx0 = part.left / 2 * 3, bx1 = std::min((part.right + 1) / 2 * 3, cols);
  for (int by = by0; by < by1; by += 3) {
    for (int bx = bx0; bx < bx1; bx += 3) {
      reduce_block_two_thirds(src + long(by) * in_stride + bx, in_stride,
                              out + long(by / 3 * 2) * out_stride + bx / 3 * 2, out_stride, ignoreAlpha);
    }
  }
  if (maskSrc) {
    const long in_row = 4L * in_stride, out_row = 4L * out_stride;
    for (int by = by0; by < by1; by += 3) {
      for (int bx = bx0; bx < bx1; bx += 3) {
        uint8_t const* p = maskSrc + by * in_row + bx;
        uint8_t* q = mask_out + (by / 3 * 2) * out_row + bx / 3 * 2;
        q[0] = a2x2(p, int(in_row));
        q[1] = a2x2(p + 1, int(in_row));
        q[out_row] = a2x2(p + in_row, int(in_row));
        q[out_row + 1] = a2x2(p + in_row + 1, int(in_row));
      }
    }
    maskSrc = mask_out;
  }
  return out;
}

int reduced_level(int32_t scale) {
  const int32_t ratio = zoom_out_ratio(scale);
  if (ratio < kRatio1_5) return 0;
  if (ratio < kRatio2) return kReducedTwoThirds;
  return zoomVals[std::min(ratio >> 16, 16)];
}

int reduced_side(int level) {
  if (level == kReducedTwoThirds) return kTileSide * 2 / 3;
  return level >= 2 && reducer(level) ? kTileSide / level : 0;
}

bool reduce_whole_tile(uint32_t const* src, int level, uint32_t* out, bool ignoreAlpha, Rect const* part) {
  if (!src || !out) return false;
  // The blocks meeting the part: its edges out to whole blocks, within the tile.
  const int n = level == kReducedTwoThirds ? 3 : level;
  int top = 0, left = 0, bottom = kTileSide, right = kTileSide;
  if (part && n > 0) {
    top = std::max(part->top / n * n, 0);
    left = std::max(part->left / n * n, 0);
    bottom = std::min((part->bottom + n - 1) / n * n, kTileSide);
    right = std::min((part->right + n - 1) / n * n, kTileSide);
    if (top >= bottom || left >= right) return true;
  }
  if (level == kReducedTwoThirds) {
    const int out_stride = kTileSide * 2 / 3;
    for (int by = top; by < bottom; by += 3) {
      for (int bx = left; bx < right; bx += 3) {
        reduce_block_two_thirds(src + long(by) * kTileSide + bx, kTileSide,
                                out + long(by / 3 * 2) * out_stride + bx / 3 * 2, out_stride, ignoreAlpha);
      }
    }
    return true;
  }
  ReduceBlocks const reduce = level >= 2 ? reducer(level) : nullptr;
  if (!reduce) return false;
  reduce(src, kTileSide, out, kTileSide / level, top, bottom, left, right, ignoreAlpha,
         reciprocals(uint32_t(level * level) * 255));
  return true;
}

void adjust_rect_for_areaav(Rect& r, int32_t scale) {
  if (!rasterizer_settings().area_averaging) return;
  const int32_t ratio = zoom_out_ratio(scale);
  const int n = ratio >= kRatio1_5 && ratio < kRatio2 ? 3 : zoomVals[std::min(ratio >> 16, 16)];
  if (n == 0) return;
  r.left = short(r.left - floor_mod(r.left, n));
  r.top = short(r.top - floor_mod(r.top, n));
  if (int m = floor_mod(r.right, n)) r.right = short(r.right + n - m);
  if (int m = floor_mod(r.bottom, n)) r.bottom = short(r.bottom + n - m);
}
