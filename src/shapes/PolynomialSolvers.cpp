/*
 * Solves by closed formulas, with the return value telling which outputs are real roots. A cubic
 * with a zero root falls back on the quadratic; the others are shifted to lose their square term,
 * and the sign of D then picks the formula.
 */
#include "shapes/PolynomialSolvers.h"

#include <cmath>

namespace {
constexpr double kSqrt3 = 1.7320508;
constexpr double kSqrt3Full = 1.7320508075688772;
}  // namespace

short solve_linear(double a, double b, double* x) {
  if (a == 0) return 0;
  *x = -b / a;
  return 1;
}

short solve_quadratic(double a, double b, double c, double* x1, double* x2, double* im1, double* im2) {
  if (a == 0) return -1;
  *im1 = *im2 = 0;
  if (c == 0) {
    *x1 = 0;
    *x2 = -b / a;
    return 2;
  }
  double const D = b * b - 4 * a * c;
  if (D < 0) {
    *x1 = *x2 = -b / (2 * a);
    *im1 = std::sqrt(-D) / (2 * a);
    *im2 = std::sqrt(-D) / (-2 * a);
    return 0;
  }
  *x1 = (std::sqrt(D) - b) / (2 * a);
  *x2 = (-b - std::sqrt(D)) / (2 * a);
  return 2;
}

double cube_root(double x) {
  if (x == 0) return 0;
  // The logarithm needs a positive argument, so the sign is put back afterwards: -8 gives 2, then
  // -2.
  double const r = std::exp(std::log(std::fabs(x)) / 3);
  return x < 0 ? -r : r;
}

short solve_cubic(double a, double b, double c, double d, double* x1, double* x2, double* x3, double* im2,
                  double* im3) {
  if (a == 0) return -1;
  *im2 = *im3 = 0;
  if (d == 0) {
    *x1 = 0;
    short const n = solve_quadratic(a, b, c, x2, x3, im2, im3);
    if (n < 0) return -1;
    return n > 0 ? 3 : 1;
  }
  // Putting x = t + s leaves t^3 + p t + q = 0. For x^3 - 6x^2 + 11x - 6, s is 2, p is -1 and q is
  // 0, so D is below 0 and the roots come out as 3, 1 and 2.
  double const s = -b / (3 * a);
  double const ba = b / a, ca = c / a, da = d / a;
  double const p = ca - ba * ba / 3;
  double const b3a = b / (3 * a);
  double const q = da + 2 * b3a * b3a * b3a - ba * ca / 3;
  double const D = (p / 3) * (p / 3) * (p / 3) + (q / 2) * (q / 2);
  if (D == 0) {
    double const u = cube_root(-q / 2);
    *x1 = 2 * u + s;
    *x2 = *x3 = s - u;
    return 2;
  }
  if (D < 0) {
    // D below 0 forces p below 0, so the square root is real and r is not 0.
    double const r = std::sqrt(-p / 3);
    // Rounding can carry the cosine a hair beyond 1, where acos has no value.
    double const cos3th = std::fmax(-1.0, std::fmin(1.0, q / (-2 * (-p / 3) * r)));
    double const th = std::acos(cos3th) / 3;
    *x1 = 2 * r * std::cos(th) + s;
    *x2 = -r * std::cos(th) - kSqrt3 * r * std::sin(th) + s;
    *x3 = kSqrt3 * r * std::sin(th) - r * std::cos(th) + s;
    return 3;
  }
  double const u = cube_root(-q / 2 + std::sqrt(D)), v = cube_root(-q / 2 - std::sqrt(D));
  *x1 = u + v + s;
  *x2 = *x3 = -(u + v) / 2 + s;
  *im2 = (u - v) * 0.5 * kSqrt3Full;
  *im3 = -*im2;
  return 1;
}
