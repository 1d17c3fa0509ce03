// Where a window point lands in the picture, worked out from a view's inputs (picture centre,
// window centre, zoom, rotation matrix) by the view's definition rather than through the view's
// own transform, so that a fault in that transform shows against it:
//
//   picture = picture centre + Mᵀ · (window − window centre) / zoom
//
// with each matrix term m / zoom taken in 16.16, truncated toward zero (and through single
// precision, which changes nothing below 256.0), and each coordinate's sum truncated toward zero.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

#include "picture/model/Canvas.h"

namespace viewreference {

inline int32_t Term(int32_t m, int32_t zoom) {
  return int32_t(std::trunc(float(int32_t(std::trunc(double(m) / double(zoom) * 65536.0)))));
}

// The picture point (16.16, x then y) under the window point (16.16).
inline std::pair<int32_t, int32_t> PictureFixed(canvas const& view, int32_t wx, int32_t wy) {
  int32_t const* m = view.rotation_matrix;
  double const a = Term(m[0], view.zoom), b = Term(m[1], view.zoom), c = Term(m[2], view.zoom),
               d = Term(m[3], view.zoom);
  double const x = double(wx) - view.window_center[0], y = double(wy) - view.window_center[1];
  return {int32_t(std::trunc((a * x + c * y) / 65536.0)) + view.picture_center[0],
          int32_t(std::trunc((b * x + d * y) / 65536.0)) + view.picture_center[1]};
}

// The same for a window position in pixels.
inline std::pair<int32_t, int32_t> PictureFixed(canvas const& view, double x, double y) {
  return PictureFixed(view, int32_t(x * 65536), int32_t(y * 65536));
}

}  // namespace viewreference
