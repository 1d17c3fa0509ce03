/*
 * Builds the two affine transforms of a view and converts points, vectors and rectangles through
 * them. Init must run before any conversion, and both transforms come from the same matrix, scale
 * and centres, so they stay inverse to each other up to rounding. Integer points are widened to
 * 16.16, transformed in place and, where a Point is wanted, narrowed by to_whole. Rectangles go
 * through their four corners, because a turned view does not keep their sides upright.
 */
#include "picture/records/CanvasTransforms.h"

#include <algorithm>
#include <cmath>

namespace {
// A matrix term computed in double precision, truncated toward zero to 32 bits, then passed
// through single precision and truncated again, as the view's terms always were.
int32_t term(double value) {
  // Going through int64 and unsigned keeps the low 32 bits of a term too large for int32 instead
  // of overflowing the conversion.
  auto const whole = int32_t(uint32_t(uint64_t(int64_t(std::trunc(value)))));
  // A float holds 24 significant bits, so larger terms lose their low ones: 16777217 becomes
  // 16777216.
  return int32_t(std::trunc(float(whole)));
}

// A fixed coordinate to whole pixels: 15/65536 is added, then an arithmetic shift.
short to_whole(int32_t fixed) { return short(int32_t(uint32_t(fixed) + 15u) >> 16); }

// The shift is done unsigned so that negative coordinates are well defined: -1 becomes -65536.
void point_to_fixed(Point const* in, int32_t* out) {
  out[0] = int32_t(uint32_t(int32_t(in->h)) << 16);
  out[1] = int32_t(uint32_t(int32_t(in->v)) << 16);
}

// The small bias lifts a value that truncation left just short of a pixel: 65521 gives 1, while
// 65520 gives 0. Below zero, -15 gives 0 and -16 gives -1.
void fixed_to_point(int32_t const* in, Point* out) {
  out->h = to_whole(in[0]);
  out->v = to_whole(in[1]);
}

// `out` must have room for eight values, an x and y for each corner.
void rect_to_rect4(COffsetAffine2D const& t, Rect const* in, int32_t* out) {
  // A Point lists v before h, hence top or bottom comes first here.
  Point const corners[4] = {
      {in->top, in->left}, {in->top, in->right}, {in->bottom, in->left}, {in->bottom, in->right}};
  for (int i = 0; i < 4; ++i) {
    point_to_fixed(&corners[i], out + 2 * i);
    t.Transform(out + 2 * i);
  }
}
}  // namespace

void CanvasTransforms::Init(int32_t const* picture_centre, int32_t const* window_centre, int32_t scale,
                            int32_t const* matrix) {
  double const s = scale;
  double const m0 = matrix[0], m1 = matrix[1], m2 = matrix[2], m3 = matrix[3];
  // The second and third terms are swapped between the two transforms. The transpose of a pure
  // rotation is its inverse, so no matrix has to be inverted; a matrix with scale or skew of its
  // own would break the round trip. At scale 131072 (2.0) with an identity matrix, the diagonal
  // terms are 131072 here and 32768 for window_to_picture.
  picture_to_window.Init(term(m0 * s / 65536.0), term(m2 * s / 65536.0), term(m1 * s / 65536.0),
                         term(m3 * s / 65536.0), window_centre[0], window_centre[1], picture_centre[0],
                         picture_centre[1]);
  window_to_picture.Init(term(m0 / s * 65536.0), term(m1 / s * 65536.0), term(m2 / s * 65536.0),
                         term(m3 / s * 65536.0), picture_centre[0], picture_centre[1], window_centre[0],
                         window_centre[1]);
}

// `in` and `out` may be the same pair, as the values are copied before the transform works on
// `out`.
void CanvasTransforms::picture_fixed_to_window_fixed(int32_t const* in, int32_t* out) const {
  out[0] = in[0];
  out[1] = in[1];
  picture_to_window.Transform(out);
}

void CanvasTransforms::picture_fixed_to_window_fixed_vector(int32_t const* in, int32_t* out) const {
  out[0] = in[0];
  out[1] = in[1];
  picture_to_window.VecTransform(out);
}

void CanvasTransforms::picture_point_to_window_fixed(Point const* in, int32_t* out) const {
  point_to_fixed(in, out);
  picture_to_window.Transform(out);
}

void CanvasTransforms::picture_fixed_to_window_point(int32_t const* in, Point* out) const {
  // A local copy keeps the caller's fixed point unchanged.
  int32_t p[2] = {in[0], in[1]};
  picture_to_window.Transform(p);
  fixed_to_point(p, out);
}

void CanvasTransforms::picture_point_to_window_point(Point const* in, Point* out) const {
  int32_t p[2];
  picture_point_to_window_fixed(in, p);
  fixed_to_point(p, out);
}

void CanvasTransforms::picture_rect_to_window_rect4(Rect const* in, int32_t* out) const {
  rect_to_rect4(picture_to_window, in, out);
}

void CanvasTransforms::picture_rect_to_window_rect(Rect const* in, Rect* out) const {
  int32_t corners[8];
  rect_to_rect4(picture_to_window, in, corners);
  Rect4Bounds(corners, out);
}

void CanvasTransforms::picture_fixed_to_window_real64(int32_t const* in, double* out) const {
  // Every int32 is exact in a double, so no precision is lost before the transform.
  out[0] = in[0];
  out[1] = in[1];
  picture_to_window.Transform(out);
}

void CanvasTransforms::window_fixed_to_picture_fixed(int32_t const* in, int32_t* out) const {
  out[0] = in[0];
  out[1] = in[1];
  window_to_picture.Transform(out);
}

void CanvasTransforms::window_fixed_to_picture_fixed_vector(int32_t const* in, int32_t* out) const {
  out[0] = in[0];
  out[1] = in[1];
  window_to_picture.VecTransform(out);
}

void CanvasTransforms::window_point_to_picture_fixed(Point const* in, int32_t* out) const {
  point_to_fixed(in, out);
  window_to_picture.Transform(out);
}

void CanvasTransforms::window_pixel_to_picture_sample(Point const* in, int32_t* out) const {
  int32_t a, b, c, d, dx, dy, sx, sy;
  window_to_picture.Fetch(&a, &b, &c, &d, &dx, &dy, &sx, &sy);
  // Offsets from the source centre are formed in 64 bits, where neither the shift by 16 nor the
  // products below can overflow. With a = 21845, c = 0 and u = -32768, the product shifts to
  // -10923, where truncation would give -10922.
  int64_t const u = int64_t(in->h) * 65536 - sx, v = int64_t(in->v) * 65536 - sy;
  // The shift rounds down, below zero too; the sums are exact in 64 bits.
  out[0] = int32_t(uint32_t(uint64_t((a * u + c * v) >> 16)) + uint32_t(dx));
  // The destination centre is added after the shift, in unsigned arithmetic, so the sum wraps
  // rather than overflows.
  out[1] = int32_t(uint32_t(uint64_t((b * u + d * v) >> 16)) + uint32_t(dy));
}

void CanvasTransforms::window_point_to_picture_point(Point const* in, Point* out) const {
  int32_t p[2];
  window_point_to_picture_fixed(in, p);
  fixed_to_point(p, out);
}

void CanvasTransforms::window_rect_to_picture_rect4(Rect const* in, int32_t* out) const {
  rect_to_rect4(window_to_picture, in, out);
}

void CanvasTransforms::window_rect_to_picture_rect(Rect const* in, Rect* out) const {
  int32_t corners[8];
  rect_to_rect4(window_to_picture, in, corners);
  Rect4Bounds(corners, out);
}

void Rect4Bounds(int32_t const* corners, Rect* out) {
  // Even indices hold x and odd ones y. Starting from the first corner avoids needing sentinel
  // extremes.
  int32_t min_x = corners[0], max_x = corners[0], min_y = corners[1], max_y = corners[1];
  for (int i = 1; i < 4; ++i) {
    min_x = std::min(min_x, corners[2 * i]);
    max_x = std::max(max_x, corners[2 * i]);
    min_y = std::min(min_y, corners[2 * i + 1]);
    max_y = std::max(max_y, corners[2 * i + 1]);
  }
  out->top = to_whole(min_y);
  out->left = to_whole(min_x);
  // The added pixel applies to exact edges too: corners running from 0 to 10 give 0 to 11, so
  // converting a rectangle back and forth makes it grow.
  out->bottom = short(to_whole(max_y) + 1);
  out->right = short(to_whole(max_x) + 1);
}
