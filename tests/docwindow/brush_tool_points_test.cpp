// The brush tool's point arithmetic: damping, and the in-between points laid along the segment
// between the middle two of the last four packets.
#include <gtest/gtest.h>

#include <cmath>

#include "docwindow/brushtool/BrushToolPoints.h"

namespace {

constexpr int32_t kOne = 65536;

BrushSavePnt At(double x, double y) {
  BrushSavePnt p;
  p.x = int32_t(x * kOne);
  p.y = int32_t(y * kOne);
  return p;
}

TEST(BrushToolPoints, DampingOfOneOrMoreActsAsThirtyOneThirtySeconds) {
  struct Case {
    float damping;
    int32_t fixed;
  } const cases[] = {
      {0.0f, 0}, {0.5f, 32768}, {0.96875f, 63488}, {0.999f, 65470}, {1.0f, 63488}, {3.0f, 63488}, {-0.5f, 0},
  };
  for (Case const& c : cases) EXPECT_EQ(brush_damping_fixed(c.damping), c.fixed) << c.damping;
}

TEST(BrushToolPoints, DampingMovesTheNewPointTowardsThePreviousOne) {
  struct Case {
    int32_t damping;
    BrushSavePnt previous, current;
    int32_t x, y;  // the damped point
  } const cases[] = {
      {0, At(0, 0), At(10, 20), 10 * kOne, 20 * kOne},                  // no damping: unchanged
      {32768, At(0, 0), At(10, 20), 5 * kOne, 10 * kOne},               // half way back
      {63488, At(0, 0), At(32, 0), 32 * kOne - 31 * kOne, 0},           // 1.0 acts as 0.96875
      {32768, At(0, 0), BrushSavePnt{3, -3, 0, 0, 0, 0, 0, 0}, 2, -2},  // each step truncated
  };
  for (Case const& c : cases) {
    BrushSavePnt p = c.current;
    damp_packet(c.previous, p, c.damping);
    EXPECT_EQ(p.x, c.x) << c.damping;
    EXPECT_EQ(p.y, c.y) << c.damping;
  }
}

TEST(BrushToolPoints, InBetweensRunFromTheSecondPacketTowardsTheThird) {
  BrushSavePnt four[4] = {At(0, 0), At(1, 2), At(2, 4), At(3, 6)};  // on a line: linear between 1 and 2
  for (int i = 0; i < 4; ++i) {
    four[i].ticks = 100 + 10 * i;
    four[i].pressure = kOne / 2;
    four[i].tilt = kOne / 4;
  }
  BrushSavePnt out[4];
  in_between_points(four, 3, out);
  for (int k = 0; k <= 3; ++k) {
    EXPECT_EQ(out[k].x, int32_t(kOne + k * kOne / 4)) << k;
    EXPECT_EQ(out[k].y, int32_t(2 * kOne + k * kOne / 2)) << k;
    EXPECT_EQ(out[k].ticks, int32_t(std::trunc(110 + 10 * k / 4.0 + 0.5))) << k;
    EXPECT_EQ(out[k].pressure, kOne / 2) << k;  // equal samples stay exact
    EXPECT_EQ(out[k].tilt, kOne / 4) << k;
  }
}

TEST(BrushToolPoints, InBetweenValuesAreClampedAndTurnsWrap) {
  struct Case {
    const char* what;
    double b1, b2;  // bearing (or rotation) of the second and third packets, in turns
    double t;       // k / (n + 1) with n = 1: t = 0.5
    int32_t expected;
  } const cases[] = {
      {"0.95 to 0.05 goes through 1.0", 0.95, 0.05, 0.5, 0},
      {"0.05 to 0.95 goes back through 0", 0.05, 0.95, 0.5, 0},
      {"0.2 to 0.6 goes straight", 0.2, 0.6, 0.5, int32_t(0.4 * kOne + 0.5)},
      {"0.9 to 0.2 goes forward", 0.9, 0.2, 0.5, int32_t(0.05 * kOne + 0.5)},
  };
  for (Case const& c : cases) {
    BrushSavePnt four[4] = {At(0, 0), At(0, 0), At(0, 0), At(0, 0)};
    four[0].bearing = four[1].bearing = int32_t(c.b1 * kOne);
    four[2].bearing = four[3].bearing = int32_t(c.b2 * kOne);
    four[0].rotation = four[1].rotation = four[0].bearing;
    four[2].rotation = four[3].rotation = four[2].bearing;
    BrushSavePnt out[2];
    in_between_points(four, 1, out);
    EXPECT_EQ(out[0].bearing, four[1].bearing) << c.what;  // t = 0 is the second packet
    EXPECT_NEAR(out[1].bearing, c.expected, 1) << c.what;
    EXPECT_NEAR(out[1].rotation, c.expected, 1) << c.what;
  }
  // A pressure curve that overshoots 1.0 (and one that undershoots 0) is clamped.
  BrushSavePnt four[4] = {At(0, 0), At(0, 0), At(0, 0), At(0, 0)};
  const int32_t up[4] = {0, kOne, kOne, 0}, down[4] = {kOne, 0, 0, kOne};
  for (int i = 0; i < 4; ++i) {
    four[i].pressure = up[i];
    four[i].wheel = down[i];
  }
  BrushSavePnt out[2];
  in_between_points(four, 1, out);
  EXPECT_EQ(out[1].pressure, kOne);
  EXPECT_EQ(out[1].wheel, 0);
}

}  // namespace
