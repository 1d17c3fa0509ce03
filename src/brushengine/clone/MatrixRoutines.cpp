/*
 * Builds 3 x 3 maps from point triples and applies six-double affine maps to 16.16 or whole-pixel
 * points. Points are row vectors, so in a product A B the map A acts first.
 */
#include "brushengine/clone/MatrixRoutines.h"

#include <algorithm>
#include <cmath>

#include "brushengine/clone/QuadMaps.h"

// The product is gathered in t because out may be one of the factors still being read.
void mat_mul3(double out[9], const double A[9], const double B[9]) {
  double t[9];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      t[3 * r + c] = A[3 * r] * B[c] + A[3 * r + 1] * B[3 + c] + A[3 * r + 2] * B[6 + c];
  std::copy(t, t + 9, out);
}

// Inverts S as its adjugate over its determinant. For three points in rows (x, y, 1) the
// determinant is twice the signed area of their triangle, hence 0 for points on a line.
bool mat_find_affine_map(const double S[9], const double D[9], double out[9]) {
  const double adj[9] = {S[4] * S[8] - S[5] * S[7], S[2] * S[7] - S[1] * S[8], S[1] * S[5] - S[2] * S[4],
                         S[5] * S[6] - S[3] * S[8], S[0] * S[8] - S[2] * S[6], S[2] * S[3] - S[0] * S[5],
                         S[3] * S[7] - S[4] * S[6], S[1] * S[6] - S[0] * S[7], S[0] * S[4] - S[1] * S[3]};
  const double det = S[0] * adj[0] + S[1] * adj[3] + S[2] * adj[6];
  if (std::fabs(det) <= kQuadEpsilon) return false;
  double inverse[9];
  for (int i = 0; i < 9; ++i) inverse[i] = adj[i] / det;
  mat_mul3(out, inverse, D);
  return true;
}

// The translation lands in out[6] and out[7]: (0,0), (1,0), (0,1) taken to (5,7), (6,7), (5,8)
// give the rows 1 0 0, 0 1 0, 5 7 1.
bool find_affine_map(double x0, double y0, double x1, double y1, double x2, double y2, double p0, double q0,
                     double p1, double q1, double p2, double q2, double out[9]) {
  const double S[9] = {x0, y0, 1, x1, y1, 1, x2, y2, 1};
  const double D[9] = {p0, q0, 1, p1, q1, 1, p2, q2, 1};
  return mat_find_affine_map(S, D, out);
}

namespace {

// A double kept inside int32 before truncation, so that a wild map cannot overflow the conversion.
int32_t TruncateToInt32(double v) { return int32_t(std::clamp(v, -2147483648.0, 2147483647.0)); }

}  // namespace

// The offset m[4] is in pixels and needs scaling to 16.16; the products already are: x = 65536,
// m[0] = 2, m[4] = 3 and y = 0 give 327680, which is 5.0.
int32_t lxf_x(int32_t x, int32_t y, const double m[6]) {
  return TruncateToInt32(x * m[0] + y * m[2] + 65536 * m[4]);
}

int32_t lxf_y(int32_t x, int32_t y, const double m[6]) {
  return TruncateToInt32(x * m[1] + y * m[3] + 65536 * m[5]);
}

short lxf_x_short(short x, short y, const double m[6]) {
  return short(std::clamp(x * m[0] + y * m[2] + m[4], -32768.0, 32767.0));
}

short lxf_y_short(short x, short y, const double m[6]) {
  return short(std::clamp(x * m[1] + y * m[3] + m[5], -32768.0, 32767.0));
}
