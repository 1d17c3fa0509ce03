// What the tile rasterizer tests share: synthetic tiles, view transforms, and the band a rasterizer
// should leave, computed pixel by pixel from the mapping of window pixels into the tile.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "picture/records/OffsetAffine2D.h"
#include "raster/RasterTypes.h"

namespace rastertest {

constexpr int kSide = 240;
constexpr int32_t kOne = 0x10000;

// The window-to-picture matrix: (a, b) per window pixel to the right, (c, d) per window row down.
struct View {
  int32_t a, b, c, d;
};

inline COffsetAffine2D transform(View v) {
  COffsetAffine2D xf;
  xf.Init(v.a, v.b, v.c, v.d, 0, 0, 0, 0);
  return xf;
}

// A view zoomed to `zoom` (1.0 = 100 %) and turned by `degrees`, as its inverse steps.
inline View zoom_view(double zoom, double degrees = 0.0) {
  const double r = degrees * M_PI / 180.0, s = 65536.0 / zoom;
  auto fx = [](double v) { return int32_t(std::lround(v)); };
  return View{fx(std::cos(r) * s), fx(std::sin(r) * s), fx(-std::sin(r) * s), fx(std::cos(r) * s)};
}

// The zoom as the view holds it, 16.16.
inline int32_t zoom_fixed(double zoom) { return int32_t(zoom * 65536.0); }

// A 240 x 240 tile whose pixel (row, col) is f(row, col).
inline std::vector<uint32_t> make_tile(std::function<uint32_t(int, int)> const& f) {
  std::vector<uint32_t> t(size_t(kSide) * kSide);
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c) t[size_t(r) * kSide + c] = f(r, c);
  return t;
}

inline uint32_t grey(uint32_t v) { return v * 0x010101u; }

// The band after filling destRect: every pixel whose source position, origin + (X - left)(a, b) +
// (Y - top)(c, d) taken relative to the tile, lies in [0, right) x [0, bottom) becomes
// pick(band pixel, source row, source column); the others keep their value.
inline std::vector<uint32_t> expected_band(std::vector<uint32_t> band, Rect const& bounds,
                                           Rect const& destRect, View v, int64_t ox, int64_t oy,
                                           int64_t right, int64_t bottom,
                                           std::function<uint32_t(uint32_t, int, int)> const& pick) {
  const int width = bounds.right - bounds.left;
  for (int Y = destRect.top; Y < destRect.bottom; ++Y) {
    for (int X = destRect.left; X < destRect.right; ++X) {
      const int64_t i = X - destRect.left, j = Y - destRect.top;
      const int64_t px = ox + i * v.a + j * v.c, py = oy + i * v.b + j * v.d;
      if (px < 0 || py < 0 || px >= right || py >= bottom) continue;
      uint32_t& p = band[size_t(Y - bounds.top) * width + (X - bounds.left)];
      p = pick(p, int(py >> 16), int(px >> 16));
    }
  }
  return band;
}

}  // namespace rastertest
