#include "picture/display/RasterizeAveraging.h"

#include <algorithm>

#include "picture/display/TileRasterizer.h"
#include "raster/RIP.h"
#include "raster/Tile.h"

CBufferGuard aguard;

uint32_t* CBufferGuard::Get(int i) {
  if (i < 0 || i >= kSlots) return nullptr;
  if (!tiles_[i]) tiles_[i] = RIP_grab_tile();
  return tiles_[i] ? tiles_[i]->data : nullptr;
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
  uint32_t result(uint32_t top) const {
    if (weights == 0) return 0xFFFFFFFFu;
    return top << 24 | (r / weights) << 16 | (g / weights) << 8 | b / weights;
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

}  // namespace

int32_t zoom_out_ratio(int32_t scale) {
  if (scale <= 0) return 0;
  return int32_t(std::min(65536.0 / double(scale) * 65536.0, double(INT32_MAX)));
}

uint32_t a2x2(uint32_t const* p, int stride, bool ignoreAlpha) {
  BlockSum s;
  for (uint32_t v : {p[0], p[1], p[stride], p[stride + 1]}) s.add(v, ignoreAlpha);
  return s.result(s.tops >> 2);
}

uint8_t a2x2(uint8_t const* p, int stride) { return uint8_t((p[0] + p[1] + p[stride] + p[stride + 1]) >> 2); }

uint32_t const* adjust_tb(uint32_t const* src, uint8_t const*& maskSrc, int32_t& scale, short& stride,
                          int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& x, int32_t& y,
                          int32_t& bottom, int32_t& right, bool ignoreAlpha) {
  scale = zoom_out_ratio(scale);
  if (!src) return src;
  if (scale >= kRatio1_5 && scale < kRatio2)
    return adjust_tb66(src, maskSrc, scale, stride, a, b, c, d, x, y, bottom, right, ignoreAlpha);
  if (scale < kRatio1_5) return src;
  const int n = zoomVals[std::min(scale >> 16, 16)];
  if (!fits(stride, n, 1)) return src;
  uint32_t* out = aguard.Get(0);
  uint8_t* mask_out = maskSrc ? reinterpret_cast<uint8_t*>(aguard.Get(1)) : nullptr;
  if (!out || (maskSrc && !mask_out)) return src;

  const int rows = reach(bottom, n, stride), cols = reach(right, n, stride);
  const int out_stride = stride / n;
  const uint32_t area = uint32_t(n * n);
  for (int by = 0; by < rows; by += n) {
    for (int bx = 0; bx < cols; bx += n) {
      BlockSum s;
      for (int yy = by; yy < by + n; ++yy)
        for (int xx = bx; xx < bx + n; ++xx) s.add(src[long(yy) * stride + xx], ignoreAlpha);
      out[long(by / n) * out_stride + bx / n] = s.result(s.tops / area);
    }
  }
  if (maskSrc) {
    const long in_row = 4L * stride, out_row = 4L * out_stride;
    for (int by = 0; by < rows; by += n) {
      for (int bx = 0; bx < cols; bx += n) {
        uint32_t sum = 0;
        for (int yy = by; yy < by + n; ++yy)
          for (int xx = bx; xx < bx + n; ++xx) sum += maskSrc[yy * in_row + xx];
        mask_out[(by / n) * out_row + bx / n] = uint8_t(sum / area);
      }
    }
    maskSrc = mask_out;
  }
  stride = short(out_stride);
  shrink_terms(double(n) * 65536.0, a, b, c, d, x, y, bottom, right);
  return out;
}

uint32_t const* adjust_tb66(uint32_t const* src, uint8_t const*& maskSrc, int32_t& /*scale*/, short& stride,
                            int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& x, int32_t& y,
                            int32_t& bottom, int32_t& right, bool ignoreAlpha) {
  if (!src || !fits(stride, 3, 2)) return src;
  uint32_t* out = aguard.Get(0);
  uint8_t* mask_out = maskSrc ? reinterpret_cast<uint8_t*>(aguard.Get(1)) : nullptr;
  if (!out || (maskSrc && !mask_out)) return src;

  // Each 3 x 3 block becomes the averages of its four overlapping 2 x 2 windows.
  const int rows = reach(bottom, 3, stride), cols = reach(right, 3, stride);
  const int out_stride = stride * 2 / 3;
  for (int by = 0; by < rows; by += 3) {
    for (int bx = 0; bx < cols; bx += 3) {
      uint32_t const* p = src + long(by) * stride + bx;
      uint32_t* q = out + long(by / 3 * 2) * out_stride + bx / 3 * 2;
      q[0] = a2x2(p, stride, ignoreAlpha);
      q[1] = a2x2(p + 1, stride, ignoreAlpha);
      q[out_stride] = a2x2(p + stride, stride, ignoreAlpha);
      q[out_stride + 1] = a2x2(p + stride + 1, stride, ignoreAlpha);
    }
  }
  if (maskSrc) {
    const long in_row = 4L * stride, out_row = 4L * out_stride;
    for (int by = 0; by < rows; by += 3) {
      for (int bx = 0; bx < cols; bx += 3) {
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
  stride = short(out_stride);
  shrink_terms(98304.0, a, b, c, d, x, y, bottom, right);
  return out;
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
