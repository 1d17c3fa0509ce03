// The geometry of a turn by three shears: which angles need the half turn, the sizes after each
// pass, and angles that are not numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "transform/ThreeShear.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(ThreeShear, AnglesBeyondAQuarterTurnReadTheSourceReversed) {
  struct Case {
    const char* what;
    double angle;
    bool half_turn;
    double theta;
    int W3, H3;  // a 40 x 10 picture
  } const cases[] = {
      {"no turn", 0, false, 0, 40, 10},
      {"a quarter turn", kPi / 2, false, kPi / 2, 10, 40},
      {"a half turn", kPi, true, 0, 40, 10},
      {"minus a half turn counts as a half turn", -kPi, true, 0, 40, 10},
      {"three quarters", 3 * kPi / 2, false, -kPi / 2, 10, 40},
      {"two whole turns", 4 * kPi, false, 0, 40, 10},
      {"a little past a quarter", kPi / 2 + 0.1, true, -kPi / 2 + 0.1, 14, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThreeShear g;
    ASSERT_TRUE(three_shear(c.angle, 40, 10, g));
    EXPECT_EQ(g.half_turn, c.half_turn);
    EXPECT_NEAR(g.theta, c.theta, 1e-9);
    EXPECT_EQ(g.W3, c.W3);
    EXPECT_EQ(g.H3, c.H3);
    EXPECT_GE(g.W1, 40) << "the first pass only widens";
  }
}

TEST(ThreeShear, AnAngleThatIsNotANumberIsRefused) {
  ThreeShear g;
  for (double a : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    EXPECT_FALSE(three_shear(a, 40, 10, g));
}

}  // namespace
