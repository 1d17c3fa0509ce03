/*
 * Computes new wings for a cubic segment so that its curve follows a drag, working in doubles and
 * writing 16.16 results. move_curve is the entry: a segment with a retracted wing goes to
 * move_curve_fixed_wing, with its ends swapped when the retracted wing is at p3. Otherwise both
 * wings are solved for together or, when nearly collinear, slid along their own directions.
 * Nothing is kept between calls, and on false an output can be left unwritten.
 */
#include "shapes/selection/CurveMove.h"

#include <cmath>

#include "shapes/PolynomialSolvers.h"

namespace {

int32_t to_fixed(double v) {
  // The negated test also catches NaN, which would make the cast undefined; it comes out as
  // INT32_MIN.
  if (!(v > -2147483648.0 && v < 2147483647.0)) return v > 0 ? INT32_MAX : INT32_MIN;
  return int32_t(std::trunc(v));
}

double cross(double const* a, double const* b) { return a[0] * b[1] - a[1] * b[0]; }

}  // namespace

bool almost_collinear(double const* u, double const* v) {
  double const lu = std::hypot(u[0], u[1]), lv = std::hypot(v[0], v[1]);
  if (lu == 0 || lv == 0) return false;
  return std::fabs((u[0] * v[0] + u[1] * v[1]) / (lu * lv)) > 0.9;
}

bool move_curve_fixed_wing(int32_t const* fixed_end, int32_t const* wing, int32_t const* end, int32_t t,
                           int32_t const* delta, int32_t* new_wing) {
  double const a[2] = {double(end[0]) - fixed_end[0], double(end[1]) - fixed_end[1]};
  double const w[2] = {double(end[0]) - wing[0], double(end[1]) - wing[1]};
  double const d[2] = {double(delta[0]), double(delta[1])};
  double const tt = t / 65536.0;
  if (w[0] == 0 && w[1] == 0) {
    // The free wing lies on its own anchor too (a straight segment): it has no line to keep to
    // and moves with the drag alone, so that the curve point at t moves by exactly the drag.
    double const weight = 3 * tt * tt * (1 - tt);
    // A weight below 1/65536 counts as zero, which keeps t at or next to an end from dividing by
    // almost nothing. At t = 0.5 the weight is 0.375, so a drag of 30 moves the wing by 80.
    if (to_fixed(weight * 65536.0) == 0) return false;
    new_wing[0] = to_fixed(wing[0] + d[0] / weight);
    new_wing[1] = to_fixed(wing[1] + d[1] / weight);
    return true;
  }
  double const aw = cross(a, w);
  if (aw == 0) return false;
  double roots[3], im2 = 0, im3 = 0;
  // The new curve is fixed_end + (3s² - 2s³)a - 3s²(1 - s)λw, and it must meet the old point at t
  // plus d. Crossing that equation with w removes λ and leaves this cubic in s. Without a drag at
  // t = 0.5 it reads 2s³ - 3s² + 0.5 = 0, with the root s = 0.5.
  short const n = solve_cubic(2, -3, 0, 3 * tt * tt - 2 * tt * tt * tt + cross(d, w) / aw, &roots[0],
                              &roots[1], &roots[2], &im2, &im3);
  int const real = n == 3 ? 3 : (n == 2 ? 2 : (n == 1 ? 1 : 0));
  double best = -1, best_distance = 2;
  for (int i = 0; i < real; ++i) {
    double const s = roots[i];
    if (!(s > 0 && s < 1)) continue;
    double const distance = std::fabs(s - tt);
    // Equally near: the later root reported wins.
    if (distance <= best_distance) {
      best = s;
      best_distance = distance;
    }
  }
  if (best < 0) return false;
  double const divisor = 3 * best * best * (1 - best);
  if (to_fixed(divisor * 65536.0) == 0) return false;
  // Crossing the same equation with a removes the chord term and leaves λ, the scale of w; without
  // a drag, best equals tt and λ is 1.
  double const lambda = (3 * tt * tt * (1 - tt) - cross(a, d) / aw) / divisor;
  new_wing[0] = to_fixed(end[0] - lambda * w[0]);
  new_wing[1] = to_fixed(end[1] - lambda * w[1]);
  return true;
}

bool move_curve(int32_t const* p0, int32_t const* c1, int32_t const* c2, int32_t const* p3, int32_t t,
                int32_t const* delta, int32_t* new_c1, int32_t* new_c2) {
  if (c1[0] == p0[0] && c1[1] == p0[1]) {
    new_c1[0] = c1[0];
    new_c1[1] = c1[1];
    return move_curve_fixed_wing(p0, c2, p3, t, delta, new_c2);
  }
  if (c2[0] == p3[0] && c2[1] == p3[1]) {
    new_c2[0] = c2[0];
    new_c2[1] = c2[1];
    // Seen from p3 the parameter runs backwards, so t = 0x4000 is passed as 0xC000.
    return move_curve_fixed_wing(p3, c1, p0, 0x10000 - t, delta, new_c1);
  }
  double const u[2] = {double(c1[0]) - p0[0], double(c1[1]) - p0[1]};
  double const v[2] = {double(p3[0]) - c2[0], double(p3[1]) - c2[1]};
  double const d[2] = {double(delta[0]), double(delta[1])};
  if (!almost_collinear(u, v)) {
    double const tt = t / 65536.0;
    double const b1 = 3 * tt * (1 - tt) * (1 - tt), b2 = 3 * tt * tt * (1 - tt);
    // The scales a and b must satisfy b1·a·u - b2·b·v = r; a zero drag gives a = b = 1.
    double const r[2] = {d[0] + b1 * u[0] - b2 * v[0], d[1] + b1 * u[1] - b2 * v[1]};
    // Columns b1 u and -b2 v.
    double const m00 = b1 * u[0], m10 = b1 * u[1], m01 = -b2 * v[0], m11 = -b2 * v[1];
    double const det = m00 * m11 - m01 * m10;
    if (det == 0) return false;
    double const a = (r[0] * m11 - m01 * r[1]) / det;
    double const b = (m00 * r[1] - m10 * r[0]) / det;
    new_c1[0] = to_fixed(p0[0] + a * u[0]);
    new_c1[1] = to_fixed(p0[1] + a * u[1]);
    new_c2[0] = to_fixed(p3[0] - b * v[0]);
    new_c2[1] = to_fixed(p3[1] - b * v[1]);
    return true;
  }
  double const dl = std::hypot(d[0], d[1]);
  double const lu = std::hypot(u[0], u[1]), lv = std::hypot(v[0], v[1]);
  double const uh[2] = {u[0] / lu, u[1] / lu}, vh[2] = {v[0] / lv, v[1] / lv};
  // v points from c2 towards p3, so the signs for kv are the reverse of those for ku. With both
  // wings 10 long and pointing the same way, a drag of 3 along them gives ku = 13 and kv = 7, and
  // both wing points move forward by 3.
  double const ku = (d[0] * uh[0] + d[1] * uh[1]) > 0 ? lu + dl : lu - dl;
  double const kv = (d[0] * vh[0] + d[1] * vh[1]) > 0 ? lv - dl : lv + dl;
  new_c1[0] = to_fixed(p0[0] + uh[0] * ku);
  new_c1[1] = to_fixed(p0[1] + uh[1] * ku);
  new_c2[0] = to_fixed(p3[0] - vh[0] * kv);
  new_c2[1] = to_fixed(p3[1] - vh[1] * kv);
  return true;
}
