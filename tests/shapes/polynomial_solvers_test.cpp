// The curve drags' polynomial solvers: the root counts of the degenerate cases, and roots checked
// against long-double references (the polynomial evaluated at each root, and the known roots).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "shapes/PolynomialSolvers.h"

namespace {

// Horner's form in long double, so the check adds little rounding of its own. For 1, -6, 11, -6 at
// x = 2 it runs 2 - 6 = -4, -8 + 11 = 3, 6 - 6 = 0.
long double cubic_at(long double a, long double b, long double c, long double d, long double x) {
  return ((a * x + b) * x + c) * x + d;
}

TEST(PolynomialSolvers, LinearAndQuadraticCounts) {
  double x = 99;
  EXPECT_EQ(solve_linear(0, 5, &x), 0);
  EXPECT_EQ(solve_linear(4, -2, &x), 1);
  EXPECT_EQ(x, 0.5);

  double x1 = 0, x2 = 0, i1 = 0, i2 = 0;
  EXPECT_EQ(solve_quadratic(0, 1, 1, &x1, &x2, &i1, &i2), -1) << "not a quadratic";
  EXPECT_EQ(solve_quadratic(2, -6, 0, &x1, &x2, &i1, &i2), 2) << "c = 0: 0 and -b/a";
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(x2, 3);
  // The larger root comes first here, (3 + 1) / 2 = 2, but the c = 0 case above gives 0 before 3,
  // so a caller can't count on sorted roots.
  EXPECT_EQ(solve_quadratic(1, -3, 2, &x1, &x2, &i1, &i2), 2);
  EXPECT_EQ(x1, 2);
  EXPECT_EQ(x2, 1);
  // x^2 + 2x + 5 = (x + 1)^2 + 4: -1 +- 2i.
  EXPECT_EQ(solve_quadratic(1, 2, 5, &x1, &x2, &i1, &i2), 0);
  EXPECT_EQ(x1, -1);
  EXPECT_EQ(x2, -1);
  EXPECT_EQ(i1, 2);
  EXPECT_EQ(i2, -2);
}

TEST(PolynomialSolvers, CubeRootKeepsTheSign) {
  EXPECT_EQ(cube_root(0), 0);
  EXPECT_NEAR(cube_root(27), 3, 1e-12);
  // std::pow gives NaN for a negative base with a fractional exponent, so the sign needs its own
  // handling.
  EXPECT_NEAR(cube_root(-8), -2, 1e-12);
}

TEST(PolynomialSolvers, CubicRootsAgainstLongDoubleReferences) {
  struct Case {
    char const* name;
    double a, b, c, d;
    short count;
    std::vector<long double> roots;  // the real roots, any order
  };
  Case const cases[] = {
      {"x^3: d = 0, the quadratic x^2 gives 0 twice", 1, 0, 0, 0, 3, {0, 0, 0}},
      {"three distinct roots (x-1)(x-2)(x-3)", 1, -6, 11, -6, 3, {1, 2, 3}},
      {"scaled: 2(x+1)(x-0.5)(x-4)", 2, -7, -5, 4, 3, {-1, 0.5L, 4}},
      {"a double root (x-1)^2(x+2)", 1, 0, -3, 2, 2, {-2, 1, 1}},
      {"one real root x^3 + x + 10 = (x+2)(x^2-2x+5)", 1, 0, 1, 10, 1, {-2}},
      {"d = 0 with complex others: x(x^2+1)", 1, 0, 1, 0, 1, {0}},
  };
  for (Case const& c : cases) {
    double x[3] = {0, 0, 0}, im2 = 0, im3 = 0;
    short const n = solve_cubic(c.a, c.b, c.c, c.d, &x[0], &x[1], &x[2], &im2, &im3);
    EXPECT_EQ(n, c.count) << c.name;
    // A count of 2 means a double root: all three outputs are still real, with the repeated root
    // in two of them. Only a count of 1 leaves x[1] and x[2] holding the real part of a complex
    // pair.
    int const real = n == 1 ? 1 : 3;
    std::vector<long double> got(x, x + real);
    std::vector<long double> want = c.roots;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    if (n == 1) got.resize(1);
    ASSERT_EQ(got.size(), want.size()) << c.name;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(double(got[i]), double(want[i]), 1e-6) << c.name << " root " << i;
      // The residual alone is weak near a double root: for (x-1)^2(x+2), an error of 1e-4 at x = 1
      // leaves only about 3e-8. That is why the roots are compared as well.
      EXPECT_NEAR(double(cubic_at(c.a, c.b, c.c, c.d, got[i])), 0.0, 1e-6) << c.name << " root " << i;
    }
  }
  double x1 = 7, x2, x3, im2, im3;
  EXPECT_EQ(solve_cubic(1, 0, 0, 0, &x1, &x2, &x3, &im2, &im3), 3);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(solve_cubic(0, 1, 2, 3, &x1, &x2, &x3, &im2, &im3), -1) << "not a cubic";
  // The complex pair of x^3 + x + 10: 1 +- 2i.
  EXPECT_EQ(solve_cubic(1, 0, 1, 10, &x1, &x2, &x3, &im2, &im3), 1);
  EXPECT_NEAR(x2, 1, 1e-9);
  // Either sign may come first; the two parts must be 2 in size and opposite.
  EXPECT_NEAR(std::fabs(im2), 2, 1e-9);
  EXPECT_EQ(im3, -im2);
}

}  // namespace
