// The water and well controls: the wetness member end to end, the post-diffusion count's rounding,
// the taper's log scale and its off position, the wind dial's angle and text, and the well boxes.

#include "BrushSettingsHarness.h"
#include "brushlibrary/settings/SliderReadouts.h"

#include <algorithm>
#include <cmath>

namespace brush_settings_test {
namespace {

// Drives the water and well controls through the setter and respond procedures behind their
// sliders, and through script tokens. A setter turns a 16.16 fixed-point value into a field of
// bdef, and a respond procedure records a token from the slider's global, so the two steps are
// checked separately. procedures_of finds a slider by parameter number and returns null for an
// unknown one. Its result lives in one static object that the next successful lookup overwrites,
// so a caller can use only the latest.
const BrushSliderProcedures* procedures_of(short parameter) {
  static BrushSliderProcedures found;
  const auto members = brush_slider_members();
  for (std::size_t i = 0; i < members.size(); ++i)
    if (members[i].parameter == parameter) return &(found = brush_slider_procedures(i));
  return nullptr;
}

TEST_F(BrushSettingsTest, WetnessIsStoredThenRecordedWhenLetGo) {
  const BrushSliderProcedures* wetness = procedures_of(142);
  ASSERT_NE(wetness, nullptr);
  // 0x260000 is 38 times 65536, hence 38.0 in the field, while the global keeps the raw value.
  wetness->setter(0x260000);
  EXPECT_FLOAT_EQ(bdef.wetness, 38.0f);
  EXPECT_EQ(global_wetness, 0x260000);
  EXPECT_TRUE(recorded().empty());
  wetness->respond();
  EXPECT_EQ(recorded(), long_token(142, 0x260000));
}

TEST_F(BrushSettingsTest, TheWellSlidersRespondWithoutWritingTheField) {
  const BrushSliderProcedures* resat = procedures_of(12);
  ASSERT_NE(resat, nullptr);
  resat->setter(0x8000);
  EXPECT_FLOAT_EQ(bdef.resat, 0.5f);
  // Field and global now disagree, 0.5 against 0.25, which shows that respond records from the
  // global and does not copy it into bdef.
  global_resat = 0x4000;  // the slider moved without its change procedure
  resat->respond();
  EXPECT_FLOAT_EQ(bdef.resat, 0.5f);
  EXPECT_EQ(recorded(), long_token(12, 0x4000));
}

TEST_F(BrushSettingsTest, PostDiffusionRoundsToACount) {
  ScopedRestore<long> kept{global_post_diffuse};
  // Halves round up: 0x18000 is 1.5 and gives 2, while 0x17FFF, one unit less, gives 1.
  const std::pair<long, short> cases[] = {{0x18000, 2}, {0x17FFF, 1}, {0, 0}, {20L << 16, 20}};
  for (const auto& [value, count] : cases) {
    set_post_diffuse(value);
    EXPECT_EQ(bdef.post_diffuse, count) << value;
  }
  // The last case left a count of 20; the global now says 3, and only the recorded token may
  // follow it.
  global_post_diffuse = 0x30000;
  post_diffuse_respond_proc();
  EXPECT_EQ(bdef.post_diffuse, 20) << "letting go records and leaves the count";
  EXPECT_EQ(recorded(), long_token(49, 0x30000));
}

TEST_F(BrushSettingsTest, TheTaperTopSwitchesTaperingOff) {
  ScopedRestore<long> kept{global_resat_taper};
  bdef.resat_taper_dist = 7;
  bdef.tapering_resat = true;
  // Switching off clears the flag but keeps the distance of 7.
  set_resat_taper(kNoResatTaper);
  EXPECT_FALSE(bdef.tapering_resat);
  EXPECT_FLOAT_EQ(bdef.resat_taper_dist, 7);
  // The slider holds a natural logarithm: 0x9FFFF is just under 10, and e to that power is about
  // 22026.
  set_resat_taper(0x9FFFF);
  EXPECT_TRUE(bdef.tapering_resat);
  EXPECT_NEAR(bdef.resat_taper_dist, 22026.0, 1.0);

  // A variant without a taper shows the top; one with a distance its logarithm.
  bdef.tapering_resat = false;
  update_brush_well_globals();
  EXPECT_EQ(global_resat_taper, kNoResatTaper);
  bdef.tapering_resat = true;
  // The way back: the logarithm of e squared is 2, shown as 2 << 16, with two units allowed for
  // float rounding.
  bdef.resat_taper_dist = float(std::exp(2.0));
  update_brush_well_globals();
  EXPECT_NEAR(global_resat_taper, 2 << 16, 2);
  bdef.resat_taper_dist = 0;  // no logarithm of nothing
  update_brush_well_globals();
  EXPECT_EQ(global_resat_taper, kNoResatTaper);

  unsigned char text[256];
  // 0x20000 is 2.0, and e squared is 7.389, reported as "7.4" in a length-prefixed string.
  resat_taper_report_proc(0x20000, text, false);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "7.4");
}

TEST_F(BrushSettingsTest, TheWindDialTurnsWithTheDrag) {
  // Vertical drag distances grow downwards, so dragging up by 10 means 90 degrees and down means
  // 270. The drag (1, 2) is about 2.24 pixels long, too short to give a direction.
  struct Case {
    double dx, dy;
    bool taken;
    float theta;
    short degrees;
  } const cases[] = {
      {0, -10, true, 1.5707964f, 90},  {0, 10, true, 4.712389f, 270}, {10, 0, true, 0, 0},
      {-10, 0, true, 3.1415927f, 180}, {1, 2, false, 0, 0},  // within 3 pixels of the centre
  };
  for (const Case& c : cases) {
    float theta = -1;
    EXPECT_EQ(wind_direction_from_drag(c.dx, c.dy, theta), c.taken) << c.dx << "," << c.dy;
    if (!c.taken) continue;
    EXPECT_NEAR(theta, c.theta, 1e-5) << c.dx << "," << c.dy;
    EXPECT_EQ(wind_direction_degrees(theta), c.degrees) << c.dx << "," << c.dy;
  }
  // A full turn reads 359, not 360, and a negative angle is held at 0.
  EXPECT_EQ(wind_direction_degrees(6.2831855f), 359);
  EXPECT_EQ(wind_direction_degrees(-0.5f), 0);
}

TEST_F(BrushSettingsTest, TheWindDirectionTokenRoundTrips) {
  Bytes token;
  ASSERT_TRUE(parse("wind_direction 1.5", &token));
  EXPECT_EQ(print(token), "wind_direction 1.500000\n");
  ASSERT_TRUE(run(token, kHandlerPlayBack));
  EXPECT_FLOAT_EQ(bdef.diffuse_direction, 1.5f);
  EXPECT_TRUE(recorded().empty()) << "a played wind direction is not recorded again";
  // Playing the token left 1.5 in bdef, so recording the current direction must reproduce the same
  // bytes.
  rec_wind_direction_change();
  EXPECT_EQ(recorded(), token);
  // A token two bytes short is refused.
  EXPECT_FALSE(run(Bytes(token.begin(), token.end() - 2), kHandlerPlayBack));
  Bytes bad;
  EXPECT_FALSE(parse("wind_direction", &bad));
  ASSERT_TRUE(parse("wind_direction 7", &bad));
  EXPECT_EQ(print(bad), "wind_direction 6.283185\n") << "held to a full turn";
}

TEST_F(BrushSettingsTest, TheTwoDimensionalWellOffersMultiColourLoading) {
  const BrushCheckMember* well = brush_check_member(84);
  ASSERT_NE(well, nullptr);
  brush_check_change(*well, false);
  EXPECT_EQ(bdef.behavior_flags & kTwoDimensionalWell, 0u);
  EXPECT_NE(std::find(notices().begin(), notices().end(), "disable 404"), notices().end());
  // Emptied so that the "enable 404" looked for below can only come from the playback.
  notices().clear();

  // Played back, the box's change procedure records and the handler records once more.
  Bytes token;
  ASSERT_TRUE(parse("two_dimensional_well checked", &token));
  ASSERT_TRUE(run(token, kHandlerPlayBack));
  EXPECT_NE(bdef.behavior_flags & kTwoDimensionalWell, 0u);
  EXPECT_NE(std::find(notices().begin(), notices().end(), "enable 404"), notices().end());
  // The recording opens with the 0 from the unchecking above, followed by the two tokens of the
  // playback.
  Bytes expected = short_token(84, 0);
  for (int i = 0; i < 2; ++i) {
    const Bytes on = short_token(84, 1);
    expected.insert(expected.end(), on.begin(), on.end());
  }
  EXPECT_EQ(recorded(), expected);
}

}  // namespace
}  // namespace brush_settings_test
