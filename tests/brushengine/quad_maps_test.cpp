// The quad maps against independent references: the projective map solved as a linear system of
// its four corner pairs, the bilinear inverse against the forward map, and the Part's own cases.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "brushengine/clone/MatrixRoutines.h"
#include "brushengine/clone/QuadMaps.h"

namespace {

using Quad = std::array<double, 8>;

constexpr Quad kUnitSquare = {0, 0, 1, 0, 1, 1, 0, 1};
// A perspective quad: a trapezoid with no two sides parallel.
constexpr Quad kKite = {10, 20, 110, 5, 130, 140, 0, 90};
// P0 -> P1 runs straight down: x does not depend on u.
constexpr Quad kTurnedSquare = {0, 0, 0, 1, -1, 1, -1, 0};

// The projective map that takes the square's corners to the quad's, solved directly as eight
// equations x = (a u + b v + c) / (g u + h v + 1), y = (d u + e v + f) / (g u + h v + 1).
std::array<double, 8> ProjectiveReference(const Quad& q) {
  const double square[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  double m[8][9] = {};
  for (int i = 0; i < 4; ++i) {
    const double u = square[i][0], v = square[i][1], x = q[2 * i], y = q[2 * i + 1];
    const double rx[9] = {u, v, 1, 0, 0, 0, -u * x, -v * x, x};
    const double ry[9] = {0, 0, 0, u, v, 1, -u * y, -v * y, y};
    std::copy(rx, rx + 9, m[2 * i]);
    std::copy(ry, ry + 9, m[2 * i + 1]);
  }
  for (int c = 0; c < 8; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 8; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    std::swap(m[c], m[pivot]);
    for (int r = 0; r < 8; ++r) {
      if (r == c) continue;
      const double f = m[r][c] / m[c][c];
      for (int k = c; k < 9; ++k) m[r][k] -= f * m[c][k];
    }
  }
  std::array<double, 8> s;
  for (int i = 0; i < 8; ++i) s[i] = m[i][8] / m[i][i];
  return s;  // a b c d e f g h
}

void ReferenceMap(const std::array<double, 8>& s, double u, double v, double out[2]) {
  const double w = s[6] * u + s[7] * v + 1;
  out[0] = (s[0] * u + s[1] * v + s[2]) / w;
  out[1] = (s[3] * u + s[4] * v + s[5]) / w;
}

TEST(QuadMaps, PerspectiveMatchesTheSolvedProjectiveMapBothWays) {
  for (const Quad& q : {kKite, kUnitSquare, Quad{5, 5, 50, 8, 47, 60, 2, 45}}) {
    double to_quad[9], to_square[9];
    setup_perspective_square_to_quad_mapping(q.data(), to_quad);
    setup_perspective_quad_to_square_mapping(q.data(), to_square);
    const auto reference = ProjectiveReference(q);
    for (double u : {0.0, 0.25, 0.5, 1.0, 1.5}) {
      for (double v : {0.0, 0.3, 1.0, -0.2}) {
        const double in[2] = {u, v};
        double got[2], want[2], back[2];
        ASSERT_TRUE(map_3x3_norm(in, got, to_quad));
        ReferenceMap(reference, u, v, want);
        EXPECT_NEAR(got[0], want[0], 1e-9) << u << "," << v;
        EXPECT_NEAR(got[1], want[1], 1e-9) << u << "," << v;
        ASSERT_TRUE(map_3x3_norm(got, back, to_square));
        EXPECT_NEAR(back[0], u, 1e-9);
        EXPECT_NEAR(back[1], v, 1e-9);
      }
    }
  }
}

TEST(QuadMaps, UnitSquareIsTheIdentityUnderBothMappings) {
  double bilinear[8], to_quad[9], to_square[9];
  setup_bilinear_quad_mapping(kUnitSquare.data(), bilinear);
  setup_perspective_square_to_quad_mapping(kUnitSquare.data(), to_quad);
  setup_perspective_quad_to_square_mapping(kUnitSquare.data(), to_square);
  for (double x : {0.0, 0.4, 1.0, 2.5}) {
    const double in[2] = {x, 1 - x};
    double out[2];
    map_bilinear_square_to_quad(in, out, bilinear);
    EXPECT_DOUBLE_EQ(out[0], in[0]);
    EXPECT_DOUBLE_EQ(out[1], in[1]);
    ASSERT_TRUE(map_bilinear_quad_to_square(in, out, bilinear, false));
    EXPECT_NEAR(out[0], in[0], 1e-12);
    EXPECT_NEAR(out[1], in[1], 1e-12);
    for (const double* m : {to_quad, to_square}) {
      ASSERT_TRUE(map_3x3_norm(in, out, m));
      EXPECT_NEAR(out[0], in[0], 1e-12);
      EXPECT_NEAR(out[1], in[1], 1e-12);
    }
  }
}

TEST(QuadMaps, BilinearInverseUndoesTheForwardMap) {
  // A general quad takes the quadratic branch, a parallelogram (A = 0) the linear one, and the
  // turned square needs u from y.
  for (const Quad& q : {kKite, Quad{0, 0, 4, 1, 6, 5, 2, 4}, kTurnedSquare}) {
    double m[8];
    setup_bilinear_quad_mapping(q.data(), m);
    for (double u : {0.0, 0.2, 0.5, 0.9, 1.0}) {
      for (double v : {0.0, 0.1, 0.6, 1.0}) {
        const double square[2] = {u, v};
        double p[2], back[2];
        map_bilinear_square_to_quad(square, p, m);
        ASSERT_TRUE(map_bilinear_quad_to_square(p, back, m, false));
        EXPECT_NEAR(back[0], u, 1e-9) << q[2] << " " << u << "," << v;
        EXPECT_NEAR(back[1], v, 1e-9) << q[2] << " " << u << "," << v;
      }
    }
  }
}

TEST(QuadMaps, TheOtherRootIsTheSecondSolution) {
  double m[8];
  setup_bilinear_quad_mapping(kKite.data(), m);
  const double square[2] = {0.3, 0.7};
  double p[2], other[2], again[2];
  map_bilinear_square_to_quad(square, p, m);
  ASSERT_TRUE(map_bilinear_quad_to_square(p, other, m, true));
  EXPECT_GT(std::fabs(other[1] - 0.7), 1e-3);
  map_bilinear_square_to_quad(other, again, m);  // the far root still lands on the point
  EXPECT_NEAR(again[0], p[0], 1e-6);
  EXPECT_NEAR(again[1], p[1], 1e-6);
}

TEST(QuadMaps, DegenerateDivisionsLeaveThePoint) {
  // A quad squashed onto one point has no inverse: A, B and every divisor are 0.
  const Quad point = {3, 3, 3, 3, 3, 3, 3, 3};
  double m[8], to_quad[9];
  setup_bilinear_quad_mapping(point.data(), m);
  const double in[2] = {7, 9};
  double out[2];
  EXPECT_FALSE(map_bilinear_quad_to_square(in, out, m, false));
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(out[1], 9);
  // A segment: v is found but u drops out of both x and y.
  const Quad segment = {0, 0, 0, 0, 0, 5, 0, 5};
  setup_bilinear_quad_mapping(segment.data(), m);
  const double on[2] = {0, 2};
  EXPECT_FALSE(map_bilinear_quad_to_square(on, out, m, false));
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 2);
  // On the vanishing line of a perspective map w is 0.
  setup_perspective_square_to_quad_mapping(kKite.data(), to_quad);
  const double g = to_quad[2], h = to_quad[5];
  ASSERT_NE(g, 0);
  const double vanishing[2] = {-1 / g, 0};
  EXPECT_NEAR(vanishing[0] * g + vanishing[1] * h + 1, 0, 1e-12);
  EXPECT_FALSE(map_3x3_norm(vanishing, out, to_quad));
  EXPECT_EQ(out[0], vanishing[0]);
  EXPECT_EQ(out[1], vanishing[1]);
}

TEST(QuadMaps, WrapMapsRepeatTheSourceQuadLikeATile) {
  double from[8], to[8];
  const Quad big = {0, 0, 10, 0, 10, 10, 0, 10};
  const Quad small = {100, 100, 102, 100, 102, 102, 100, 102};
  setup_bilinear_quad_mapping(big.data(), from);
  setup_bilinear_quad_mapping(small.data(), to);
  const double in[2] = {13, -4};  // 1.3, -0.4 of the square: wraps to 0.3, 0.6
  double out[2];
  ASSERT_TRUE(bilinear_quad_wrap_map(from, to, in, out, false));
  EXPECT_NEAR(out[0], 100.6, 1e-9);
  EXPECT_NEAR(out[1], 101.2, 1e-9);
  ASSERT_TRUE(bilinear_quad_map(from, to, in, out, false));
  EXPECT_NEAR(out[0], 102.6, 1e-9);
  EXPECT_NEAR(out[1], 99.2, 1e-9);

  double pfrom[9], pto[9];
  setup_perspective_quad_to_square_mapping(big.data(), pfrom);
  setup_perspective_square_to_quad_mapping(small.data(), pto);
  ASSERT_TRUE(perspective_quad_wrap_map(pfrom, pto, in, out));
  EXPECT_NEAR(out[0], 100.6, 1e-9);
  EXPECT_NEAR(out[1], 101.2, 1e-9);
  ASSERT_TRUE(perspective_quad_map(pfrom, pto, in, out));
  EXPECT_NEAR(out[0], 102.6, 1e-9);

  struct Case {
    double in, want;
  } cases[] = {{0.25, 0.25}, {-0.25, 0.75}, {3.5, 0.5}, {-2.0, 0.0}, {1.0, 0.0}};
  for (const Case& c : cases) {
    double p[2] = {c.in, c.in};
    wrap_double_point_to_unit(p);
    EXPECT_DOUBLE_EQ(p[0], c.want) << c.in;
  }
}

TEST(QuadMaps, PolyCentroid) {
  struct Case {
    std::vector<double> points;
    int status;
    double cx, cy, area;
  } cases[] = {
      {{0, 0, 2, 0, 2, 2, 0, 2}, 0, 1, 1, 4}, {{0, 0, 0, 2, 2, 2, 2, 0}, 0, 1, 1, -4},  // the other way round
      {{0, 0, 6, 0, 0, 3}, 0, 2, 1, 9},       {{0, 0, 2, 2}, 1, 0, 0, 0},
      {{0, 0, 1, 1, 2, 2}, 2, 0, 0, 0},  // all on one line
  };
  for (const Case& c : cases) {
    double cx = -1, cy = -1, area = -1;
    EXPECT_EQ(poly_centroid(c.points.data(), int(c.points.size() / 2), &cx, &cy, &area), c.status);
    if (c.status == 1) continue;
    EXPECT_DOUBLE_EQ(area, c.area);
    if (c.status == 0) {
      EXPECT_DOUBLE_EQ(cx, c.cx);
      EXPECT_DOUBLE_EQ(cy, c.cy);
    }
  }
  const Quad clockwise_on_screen = {0, 0, 1, 0, 1, 1, 0, 1};
  const Quad reversed = {0, 0, 0, 1, 1, 1, 1, 0};
  EXPECT_FALSE(is_bilinear_ccw(clockwise_on_screen.data()));
  EXPECT_TRUE(is_bilinear_ccw(reversed.data()));
}

TEST(MatrixRoutines, AffineMapTakesThreePointsToThree) {
  double m[9];
  ASSERT_TRUE(find_affine_map(0, 0, 10, 0, 0, 10, 5, 7, 5, 27, -15, 7, m));
  const double from[3][2] = {{0, 0}, {10, 0}, {0, 10}}, to[3][2] = {{5, 7}, {5, 27}, {-15, 7}};
  for (int i = 0; i < 3; ++i) {
    const double x = from[i][0], y = from[i][1];
    EXPECT_NEAR(x * m[0] + y * m[3] + m[6], to[i][0], 1e-12);
    EXPECT_NEAR(x * m[1] + y * m[4] + m[7], to[i][1], 1e-12);
    EXPECT_NEAR(x * m[2] + y * m[5] + m[8], 1, 1e-12);
  }
  // As an lxf matrix (m0 m1 m2 m3 m4 m5 = M0 M1 M3 M4 M6 M7).
  const double lxf[6] = {m[0], m[1], m[3], m[4], m[6], m[7]};
  EXPECT_EQ(lxf_x(10 << 16, 0, lxf), 5 << 16);
  EXPECT_EQ(lxf_y(10 << 16, 0, lxf), 27 << 16);
  EXPECT_EQ(lxf_x_short(0, 10, lxf), -15);
  EXPECT_EQ(lxf_y_short(0, 10, lxf), 7);
}

TEST(MatrixRoutines, CollinearPointsReportFailureAndLeaveTheResult) {
  double m[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_FALSE(find_affine_map(0, 0, 1, 1, 2, 2, 0, 0, 1, 0, 0, 1, m));
  EXPECT_EQ(m[0], 1);
  EXPECT_EQ(m[8], 9);
}

TEST(MatrixRoutines, MulMayWriteOverEitherOperand) {
  const double A[9] = {1, 2, 0, 0, 1, 0, 3, 4, 1}, B[9] = {2, 0, 0, 1, 1, 0, 0, 5, 1};
  const double want[9] = {4, 2, 0, 1, 1, 0, 10, 9, 1};
  double a[9], b[9];
  std::copy(A, A + 9, a);
  mat_mul3(a, a, B);
  std::copy(B, B + 9, b);
  mat_mul3(b, A, b);
  for (int i = 0; i < 9; ++i) {
    EXPECT_DOUBLE_EQ(a[i], want[i]);
    EXPECT_DOUBLE_EQ(b[i], want[i]);
  }
}

TEST(MatrixRoutines, LxfTruncatesAndClamps) {
  const double m[6] = {0.5, 0, 0, 2, 0.25, -0.25};
  struct Case {
    int32_t x, y, want_x, want_y;
  } cases[] = {
      {3, 5, 1 + 16384, 10 - 16384},  // 16.16: 1.5 + 16384 -> truncated
      {-3, 0, 16382, -16384},         // 16382.5 truncated
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lxf_x(c.x, c.y, m), c.want_x);
    EXPECT_EQ(lxf_y(c.x, c.y, m), c.want_y);
  }
  const double big[6] = {1000, 0, 0, 1000, 0.9, -0.9};
  EXPECT_EQ(lxf_x_short(100, 0, big), 32767);
  EXPECT_EQ(lxf_y_short(0, -100, big), -32768);
  EXPECT_EQ(lxf_x_short(0, 0, big), 0);  // 0.9 truncated
  EXPECT_EQ(lxf_y_short(0, 0, big), 0);
  EXPECT_EQ(lxf_x(32767 << 16, 0, big), INT32_MAX);
  EXPECT_EQ(lxf_y(0, -32767 * 65536, big), INT32_MIN);
}

}  // namespace
