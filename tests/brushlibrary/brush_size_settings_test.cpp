// Size on its logarithmic scale, opacity and grain of the main and the substitute brush, colour
// variability and its slider titles, and the control globals taken from a variant.

#include "BrushSettingsHarness.h"

#include <algorithm>
#include <cmath>

#include "raster/math/FixedMath.h"

namespace brush_settings_test {
namespace {

long fixed(double x) { return long(x * 65536 + 0.5); }

TEST_F(BrushSettingsTest, GlobalsFollowTheVariantsSizeAndFields) {
  struct Case {
    float radius, fraction;
    long mean, variance;
  };
  const Case cases[] = {
      {20, 0.25f, 150902, 45426},
      {20, 0, fixed(std::log(20.0) / 2), fixed(std::log(20.0) / 2)},  // the smallest dab is one pixel
  };
  for (const Case& c : cases) {
    bdef.radius = c.radius;
    bdef.min_radius_fraction = c.fraction;
    bdef.thinness = 0.5f;
    bdef.njitter = 4;
    bdef.opacity = 0.75f;
    update_brush_globals();
    EXPECT_EQ(mean_radius_log, c.mean);
    EXPECT_EQ(radius_variance, c.variance);
    EXPECT_EQ(pdw_max_radius_log, fixed(std::log(20.0))) << "the size slider shows the variant's size";
    EXPECT_EQ(global_min_radius_fraction, fixed(c.fraction));
    EXPECT_EQ(global_thinness, 0x8000);
    EXPECT_EQ(global_njitter, 4 << 16);
    EXPECT_EQ(global_opacity, 0xC000);
  }
  // Damping follows the variant only when the variant keeps it.
  global_damping = 123;
  bdef.damping = 0.5f;
  update_brush_globals();
  EXPECT_EQ(global_damping, 123);
  bdef.dab_flags = 0x20;
  update_brush_globals();
  EXPECT_EQ(global_damping, 0x8000);
  // An unset record leaves the size as it was rather than taking a logarithm of nothing.
  bdef.radius = 0;
  update_brush_globals();
  EXPECT_EQ(mean_radius_log, cases[1].mean);
  EXPECT_EQ(pdw_max_radius_log, fixed(std::log(20.0)));
}

TEST_F(BrushSettingsTest, SizeSettersKeepTheLargestRadiusInStep) {
  mean_radius_log = fixed(std::log(8.0));
  set_radius_variance(0);
  EXPECT_FLOAT_EQ(bdef.min_radius_fraction, 1.0f);
  EXPECT_NEAR(bdef.radius, FixExp(Fixed16(mean_radius_log)) / 65536.0, 1e-4);
  EXPECT_EQ(pdw_max_radius_log, mean_radius_log);

  set_min_radius_fraction(0x4000);  // a quarter: half of ln 4
  EXPECT_EQ(radius_variance, -FixLog(0x4000) / 2);
  EXPECT_FLOAT_EQ(bdef.min_radius_fraction, 0.25f);

  set_radius(fixed(std::log(10.0)));
  EXPECT_EQ(pdw_max_radius_log, fixed(std::log(10.0)) + radius_variance);
  EXPECT_NEAR(bdef.radius, 20.0, 0.01);
  EXPECT_NEAR(bdef.min_radius_fraction, 0.25, 1e-4);
}

TEST_F(BrushSettingsTest, TheRadiusFollowsItsTwoDecimalText) {
  pdw_max_radius_log = fixed(std::log(10.004));
  EXPECT_NEAR(GetRadiusValue(), 10.0, 0.0005);
  change_radius(false);
  EXPECT_NEAR(bdef.radius, 10.0, 0.0005);
  // A logarithm whose radius prints as nothing keeps the logarithm.
  pdw_max_radius_log = -20 << 16;
  EXPECT_EQ(GetRadiusValue(), FixExp(-20 << 16) / 65536.0);
}

TEST_F(BrushSettingsTest, SizeTokensPlayBackAndRecordTheirOwnValues) {
  // 105: the largest radius; what is recorded is the radius set.
  ASSERT_TRUE(run(long_token(105, 12 << 16), kHandlerPlayBack));
  EXPECT_FLOAT_EQ(bdef.radius, float(GetRadiusValue()));
  EXPECT_EQ(recorded(), long_token(105, std::int32_t(fixed(bdef.radius))));
  // A script's size of nothing is the slider's least, one pixel, not a division by zero later.
  ASSERT_TRUE(run(long_token(105, 0), kHandlerPlayBack));
  EXPECT_FLOAT_EQ(bdef.radius, 1.0f);
  // 25 at half scale: half the mean radius.
  radius_variance = 0;
  playback_state state;
  state.map_coordinates = true;
  state.scale_x = 0x8000;
  ASSERT_TRUE(run(long_token(25, std::int32_t(fixed(std::log(40.0)))), kHandlerPlayBack, &state));
  EXPECT_NEAR(bdef.radius, 20.0, 0.05);
  // 26, 106 and 27 record what they were given.
  for (short p : {26, 106, 27}) {
    const Bytes before = recorded();
    ASSERT_TRUE(run(long_token(p, 0x14000), kHandlerPlayBack));
    const Bytes after = recorded();
    EXPECT_EQ(Bytes(after.begin() + std::ptrdiff_t(before.size()), after.end()), long_token(p, 0x14000)) << p;
  }
  EXPECT_FLOAT_EQ(bdef.radius_log, 1.25f);
}

TEST_F(BrushSettingsTest, OpacityAndGrainGoToTheSubstituteOnlyWhenThereIsOne) {
  set_brush_grain(0x8000, false);
  EXPECT_FLOAT_EQ(bdef.grain, 0.5f);
  notices().clear();
  set_brush_grain(0x4000, true);  // no substitute: nothing changes, the control is told anyway
  EXPECT_FLOAT_EQ(bdef.grain, 0.5f);
  EXPECT_EQ(global_grain, 0x8000);
  EXPECT_EQ(notices(), std::vector<std::string>{"fixed 49 32768"});

  static BrushDefinition substitute;
  substitute = BrushDefinition{};
  brush_library_hooks().substitution = [] { return &substitute; };
  set_brush_grain(0x4000, true);
  EXPECT_FLOAT_EQ(substitute.grain, 0.25f);
  EXPECT_FLOAT_EQ(bdef.grain, 0.5f);
  set_brush_opacity(0xC000, true);
  EXPECT_FLOAT_EQ(substitute.opacity, 0.75f);
  EXPECT_DOUBLE_EQ(get_brush_opacity(true), 0.75);
  EXPECT_DOUBLE_EQ(get_brush_opacity(false), double(global_opacity) / 65536);
  // Stuffers bind to the substitute's values while its controls are built.
  subst_controls_on = true;
  slider s;
  grain_stuffer(&s);
  EXPECT_EQ(s.value, &subst_grain);
  subst_controls_on = false;
  grain_stuffer(&s);
  EXPECT_EQ(s.value, &global_grain);
}

TEST_F(BrushSettingsTest, ReleasingOpacityRecordsAndTellsTheBrushState) {
  static std::int32_t told;
  told = -1;
  variant_switch_hooks().set_brush_state_opacity = [](std::int32_t v) { told = v; };
  global_opacity = 0x6000;
  opacity_respond_proc();
  EXPECT_FLOAT_EQ(bdef.opacity, 0.375f);
  EXPECT_EQ(told, 0x6000);
  EXPECT_EQ(recorded(), long_token(2, 0x6000));
  EXPECT_EQ(print(long_token(1, 0x8000)), "penetration_slider 50 percent\n");
}

TEST_F(BrushSettingsTest, ColourVariabilityTitlesFollowTheType) {
  struct Case {
    short type;
    std::vector<std::string> titles;  // of 149, 150, 151; none when disabled
  };
  const Case cases[] = {
      {0,
       {"title 149 400:126", "tip 149 13:5 24:21", "title 150 400:127", "tip 150 2:79 24:21",
        "title 151 400:128", "tip 151 2:80 24:21"}},
      {1,
       {"title 149 400:129", "tip 149 24:313 24:21", "title 150 400:130", "tip 150 24:314 24:21",
        "title 151 400:131", "tip 151 24:315 24:21"}},
      {2, {}},
  };
  for (const Case& c : cases) {
    notices().clear();
    set_color_variability_type(c.type);
    std::vector<std::string> titles;
    int disabled = 0;
    for (const std::string& n : notices()) {
      if (n.rfind("title", 0) == 0 || n.rfind("tip", 0) == 0) titles.push_back(n);
      if (n.rfind("disable 1", 0) == 0) ++disabled;
    }
    EXPECT_EQ(titles, c.titles) << c.type;
    EXPECT_EQ(disabled, c.titles.empty() ? 3 : 0) << c.type;
    EXPECT_EQ(bdef.color_variability_type, c.type);
  }
  // An image hose has no variability, whatever the type.
  bdef.stroke_type = kStrokeImageHose;
  notices().clear();
  set_color_variability_type(0);
  EXPECT_EQ(std::count(notices().begin(), notices().end(), "disable 149"), 1);
}

TEST_F(BrushSettingsTest, AHueDragRecordsAtEveryChange) {
  global_h_jitter = 0x1000;
  cvar_h_respond();
  global_h_jitter = 0x2000;
  cvar_h_respond();
  Bytes expected = long_token(35, 0x1000);
  const Bytes second = long_token(35, 0x2000);
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(recorded(), expected);
  EXPECT_FLOAT_EQ(bdef.h_jitter, 0x2000 / 65536.0f);
}

}  // namespace
}  // namespace brush_settings_test
