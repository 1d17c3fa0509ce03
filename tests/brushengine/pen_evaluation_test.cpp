// Choosing the dab for a point out of the built set.

#include <gtest/gtest.h>

#include <vector>

#include "TestHost.h"
#include "brushengine/PenEvaluation.h"
#include "brushengine/core/PointSmoother.h"

namespace {

constexpr int32_t kOne = 0x10000;

// A dab set of the host's step counts, each set remembering its place.
struct DabSet {
  explicit DabSet(TestHost& host) {
    const int n = host.n_rad_steps * host.n_ang_steps * host.n_squeeze_steps;
    pens.resize(n);
    for (int i = 0; i < n; ++i) {
      pens[i].radius = i;
      pens[i].backward[0] = 1000 + i;
      pointers.push_back(&pens[i]);
    }
    host.pen_vector = pointers.data();
    host.nvector = short(n);
  }
  std::vector<aa_pen> pens;
  std::vector<aa_pen*> pointers;
};

TEST(PenEvaluation, PicksTheDabOfThePointsSizeAngleAndTilt) {
  struct Case {
    const char* name;
    int32_t pressure, bearing, tilt;
    int r, a, s;
  } cases[] = {
      {"smallest", 0, 0, 0, 0, 0, 0},
      {"half pressure rounds to the middle radius", kOne / 2, 0, 0, 1, 0, 0},
      {"full pressure", kOne, 0, 0, 2, 0, 0},
      // round(0.25 x 3) = 1; round(0.5 x 3) = 2 (1.5 rounds up).
      {"a quarter turn of bearing", kOne, kOne / 4, 0, 2, 1, 0},
      {"half a turn", kOne, kOne / 2, 0, 2, 2, 0},
      // Hard media: tilt 0.35 squeezes by 0.5, truncated to step 0 of two; 0.7 by 1.0.
      {"tilt below full squeeze", 0, 0, kOne * 35 / 100, 0, 0, 0},
      {"tilt at full squeeze", 0, 0, kOne * 7 / 10, 0, 0, 1},
      // The set is ordered by squeeze, then angle, then radius: (1 x 4 + 1) x 3 + 2 = 17.
      {"every step at once", kOne, kOne / 4, kOne * 7 / 10, 2, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    host.n_rad_steps = 3;
    host.n_ang_steps = 4;
    host.n_squeeze_steps = 2;
    host.bdef.radius_animator = kAnimatorPressure;
    host.bdef.angle_animator = kAnimatorBearing;
    DabSet set(host);
    thePointSmoother.Clear();
    BrushSavePnt point;
    point.pressure = c.pressure;
    point.bearing = c.bearing;
    point.tilt = c.tilt;
    BrushTrackingState bts{&point, 0, 0, 0};
    aa_pen* dab = evaluate_pen(&bts);
    const int want = (c.s * 4 + c.a) * 3 + c.r;
    ASSERT_NE(dab, nullptr);
    EXPECT_EQ(dab, &set.pens[want]);
    EXPECT_EQ(backwards[0], 1000 + want);  // several angles: the dab's own inverse transform
  }
}

TEST(PenEvaluation, LaysNothingWithoutADabSet) {
  TestHost host;
  host.n_rad_steps = 3;
  host.bdef.radius_animator = kAnimatorPressure;
  BrushSavePnt point;
  point.pressure = kOne;
  BrushTrackingState bts{&point, 0, 0, 0};
  // A failed or cancelled build leaves no set.
  host.pen_vector = nullptr;
  host.nvector = 0;
  EXPECT_EQ(evaluate_pen(&bts), nullptr);
  // A set smaller than its steps say is not read past its end.
  aa_pen one;
  aa_pen* pointers[1] = {&one};
  host.pen_vector = pointers;
  host.nvector = 1;
  EXPECT_EQ(evaluate_pen(&bts), nullptr);
  point.pressure = 0;
  EXPECT_EQ(evaluate_pen(&bts), &one);
}

TEST(PenEvaluation, AnAngleThatFollowsTheStrokeWaitsForADirection) {
  TestHost host;
  host.n_ang_steps = 3;
  host.bdef.angle_animator = kAnimatorAngle;
  DabSet set(host);
  BrushSavePnt point;
  BrushTrackingState first{&point, 0, 0, 0};
  EXPECT_EQ(evaluate_pen(&first), nullptr);
  BrushTrackingState moving{&point, 0, kOne, 0};
  EXPECT_NE(evaluate_pen(&moving), nullptr);
  // With one angle the direction does not matter.
  TestHost single;
  single.bdef.angle_animator = kAnimatorAngle;
  DabSet one(single);
  EXPECT_EQ(evaluate_pen(&first), &one.pens[0]);
}

TEST(PenEvaluation, AnImageHoseSizesItsImagesAndLaysNoDab) {
  TestHost host;
  host.bdef.stroke_type = kStrokeImageHose;
  host.bdef.radius = 10;
  host.bdef.min_radius_fraction = 0.5f;
  host.bdef.radius_animator = kAnimatorPressure;
  DabSet set(host);
  pdef_backwards[0] = 777;
  BrushSavePnt point;
  point.pressure = kOne / 2;
  BrushTrackingState bts{&point, 0, 0, 0};
  EXPECT_EQ(evaluate_pen(&bts), nullptr);
  // 10 x (0.5 + 0.5 x 0.5) = 7.5 pixels.
  EXPECT_EQ(host.cur_radius, 7 * kOne + kOne / 2);
  EXPECT_EQ(backwards[0], 777);
  pdef_backwards[0] = kOne;
}

}  // namespace
