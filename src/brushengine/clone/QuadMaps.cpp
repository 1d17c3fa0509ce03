/*
 * Maps points between quadrilaterals by way of the unit square, either bilinearly or in
 * perspective. Setup functions turn corners into coefficients; the quad-to-quad functions then go
 * from the first quad into the square and out to the second, and the wrapping forms fold the point
 * into the square in between. Corners P0 to P3 stand for (0,0), (1,0), (1,1) and (0,1) throughout.
 * Maps that can fail return false but still write their output.
 */
#include "brushengine/clone/QuadMaps.h"

#include <cmath>

namespace {

bool Nonzero(double d) { return std::fabs(d) > kQuadEpsilon; }

void Keep(const double in[2], double out[2]) {
  out[0] = in[0];
  out[1] = in[1];
}

}  // namespace

// Four coefficients per axis: constant, u, v and u v. Corner values 0, 10, 14, 2 give 0, 10, 2, 2,
// and at u = v = 1 these sum to P2's 14. The u v term is 0 for a parallelogram.
void setup_bilinear_quad_mapping(const double quad[8], double out[8]) {
  for (int axis = 0; axis < 2; ++axis) {
    const double p0 = quad[axis], p1 = quad[2 + axis], p2 = quad[4 + axis], p3 = quad[6 + axis];
    double* c = out + 4 * axis;
    c[0] = p0;
    c[1] = p1 - p0;
    c[2] = p3 - p0;
    c[3] = p2 - p3 - p1 + p0;
  }
}

void map_bilinear_square_to_quad(const double in[2], double out[2], const double m[8]) {
  const double u = in[0], v = in[1];
  const double x = m[0] + m[1] * u + m[2] * v + m[3] * u * v;
  const double y = m[4] + m[5] * u + m[6] * v + m[7] * u * v;
  out[0] = x;
  out[1] = y;
}

// Eliminating u from the two bilinear equations leaves A v^2 + B v + C = 0; note that dy is taken
// with its sign reversed. For the square (0,0), (10,0), (10,10), (0,10) and the point (5,2), A =
// 0, B = 100 and C = -20, so v = 0.2 and u = 0.5.
bool map_bilinear_quad_to_square(const double in[2], double out[2], const double m[8], bool other_root) {
  const double a0 = m[0], a1 = m[1], a2 = m[2], a3 = m[3];
  const double b0 = m[4], b1 = m[5], b2 = m[6], b3 = m[7];
  const double dx = in[0] - a0, dy = b0 - in[1];
  const double A = a3 * b2 - b3 * a2;
  const double B = dy * a3 + dx * b3 + a1 * b2 - b1 * a2;
  const double C = dx * b1 + a1 * dy;
  double v;
  if (Nonzero(A)) {
    // The root of the absolute value, so that a point just off the quad still maps.
    const double root = std::sqrt(std::fabs(B * B - 4 * A * C));
    // The wanted root is the one that stays finite as A nears 0. That is root - B when B is
    // positive, as for a near-parallelogram of positive area, and -B - root when it is negative.
    v = other_root ? (-B - root) / (2 * A) : (root - B) / (2 * A);
  } else if (Nonzero(B)) {
    v = -C / B;
  } else {
    Keep(in, out);
    return false;
  }
  // u from whichever of x and y still depends on it: a quad whose P0 -> P1 edge runs
  // vertically has no u in its x.
  double u;
  if (Nonzero(a1 + a3 * v)) {
    u = (dx - a2 * v) / (a1 + a3 * v);
  } else if (Nonzero(b1 + b3 * v)) {
    u = (-dy - b2 * v) / (b1 + b3 * v);
  } else {
    Keep(in, out);
    return false;
  }
  out[0] = u;
  out[1] = v;
  return true;
}

void setup_perspective_square_to_quad_mapping(const double quad[8], double out[9]) {
  const double x0 = quad[0], y0 = quad[1], x1 = quad[2], y1 = quad[3];
  const double x2 = quad[4], y2 = quad[5], x3 = quad[6], y3 = quad[7];
  const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
  const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
  const double det = dx1 * dy2 - dy1 * dx2;
  // P1, P2 and P3 lie on one line, so no perspective map exists and the identity stands in.
  if (!Nonzero(det)) {
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) out[i] = identity[i];
    return;
  }
  // g and h are the perspective terms. sx and sy are 0 for a parallelogram, which makes both 0 and
  // the map affine.
  const double g = (sx * dy2 - dx2 * sy) / det;
  const double h = (dx1 * sy - sx * dy1) / det;
  const double rows[3][3] = {
      {x1 - x0 + g * x1, y1 - y0 + g * y1, g}, {x3 - x0 + h * x3, y3 - y0 + h * y3, h}, {x0, y0, 1}};
  for (int i = 0; i < 9; ++i) out[i] = rows[i / 3][i % 3];
}

void setup_perspective_quad_to_square_mapping(const double quad[8], double out[9]) {
  double s[9];
  setup_perspective_square_to_quad_mapping(quad, s);
  // The adjugate: the inverse up to a scale, which map_3x3_norm divides out.
  out[0] = s[4] * s[8] - s[5] * s[7];
  out[1] = s[2] * s[7] - s[1] * s[8];
  out[2] = s[1] * s[5] - s[2] * s[4];
  out[3] = s[5] * s[6] - s[3] * s[8];
  out[4] = s[0] * s[8] - s[2] * s[6];
  out[5] = s[2] * s[3] - s[0] * s[5];
  out[6] = s[3] * s[7] - s[4] * s[6];
  out[7] = s[1] * s[6] - s[0] * s[7];
  out[8] = s[0] * s[4] - s[1] * s[3];
}

// Scaling the whole matrix scales w and both numerators alike, so the quotient is unchanged. A w
// near 0 means a point sent towards infinity; it is returned as it came.
bool map_3x3_norm(const double in[2], double out[2], const double m[9]) {
  const double x = in[0], y = in[1];
  const double w = x * m[2] + y * m[5] + m[8];
  if (!Nonzero(w)) {
    Keep(in, out);
    return false;
  }
  out[0] = (x * m[0] + y * m[3] + m[6]) / w;
  out[1] = (x * m[1] + y * m[4] + m[7]) / w;
  return true;
}

// Negative values fold upwards too: -0.25 becomes 0.75, and exactly 1 becomes 0.
void wrap_double_point_to_unit(double p[2]) {
  for (int i = 0; i < 2; ++i) {
    double f = p[i] - std::floor(p[i]);
    if (f < 0) f += 1;
    p[i] = f;
  }
}

// Both from and to are coefficients of setup_bilinear_quad_mapping, the inverse being solved for
// each point. The perspective forms instead need from already inverted, by
// setup_perspective_quad_to_square_mapping.
bool bilinear_quad_map(const double from[8], const double to[8], const double in[2], double out[2],
                       bool other_root) {
  double square[2];
  const bool mapped = map_bilinear_quad_to_square(in, square, from, other_root);
  map_bilinear_square_to_quad(square, out, to);
  return mapped;
}

bool bilinear_quad_wrap_map(const double from[8], const double to[8], const double in[2], double out[2],
                            bool other_root) {
  double square[2];
  const bool mapped = map_bilinear_quad_to_square(in, square, from, other_root);
  wrap_double_point_to_unit(square);
  map_bilinear_square_to_quad(square, out, to);
  return mapped;
}

bool perspective_quad_map(const double from[9], const double to[9], const double in[2], double out[2]) {
  double square[2];
  const bool first = map_3x3_norm(in, square, from);
  const bool second = map_3x3_norm(square, out, to);
  return first && second;
}

bool perspective_quad_wrap_map(const double from[9], const double to[9], const double in[2], double out[2]) {
  double square[2];
  const bool first = map_3x3_norm(in, square, from);
  wrap_double_point_to_unit(square);
  const bool second = map_3x3_norm(square, out, to);
  return first && second;
}

// Sums the cross products of successive corners. Returns 1 for fewer than three points with
// nothing written, and 2 for zero area with only *area written. The square (0,0), (10,0), (10,10),
// (0,10) sums to 200: area 100, centroid (5,5).
int poly_centroid(const double* points, int n, double* cx, double* cy, double* area) {
  if (n < 3) return 1;
  double sum = 0, sx = 0, sy = 0;
  for (int i = 0, prev = n - 1; i < n; prev = i++) {
    const double xp = points[2 * prev], yp = points[2 * prev + 1];
    const double x = points[2 * i], y = points[2 * i + 1];
    const double k = xp * y - x * yp;
    sum += k;
    sx += (xp + x) * k;
    sy += (y + yp) * k;
  }
  *area = sum / 2;
  if (sum == 0) return 2;
  *cx = sx / (3 * sum);
  *cy = sy / (3 * sum);
  return 0;
}

// Negative area is counterclockwise as seen with y growing downwards. The result code is tested
// first because area may be unset; a quad without area gives false.
bool is_bilinear_ccw(const double quad[8]) {
  double cx, cy, area;
  return poly_centroid(quad, 4, &cx, &cy, &area) == 0 && area < 0;
}
