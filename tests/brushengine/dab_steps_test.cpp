// The step tables, matrices, phase counts and squeeze fixes of a pen build, against values worked
// out by hand and formulas evaluated here.

#include <gtest/gtest.h>

#include <cmath>

#include "TestHost.h"
#include "brushengine/dabs/DabBuild.h"
#include "brushengine/dabs/DabBuildSteps.h"
#include "raster/math/FixedMath.h"

namespace {

// A round, unsqueezed brush of one step of each kind.
BrushDefinition Round(float radius) {
  BrushDefinition d;
  d.radius = radius;
  d.min_radius_fraction = 1.0f;
  d.radius_log = 1.2f;
  d.thinness = 1.0f;
  d.min_angle = 0.1f;
  d.max_x_squeeze = d.max_y_squeeze = d.min_x_squeeze = d.min_y_squeeze = 1.0f;
  d.squeeze_log = 1.5f;
  d.profile = 6;
  return d;
}

int32_t R16(double v) { return int32_t(std::trunc(v * 65536 + 0.5)); }

TEST(DabSteps, RadiusSteps) {
  struct Case {
    const char* name;
    float radius, fraction, log_base;
    bool grow;
    int n;
    int32_t first;
  } const cases[] = {
      {"fraction 1.0: one step", 10, 1.0f, 1.2f, false, 1, 655360},
      // 0.5 pixel is below one: grow from one pixel over ln 10 in steps of ln 1.2 (12.6 -> 13).
      {"radius 10 at 0.05: from one pixel", 10, 0.05f, 1.2f, true, 14, 65536},
      // From 2 pixels: ln 5 / ln 1.2 = 8.8 -> 9 steps.
      {"radius 10 at 0.2", 10, 0.2f, 1.2f, false, 10, 131072},
      // A radius below a pixel has nothing to grow through.
      {"radius 0.5 at 0.5", 0.5f, 0.5f, 1.2f, true, 1, 65536},
      {"fraction above 1.0", 4, 1.5f, 1.2f, false, 1, 393216},
  };
  for (auto const& c : cases) {
    BrushDefinition d = Round(c.radius);
    d.min_radius_fraction = c.fraction;
    d.radius_log = c.log_base;
    DabSteps s;
    ASSERT_TRUE(compute_dab_steps(d, s)) << c.name;
    EXPECT_EQ(s.grow_from_one, c.grow) << c.name;
    EXPECT_EQ(s.n_rad, c.n) << c.name;
    EXPECT_EQ(s.first_radius, c.first) << c.name;
  }

  // The radius from one pixel reaches the definition's 10 pixels at the last step.
  BrushDefinition d = Round(10);
  d.min_radius_fraction = 0.05f;
  DabSteps s;
  ASSERT_TRUE(compute_dab_steps(d, s));
  int32_t span = R16(std::log(10.0)), per_step = int32_t(std::trunc(span / 13.0));
  EXPECT_EQ(s.radius_factor, R16(std::exp(per_step / 65536.0)));
  int32_t r = s.first_radius;
  for (int i = 1; i < s.n_rad; ++i) r = int32_t(int64_t(r) * s.radius_factor / 65536);
  EXPECT_NEAR(r, 655360, 655360 / 1000);
}

TEST(DabSteps, AngleSteps) {
  struct Case {
    const char* name;
    float delta, min_angle;
    int n;
    int32_t increment;
  } const cases[] = {
      {"no delta: one step", 0, 0.1f, 1, 0},
      // pi/2 over 0.1 rad: 15.7 -> 16 steps.
      {"quarter turn by 0.1", float(M_PI / 2), 0.1f, 17, 102944 / 16},
      // 0.01 rad is raised to 2288/65536: 102944 / 2288 = 44.99 -> 45 steps of 2287.
      {"min-angle 0.01 raised to 2288", float(M_PI / 2), 0.01f, 46, 2287},
      {"min-angle at 2287 raised alike", float(M_PI / 2), 2287 / 65536.0f, 46, 2287},
      // Less than half a minimum step: one angle, nothing to divide by.
      {"delta below half a step", 0.01f, 0.1f, 1, 0},
      {"negative delta", -1.0f, 0.1f, 1, 0},
  };
  for (auto const& c : cases) {
    BrushDefinition d = Round(8);
    d.base_angle = 0.25f;
    d.delta_angle = c.delta;
    d.min_angle = c.min_angle;
    DabSteps s;
    ASSERT_TRUE(compute_dab_steps(d, s)) << c.name;
    EXPECT_EQ(s.n_ang, c.n) << c.name;
    EXPECT_EQ(s.angle_increment, c.increment) << c.name;
    EXPECT_EQ(s.first_angle, 16384) << c.name;
  }
}

TEST(DabSteps, SqueezeSteps) {
  struct Case {
    const char* name;
    float max_x, max_y, min_x, min_y, log_base;
    bool squeezed;
    int n;
    int32_t dx, dy;
  } const cases[] = {
      {"both maxima 1.0: not squeezed", 1, 1, 0.2f, 0.2f, 1.5f, false, 1, 0, 0},
      // ln 2 / ln 1.5 = 1.71 -> 2 steps; (0.25 - 1) / 2 and (0.25 - 0.5) / 2, rounded up by a half.
      {"down to a quarter", 1, 0.5f, 0.25f, 0.25f, 1.5f, true, 3, -24575, -8191},
      // A maximum above 1.0 spans a negative log: raised to one step.
      {"maxima above 1.0", 2, 1, 1, 1, 1.5f, true, 2, -65535, 0},
      // A log base of 1.0 or less gives one step instead of a division by zero.
      {"log base 1.0", 0.5f, 0.5f, 0.25f, 0.25f, 1.0f, true, 2, -16383, -16383},
      {"log base 0.5", 0.5f, 0.5f, 0.25f, 0.25f, 0.5f, true, 2, -16383, -16383},
  };
  for (auto const& c : cases) {
    BrushDefinition d = Round(8);
    d.max_x_squeeze = c.max_x;
    d.max_y_squeeze = c.max_y;
    d.min_x_squeeze = c.min_x;
    d.min_y_squeeze = c.min_y;
    d.squeeze_log = c.log_base;
    DabSteps s;
    ASSERT_TRUE(compute_dab_steps(d, s)) << c.name;
    EXPECT_EQ(s.squeezed, c.squeezed) << c.name;
    EXPECT_EQ(s.n_squeeze, c.n) << c.name;
    EXPECT_EQ(s.x_squeeze_increment, c.dx) << c.name;
    EXPECT_EQ(s.y_squeeze_increment, c.dy) << c.name;
    if (c.squeezed) {
      EXPECT_EQ(s.first_x_squeeze, R16(c.max_x)) << c.name;
      EXPECT_EQ(s.first_y_squeeze, R16(c.max_y)) << c.name;
    }
  }
}

// Log bases at or below 1.0, counts beyond 16 bits and unset records: no division by zero, no
// wrapped count; what cannot be built is refused.
TEST(DabSteps, CountsThatCannotBeHeldAreRefused) {
  struct Case {
    const char* name;
    void (*edit)(BrushDefinition&);
    bool builds;
    int nvector;
  } const cases[] = {
      {"radius log 1.0: one step",
       [](BrushDefinition& d) { d.min_radius_fraction = 0.1f, d.radius_log = 1.0f; }, true, 1},
      {"radius log 0.5: one step",
       [](BrushDefinition& d) { d.min_radius_fraction = 0.1f, d.radius_log = 0.5f; }, true, 1},
      {"radius log within rounding of 1.0",
       [](BrushDefinition& d) { d.min_radius_fraction = 0.1f, d.radius_log = 1.000001f; }, true, 1},
      // ln 1.00002 rounds to 1/65536: ln 10 / that is ~150000 steps.
      {"radius steps beyond 16 bits",
       [](BrushDefinition& d) { d.min_radius_fraction = 0.1f, d.radius_log = 1.00002f; }, false, 0},
      {"squeeze steps beyond 16 bits",
       [](BrushDefinition& d) {
         d.max_x_squeeze = 0.5f, d.min_x_squeeze = d.min_y_squeeze = 0.1f, d.squeeze_log = 1.00002f;
       },
       false, 0},
      {"angle steps beyond 16 bits", [](BrushDefinition& d) { d.delta_angle = 2000.0f, d.min_angle = 0.01f; },
       false, 0},
      // 200 x 200 sets do not fit a 16-bit nvector.
      {"nvector beyond 16 bits",
       [](BrushDefinition& d) {
         d.min_radius_fraction = 0.1f, d.radius_log = 1.0116f;  // 199.6 -> 200 steps
         d.delta_angle = 200 * 0.1f;
       },
       false, 0},
      {"radius 0", [](BrushDefinition& d) { d.radius = 0; }, false, 0},
      {"radius too small to hold", [](BrushDefinition& d) { d.radius = 1e-7f; }, false, 0},
      {"thinness 0", [](BrushDefinition& d) { d.thinness = 0; }, false, 0},
      {"a maximum squeeze of 0", [](BrushDefinition& d) { d.max_x_squeeze = 0; }, false, 0},
  };
  for (auto const& c : cases) {
    BrushDefinition d = Round(10);
    c.edit(d);
    DabSteps s;
    EXPECT_EQ(compute_dab_steps(d, s), c.builds) << c.name;
    if (c.builds) {
      EXPECT_EQ(s.nvector, c.nvector) << c.name;
    }
  }
}

TEST(DabSteps, PhaseCounts) {
  struct Case {
    const char* name;
    int32_t dab_type;
    bool squeezed;
    int32_t r, xs, ys;
    int phases;
  } const cases[] = {
      {"1.9 pixels", 0, false, R16(1.9), 65536, 65536, 8},
      {"just under 2", 0, false, 131071, 65536, 65536, 8},
      {"2 pixels", 0, false, 131072, 65536, 65536, 4},
      {"9.9 pixels", 0, false, R16(9.9), 65536, 65536, 4},
      {"10 pixels", 0, false, 655360, 65536, 65536, 2},
      {"29.9 pixels", 0, false, R16(29.9), 65536, 65536, 2},
      {"30 pixels", 0, false, 1966080, 65536, 65536, 1},
      {"bristles: always 4", 2, false, 1966080 * 4, 65536, 65536, 4},
      // Squeezed: the wider axis decides, and never 8.
      {"squeezed under 2", 0, true, R16(3.9), 32768, 16384, 4},
      {"squeezed under 10", 0, true, R16(19.9), 32768, 16384, 2},
      {"squeezed 10 and over", 0, true, R16(20), 32768, 16384, 1},
  };
  for (auto const& c : cases)
    EXPECT_EQ(dab_phase_count(c.dab_type, c.squeezed, c.r, c.xs, c.ys), c.phases) << c.name;
}

// Forward maps pixels into the unit disc, backward maps it back: their product is the identity
// (to the fixed-point rounding), with and without squeeze.
TEST(DabSteps, MatricesAreInverse) {
  struct Case {
    const char* name;
    bool squeezed;
    float thinness;
    int32_t xs, ys;
  } const cases[] = {
      {"round", false, 1.0f, 65536, 65536},
      {"thin", false, 0.25f, 65536, 65536},
      {"squeezed", true, 1.0f, 65536, 16384},
      {"squeezed both", true, 0.1f, 40000, 20000},  // thinness does not enter
  };
  for (auto const& c : cases) {
    BrushDefinition d = Round(8);
    d.thinness = c.thinness;
    DabSteps s;
    ASSERT_TRUE(compute_dab_steps(d, s));
    s.squeezed = c.squeezed;
    for (int32_t angle : {0, 34315, -70000, 205887}) {
      int32_t f[4], b[4];
      compute_dab_matrices(s, angle, c.xs, c.ys, f, b);
      double prod[4] = {
          (double(b[0]) * f[0] + double(b[1]) * f[2]) / 65536 / 65536,
          (double(b[0]) * f[1] + double(b[1]) * f[3]) / 65536 / 65536,
          (double(b[2]) * f[0] + double(b[3]) * f[2]) / 65536 / 65536,
          (double(b[2]) * f[1] + double(b[3]) * f[3]) / 65536 / 65536,
      };
      EXPECT_NEAR(prod[0], 1, 1e-3) << c.name << " " << angle;
      EXPECT_NEAR(prod[1], 0, 1e-3) << c.name << " " << angle;
      EXPECT_NEAR(prod[2], 0, 1e-3) << c.name << " " << angle;
      EXPECT_NEAR(prod[3], 1, 1e-3) << c.name << " " << angle;
    }
  }
  // At angle 0 the thinness stretches the v axis only.
  BrushDefinition d = Round(8);
  d.thinness = 0.5f;
  DabSteps s;
  ASSERT_TRUE(compute_dab_steps(d, s));
  int32_t f[4], b[4];
  compute_dab_matrices(s, 0, 65536, 65536, f, b);
  EXPECT_EQ(f[0], 65536);
  EXPECT_EQ(f[1], 0);
  EXPECT_EQ(f[2], 0);
  EXPECT_EQ(f[3], 131072);
  EXPECT_EQ(b[3], 32768);
}

TEST(DabSteps, SqueezeForSmallRadius) {
  struct Case {
    const char* name;
    int32_t xs, ys, r;
    int32_t want_xs, want_ys;
  } const cases[] = {
      // 2 pixels x 0.1 is a fifth of a pixel: widened to 1/2, the other axis keeps the ratio.
      {"x narrow, ratio kept", 6553, 9830, 131072, 32768, 49154},
      // The ratio would make y five times 1.0: capped.
      {"other axis capped", 6553, 65536, 131072, 32768, 65536},
      {"y the smaller", 65536, 6553, 131072, 65536, 32768},
      // Equal: y is the one widened, x follows at the same ratio.
      {"equal", 16384, 16384, 131072, 32768, 32768},
      {"wide enough: unchanged", 40000, 65536, 131072, 40000, 65536},
      {"exactly one pixel wide: unchanged", 32768, 65536, 131072, 32768, 65536},
      // An axis of no width: the ratio is unbounded, the other axis caps.
      {"zero axis", 0, 30000, 131072, 32768, 65536},
  };
  for (auto const& c : cases) {
    int32_t xs = c.xs, ys = c.ys;
    fix_squeeze_for_small_radius(xs, ys, c.r);
    EXPECT_EQ(xs, c.want_xs) << c.name;
    EXPECT_EQ(ys, c.want_ys) << c.name;
  }
}

TEST(DabSteps, PencilSqueezeFollowsTheLogit) {
  TestHost host;
  host.bdef.max_x_squeeze = 1.0f;
  host.bdef.min_x_squeeze = 0.2f;
  auto logistic = [](double t) { return 1 / (1 + std::exp(-t)); };
  auto logit = [](double p) { return std::log(p / (1 - p)); };
  for (double q : {1.0, 0.9, 0.6, 0.35, 0.2}) {
    // Where q lies between the limits, placed between logistic(-1) and logistic(2).
    double along = (q - 1.0) / (0.2 - 1.0);
    double p = logistic(-1) + along * (logistic(2) - logistic(-1));
    double want = 1.0 + (logit(p) + 1) / 3 * (0.2 - 1.0);
    int32_t x, y;
    map_squeeze_for_pencil(R16(q), R16(q), x, y);
    EXPECT_NEAR(x, want * 65536, 2) << q;
    EXPECT_EQ(x, y) << q;  // both axes use the x limits
  }
  int32_t x, y;
  map_squeeze_for_pencil(65536, 13107, x, y);
  EXPECT_EQ(x, 65536);  // the limits stay fixed
  EXPECT_NEAR(y, 13107, 1);
  // Equal limits: nothing to bend, the factor stays.
  host.bdef.min_x_squeeze = 1.0f;
  map_squeeze_for_pencil(40000, 30000, x, y);
  EXPECT_EQ(x, 40000);
  EXPECT_EQ(y, 30000);
}

TEST(DabSteps, MapBetweenIntervals) {
  EXPECT_DOUBLE_EQ(map_between_intervals(0, 0, 1, 10, 20), 10);
  EXPECT_DOUBLE_EQ(map_between_intervals(1, 0, 1, 10, 20), 20);
  EXPECT_DOUBLE_EQ(map_between_intervals(0.25, 0, 1, 10, 20), 12.5);
  EXPECT_DOUBLE_EQ(map_between_intervals(1, 1, 0.2, -1, 2), -1);  // reversed source interval
  EXPECT_DOUBLE_EQ(map_between_intervals(0.2, 1, 0.2, -1, 2), 2);
}

}  // namespace
