// Expressions: every animator, the angle treatments, inversion and the velocity's easing.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "TestHost.h"
#include "brushengine/Animation.h"
#include "brushengine/core/PointSmoother.h"
#include "raster/RandomStreams.h"

namespace {

// Checks the 16.16 fraction that an expression yields for a dab, where 0x10000 is 1.0, along with
// the tilt curves and the point smoother. Most expression tests go through Fraction, which wraps a
// point and a direction in a tracking state and calls get_animation_fraction under a TestHost.
// Velocity and random also depend on state that lives outside the host, last_velocity and the
// generator's seed, so their tests set it first and the order of their calls matters.
constexpr int32_t kOne = 0x10000;

// The tracking state takes a pointer to a point that can be written, hence the copy. Velocity is
// fixed at 0 here, so the velocity test builds its own state. The setting's direction_angle comes
// last here but third in the engine's call.
int32_t Fraction(BrushAnimators animator, bool invert, const BrushSavePnt& point, int32_t dir_x = 0,
                 int32_t dir_y = 0, BrushAngleTreatment treatment = kAngleAlignment,
                 BrushController controller = kControllerOpacity, float direction_angle = 0) {
  BrushSavePnt p = point;
  BrushTrackingState bts{&p, 0, dir_x, dir_y};
  return get_animation_fraction(animator, invert, direction_angle, treatment, &bts, controller);
}

// Inversion is 1.0 less the value: a pressure of 16384 gives 49152. An animator with nothing to
// read gives 1.0, and so 0 when inverted; the clone case is one of these because the host starts
// with a null clone_source.
TEST(Expressions, PointValuesAndTheirInversion) {
  TestHost host;
  BrushSavePnt point;
  point.pressure = kOne / 4;
  point.wheel = kOne / 8;
  point.tilt = 3 * kOne / 4;
  struct Case {
    const char* name;
    BrushAnimators animator;
    int32_t plain, inverted;
  } cases[] = {
      {"none", kAnimatorNone, kOne, 0},
      {"unset", kAnimatorUnset, kOne, 0},
      {"sequential", kAnimatorSequential, kOne, 0},
      {"a value past the list", BrushAnimators(42), kOne, 0},
      {"pressure", kAnimatorPressure, kOne / 4, 3 * kOne / 4},
      {"wheel", kAnimatorWheel, kOne / 8, 7 * kOne / 8},
      {"tilt", kAnimatorTilt, 3 * kOne / 4, kOne / 4},
      {"clone without a source", kAnimatorClone, kOne, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Fraction(c.animator, false, point), c.plain) << c.name;
    EXPECT_EQ(Fraction(c.animator, true, point), c.inverted) << c.name << " inverted";
  }
}

// A pressure of -0.5 counts as 0 and inverts to 1.0; without the clamp it would invert to 1.5,
// outside the range.
TEST(Expressions, ValuesOutsideTheRangeAreClampedBeforeInversion) {
  TestHost host;
  struct Case {
    int32_t pressure, plain, inverted;
  } cases[] = {{-kOne / 2, 0, kOne}, {0, 0, kOne}, {kOne, kOne, 0}, {3 * kOne / 2, kOne, 0}};
  for (const Case& c : cases) {
    BrushSavePnt point;
    point.pressure = c.pressure;
    EXPECT_EQ(Fraction(kAnimatorPressure, false, point), c.plain) << c.pressure;
    EXPECT_EQ(Fraction(kAnimatorPressure, true, point), c.inverted) << c.pressure;
  }
}

// The fraction is the squared cosine of the angle between the stroke and the setting, so a stroke
// against the setting scores 1.0 just as one along it does. The tolerance of 2 leaves room for
// fixed-point rounding.
TEST(Expressions, AngleAlongAndAcrossTheSettingsDirection) {
  TestHost host;
  BrushSavePnt point;
  // Its square, 2147488281, is just past the int32_t maximum of 2147483647, which is why the half
  // way case multiplies in int64_t.
  const int32_t diagonal = int32_t(std::lround(65536 / std::numbers::sqrt2));  // 46341
  struct Case {
    const char* name;
    float direction_angle;
    int32_t dir_x, dir_y;
    int32_t want;
  } cases[] = {
      {"along", 0, kOne, 0, kOne},
      {"against", 0, -kOne, 0, kOne},
      {"across", 0, 0, kOne, 0},
      {"along a vertical setting", float(std::numbers::pi / 2), 0, kOne, kOne},
      // cos 45 deg squared: 46341 x 46341 / 65536 = 32768.
      {"half way", 0, diagonal, diagonal, int32_t(int64_t(diagonal) * diagonal / kOne)},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Fraction(kAnimatorAngle, false, point, c.dir_x, c.dir_y, kAngleAlignment, kControllerOpacity,
                         c.direction_angle),
                c.want, 2)
        << c.name;
}

// South is a positive dir_y. It lies a quarter turn from east, giving 1.0 - 0.25 = 0.75, or 1.0 -
// 0.5 when half a turn is the whole range. North counts as minus a quarter, so its result passes
// 1.0 and folds. East gives exactly 1.0, which must stay and not fold to 0.
TEST(Expressions, AngleAsAShareOfATurn) {
  TestHost host;
  BrushSavePnt point;
  struct Case {
    const char* name;
    int32_t dir_x, dir_y;
    BrushAngleTreatment treatment;
    int32_t want;  // 1.0 - (direction / turn), folded into 0..1.0
  } cases[] = {
      {"east, full turn", kOne, 0, kAngleFullTurn, kOne},
      {"south, full turn", 0, kOne, kAngleFullTurn, kOne - kOne / 4},
      {"north, full turn", 0, -kOne, kAngleFullTurn, kOne / 4},  // 1.25 folds to 0.25
      {"south, half turn", 0, kOne, kAngleHalfTurn, kOne / 2},
      {"north, half turn", 0, -kOne, kAngleHalfTurn, kOne / 2},  // 1.5 folds to 0.5
      {"view relative counts a full turn", 0, kOne, kAngleViewRelative, kOne - kOne / 4},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Fraction(kAnimatorAngle, false, point, c.dir_x, c.dir_y, c.treatment), c.want, 1) << c.name;
}

// Unlike the angle, these are not taken from 1.0. As half turns the bearing of 1.25 is 2.5, whose
// fraction is 0.5. For the size controller the quarter goes through the sine: 1 - 0.7071 = 0.2929,
// or 19195.
TEST(Expressions, BearingAndRotationAreTurns) {
  TestHost host;
  BrushSavePnt point;
  point.bearing = kOne + kOne / 4;  // 1.25 turns: the fraction keeps the quarter
  point.rotation = kOne / 8;
  EXPECT_EQ(Fraction(kAnimatorBearing, false, point, 0, 0, kAngleFullTurn), kOne / 4);
  EXPECT_EQ(Fraction(kAnimatorBearing, false, point, 0, 0, kAngleHalfTurn), kOne / 2);
  EXPECT_EQ(Fraction(kAnimatorRotation, false, point, 0, 0, kAngleFullTurn), kOne / 8);
  EXPECT_EQ(Fraction(kAnimatorRotation, true, point, 0, 0, kAngleFullTurn), kOne - kOne / 8);
  // The size follows 1 + sin(-pi v).
  const int32_t size = int32_t(std::lround((1 + std::sin(-std::numbers::pi / 4)) * 65536));
  EXPECT_EQ(Fraction(kAnimatorBearing, false, point, 0, 0, kAngleFullTurn, kControllerSize), size);
}

// Replaying the seed shows that an expression draws exactly one number, inverted or not: an extra
// draw by the first would shift the second.
TEST(Expressions, RandomDrawsTheSharedGenerator) {
  TestHost host;
  BrushSavePnt point;
  FixRand();  // the generator seeds itself from the clock on its first use
  const int32_t saved = rnd_seed();
  rnd_seed() = 4242;
  const int32_t first = Fraction(kAnimatorRandom, false, point);
  const int32_t second = Fraction(kAnimatorRandom, true, point);
  rnd_seed() = 4242;
  EXPECT_EQ(first, FixRand());
  EXPECT_EQ(second, kOne - FixRand());
  rnd_seed() = saved;
}

// Each call moves last_velocity towards 1.0 - velocity / vscale and returns it, so a step's
// expected value depends on the steps before it and the rows cannot be reordered.
TEST(Expressions, VelocityEasesByAtMost1024PerDab) {
  TestHost host;
  host.vscale = 4 * kOne;
  host.vpower = kOne;
  animation_start();
  EXPECT_EQ(last_velocity, kOne);
  BrushSavePnt point;
  struct Step {
    int32_t velocity;  // 16.16 pixels
    int32_t want;
  } steps[] = {
      {4 * kOne, kOne - 1024},                     // full speed: the target 0 is approached by 1024
      {8 * kOne, kOne - 2048},                     // faster still counts as full speed
      {4 * kOne, kOne - 3072},  {0, kOne - 2048},  // a sudden stop: back up by 1024 only
      {0, kOne - 1024},         {0, kOne},        {0, kOne},
      {2 * kOne, kOne - 1024},   // half speed: target 0.5, still 1024 a dab
      {kOne / 16, kOne - 1024},  // speed 1/64: its target, 1.0 - 1/64, is where the fraction stands
  };
  for (const Step& s : steps) {
    BrushTrackingState bts{&point, s.velocity, 0, 0};
    EXPECT_EQ(get_animation_fraction(kAnimatorVelocity, false, 0, kAngleAlignment, &bts, kControllerOpacity),
              s.want)
        << s.velocity;
  }
  // The last step left the value at 64512, so this check shows a real reset, which the one at the
  // start could not if the value was already 1.0.
  animation_start();
  EXPECT_EQ(last_velocity, kOne);
}

TEST(Expressions, CloneReadsTheSourcesLuminanceUnderTheMappedPoint) {
  TestHost host;
  picture source;
  host.clone_source = &source;
  host.clone_max = 1;
  host.clone_delta_h = 10;
  host.clone_delta_v = -5;
  host.cur_radius = 3 * kOne;
  // Static because a lambda that becomes a plain function pointer cannot capture locals.
  static short read_x, read_y;
  static int32_t read_radius;
  host.functions.load_averaged_pixel = [](picture*, short x, short y, long radius) -> uint32_t {
    read_x = x, read_y = y, read_radius = radius;
    return 0x00FF8000;
  };
  host.Install();
  BrushSavePnt point;
  point.x = 100 * kOne + kOne / 2;
  point.y = 50 * kOne + kOne / 4;
  // L = (30 x 255 + 59 x 128 + 11 x 0 + 50) / 100 = 152, as 16.16: 152 x 257.
  EXPECT_EQ(Fraction(kAnimatorClone, false, point), 152 * 257);
  EXPECT_EQ(Fraction(kAnimatorClone, true, point), kOne - 152 * 257);
  // The offset is added and the fraction dropped: 100.5 + 10 gives 110 and 50.25 - 5 gives 45. The
  // radius goes through unchanged in 16.16.
  EXPECT_EQ(read_x, 110);
  EXPECT_EQ(read_y, 45);
  EXPECT_EQ(read_radius, 3 * kOne);
}

// The hard media values lie on 2 x tilt - 0.2, held to 0..1: 0.35 gives 0.5, while 0.9 would give
// 1.6 and stops at 1.
TEST(TiltMaps, HardMediaAndPencil) {
  struct Case {
    double tilt, hard;
  } cases[] = {{0, 0}, {0.05, 0}, {0.35, 0.5}, {0.5, 0.8}, {0.6, 1.0}, {0.9, 1.0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(MapTiltToHardMediaBehavior(c.tilt), c.hard, 1e-12) << c.tilt;
    // The pencil's logistic curve: 1 / (1 + e^-(40/3 t - 6)).
    EXPECT_NEAR(MapTiltToPencilBehavior(c.tilt), 1 / (1 + std::exp(-(40.0 / 3 * c.tilt - 6))), 1e-12)
        << c.tilt;
  }
  // A plain number beside the formula above: the exponent is 4.667 - 6 = -1.333, and 1 / (1 +
  // 3.794) is about 0.209.
  EXPECT_NEAR(MapTiltToPencilBehavior(0.35), 0.21, 0.005);
}

TEST(PointSmoother, PassesTheFirst25ThenAveragesTheLast25) {
  PointSmoother smoother;
  for (int i = 1; i <= 25; ++i) EXPECT_EQ(smoother.GetSmoothPointParam(i), i);
  EXPECT_DOUBLE_EQ(smoother.GetSmoothPointParam(26), 14.0);  // mean of 2..26
  // The window keeps the raw inputs. Had it kept the returned 14 in place of 26, the mean would be
  // 388 / 25 = 15.52.
  EXPECT_DOUBLE_EQ(smoother.GetSmoothPointParam(52), 16.0);  // 3..26 and 52: (348 + 52) / 25
  // Clear empties the window, so 7 passes unchanged; with the old values still there it would
  // return 404 / 25 = 16.16.
  smoother.Clear();
  EXPECT_EQ(smoother.GetSmoothPointParam(7), 7);
}

}  // namespace
