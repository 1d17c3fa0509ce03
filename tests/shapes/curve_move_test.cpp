// Bending a segment through the pointer: the new wings put the dragged curve point where the
// pointer went (checked against the cubic itself), a retracted wing stays on its anchor, wings that
// point nearly the same way move along themselves, and the cases without a solution change nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "shapes/selection/CurveMove.h"

namespace {

constexpr int32_t px(double pixels) { return int32_t(pixels * 65536.0); }

struct P {
  double x, y;
};

// The cubic at parameter t, in pixels.
P at(int32_t const* p0, int32_t const* c1, int32_t const* c2, int32_t const* p3, double t) {
  double const u = 1 - t;
  double const a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
  return {(a * p0[0] + b * c1[0] + c * c2[0] + d * p3[0]) / 65536.0,
          (a * p0[1] + b * c1[1] + c * c2[1] + d * p3[1]) / 65536.0};
}

// The least distance from q to the cubic, sampled finely.
double distance_to(int32_t const* p0, int32_t const* c1, int32_t const* c2, int32_t const* p3, P q) {
  double best = 1e9;
  for (int i = 0; i <= 20000; ++i) {
    P const c = at(p0, c1, c2, p3, i / 20000.0);
    best = std::min(best, std::hypot(c.x - q.x, c.y - q.y));
  }
  return best;
}

TEST(CurveMove, TheDraggedPointFollowsThePointer) {
  struct Case {
    char const* name;
    int32_t p0[2], c1[2], c2[2], p3[2];
    double t;
    int32_t delta[2];
    bool exact_at_t;  // both wings free: the point at t itself moves by the drag
  } const cases[] = {
      {"an arch pulled up",
       {px(0), px(0)},
       {px(10), px(-30)},
       {px(50), px(-30)},
       {px(60), px(0)},
       0.5,
       {px(0), px(-12)},
       true},
      {"an S bent sideways",
       {px(0), px(0)},
       {px(30), px(0)},
       {px(0), px(20)},
       {px(30), px(40)},
       0.3,
       {px(7), px(-3)},
       true},
      {"first wing retracted",
       {px(0), px(0)},
       {px(0), px(0)},
       {px(40), px(-30)},
       {px(60), px(0)},
       0.5,
       {px(3), px(-8)},
       false},
      {"second wing retracted",
       {px(0), px(0)},
       {px(20), px(-30)},
       {px(60), px(0)},
       {px(60), px(0)},
       0.4,
       {px(-2), px(-6)},
       false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t const t = int32_t(c.t * 65536);
    int32_t n1[2], n2[2];
    ASSERT_TRUE(move_curve(c.p0, c.c1, c.c2, c.p3, t, c.delta, n1, n2));
    P const before = at(c.p0, c.c1, c.c2, c.p3, c.t);
    P const wanted{before.x + c.delta[0] / 65536.0, before.y + c.delta[1] / 65536.0};
    if (c.exact_at_t) {
      P const after = at(c.p0, n1, n2, c.p3, c.t);
      EXPECT_NEAR(after.x, wanted.x, 1e-3);
      EXPECT_NEAR(after.y, wanted.y, 1e-3);
    }
    EXPECT_LT(distance_to(c.p0, n1, n2, c.p3, wanted), 0.01) << "the curve passes the dragged point";
    // Each wing stays on the line from its anchor through its old place.
    auto on_line = [](int32_t const* anchor, int32_t const* old_wing, int32_t const* new_wing) {
      double const ux = double(old_wing[0]) - anchor[0], uy = double(old_wing[1]) - anchor[1];
      double const vx = double(new_wing[0]) - anchor[0], vy = double(new_wing[1]) - anchor[1];
      if (ux == 0 && uy == 0) return vx == 0 && vy == 0;  // a retracted wing stays retracted
      return std::fabs(ux * vy - uy * vx) / std::hypot(ux, uy) / 65536.0 < 0.01;
    };
    EXPECT_TRUE(on_line(c.p0, c.c1, n1));
    EXPECT_TRUE(on_line(c.p3, c.c2, n2));
  }
}

// A straight segment (both wings on their anchors) bends: the first wing stays, the second alone
// moves, and the curve point at t lands exactly where the pointer went.
TEST(CurveMove, BothWingsRetractedTheSecondAloneBendsTheSegment) {
  int32_t const p0[2] = {px(0), px(0)}, p3[2] = {px(100), px(0)};
  struct Case {
    double t;
    int32_t delta[2];
    double c2x, c2y;  // p3 + delta / (3 t^2 (1 - t))
  } const cases[] = {{0.5, {px(0), px(30)}, 100, 80},
                     {0.25, {px(3), px(-6)}, 100 + 3 / 0.140625, -6 / 0.140625}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.t);
    int32_t n1[2], n2[2];
    ASSERT_TRUE(move_curve(p0, p0, p3, p3, int32_t(c.t * 65536), c.delta, n1, n2));
    EXPECT_EQ(n1[0], p0[0]);
    EXPECT_EQ(n1[1], p0[1]);
    EXPECT_NEAR(n2[0] / 65536.0, c.c2x, 1e-3);
    EXPECT_NEAR(n2[1] / 65536.0, c.c2y, 1e-3);
    P const before = at(p0, p0, p3, p3, c.t), after = at(p0, n1, n2, p3, c.t);
    EXPECT_NEAR(after.x, before.x + c.delta[0] / 65536.0, 1e-3);
    EXPECT_NEAR(after.y, before.y + c.delta[1] / 65536.0, 1e-3);
  }
  int32_t wing[2] = {7, 7};
  int32_t const d[2] = {px(0), px(5)};
  EXPECT_FALSE(move_curve(p0, p0, p3, p3, 0, d, wing, wing)) << "t = 0 has no weight on the wing";
}

TEST(CurveMove, NearlyParallelWingsMoveAlongThemselvesByTheDragLength) {
  // u = c1 - p0 points right, v = p3 - c2 points right too: |cos| = 1.
  int32_t const p0[2] = {px(0), px(0)}, c1[2] = {px(10), px(0)}, c2[2] = {px(40), px(20)},
                p3[2] = {px(50), px(20)};
  struct Case {
    int32_t delta[2];
    double c1x, c2x;  // |u| + d or - d, |v| - d or + d
  } const cases[] = {{{px(3), px(4)}, 15, 45}, {{px(-3), px(-4)}, 5, 35}};
  for (Case const& c : cases) {
    int32_t n1[2], n2[2];
    ASSERT_TRUE(move_curve(p0, c1, c2, p3, 0x8000, c.delta, n1, n2));
    EXPECT_NEAR(n1[0] / 65536.0, c.c1x, 1e-3);
    EXPECT_EQ(n1[1], 0);
    EXPECT_NEAR(n2[0] / 65536.0, c.c2x, 1e-3);
    EXPECT_EQ(n2[1], px(20));
  }
  double const u[2] = {1, 0}, nearly[2] = {0.9, 0.43}, across[2] = {0.89, 0.46};
  EXPECT_TRUE(almost_collinear(u, nearly)) << "cos 0.902";
  EXPECT_FALSE(almost_collinear(u, across)) << "cos 0.888";
}

TEST(CurveMove, WithoutASolutionNothingChanges) {
  // A free wing on the chord's line: the fixed-wing cubic has no line to move along.
  int32_t const a[2] = {px(0), px(0)}, w[2] = {px(30), px(0)}, e[2] = {px(60), px(0)}, d[2] = {px(0), px(5)};
  int32_t wing[2] = {7, 7};
  EXPECT_FALSE(move_curve_fixed_wing(a, w, e, 0x8000, d, wing));
  EXPECT_EQ(wing[0], 7);
  // A drag so far that the curve point would leave (0, 1): no root.
  int32_t const w2[2] = {px(40), px(-30)}, far[2] = {px(5000), px(-5000)};
  EXPECT_FALSE(move_curve_fixed_wing(a, w2, e, 0x8000, far, wing));
}

}  // namespace
