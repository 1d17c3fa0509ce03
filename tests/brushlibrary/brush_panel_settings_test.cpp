// The impasto, airbrush, liquid ink and oil controls: the brush state follows depth and smoothing,
// the minimum spread is a value of its own, and the computed bristle sliders set the brush up.

#include "BrushSettingsHarness.h"

#include <algorithm>

#include "brushlibrary/settings/BrushImpastoSettings.h"
#include "platform/menus/Menu.h"
#include "raster/BrushState.h"

namespace brush_settings_test {
namespace {

// Drives slider members by parameter number: procedures_of searches the member table and hands
// back the procedures at that index, or fails the test and returns an empty set. A setter takes a
// value, while change and respond work from the member's global, so tests either call the setter
// or write the global first. Results are read from bdef, BSR, the recording and the notices. The
// later tests call the draw-to, depth method and ink type procedures directly and check the same
// brush and recording.
const BrushSliderProcedures procedures_of(short parameter) {
  const auto members = brush_slider_members();
  for (std::size_t i = 0; i < members.size(); ++i)
    if (members[i].parameter == parameter) return brush_slider_procedures(i);
  ADD_FAILURE() << "no member " << parameter;
  return {};
}

TEST_F(BrushSettingsTest, TheBrushStateKeepsImpastoDepthAndSmoothing) {
  ScopedRestore<BrushStateRec> state{BSR};
  // The values are 16.16 fixed point: 0x28000 is 2.5. depth8 holds the same number with eight
  // fraction bits, so it is 0x280.
  procedures_of(112).setter(0x28000);
  EXPECT_FLOAT_EQ(bdef.depth, 2.5f);
  EXPECT_EQ(BSR.depth, 0x28000);
  EXPECT_EQ(BSR.depth8, 0x280);
  global_impasto_smoothing = 0x8000;
  procedures_of(113).change();
  EXPECT_EQ(BSR.smoothing, 0x8000);
  EXPECT_EQ(BSR.smoothing8, 0x80);
  EXPECT_EQ(BSR.depth, 0x28000) << "smoothing leaves depth";
}

TEST_F(BrushSettingsTest, TheMinimumSpreadIsKeptRecordedAndNothingElse) {
  const BrushDefinition before = bdef;
  procedures_of(96).setter(0x4000);
  procedures_of(96).respond();
  EXPECT_EQ(global_min_spread, 0x4000);
  EXPECT_FALSE(bdef != before);
  EXPECT_EQ(recorded(), long_token(96, 0x4000));
  // A newly current variant does not load it.
  update_member_globals();
  EXPECT_EQ(global_min_spread, 0x4000);
}

TEST_F(BrushSettingsTest, MouseSlidersKeepAnglesAsFractionsOfATurn) {
  SavedGlobals saved;
  // A tilt is divided by a quarter turn and a bearing by a full one: 0x3243F is 3.14159 in 16.16,
  // half of 6.28318, so the field gets about 0.5. Pressure and wheel are stored as they are.
  const struct {
    short parameter;
    long value;
    float BrushDefinition::*field;
    double fraction;
    long* global;
  } cases[] = {
      {99, 0x8000, &BrushDefinition::mouse_pressure, 0.5, &global_mouse_pressure},
      {100, 0x19220, &BrushDefinition::mouse_tilt, 1.0000068, &global_mouse_tilt},  // pi/2 in 16.16
      {100, 0, &BrushDefinition::mouse_tilt, 0, &global_mouse_tilt},
      {101, 0x6487F, &BrushDefinition::mouse_bearing, 1.0000016, &global_mouse_bearing},  // 2 pi
      {101, 0x3243F, &BrushDefinition::mouse_bearing, 0.4999994, &global_mouse_bearing},
      {102, 0x4000, &BrushDefinition::mouse_wheel, 0.25, &global_mouse_wheel},
  };
  for (const auto& c : cases) {
    recording_ = open_memory_writer(true);
    procedures_of(c.parameter).setter(c.value);
    EXPECT_EQ(*c.global, c.value) << c.parameter;
    EXPECT_NEAR(bdef.*c.field, c.fraction, 2e-6) << c.parameter << " " << c.value;
    EXPECT_TRUE(recorded().empty()) << "a setter records nothing";
    procedures_of(c.parameter).respond();
    EXPECT_EQ(recorded(), long_token(c.parameter, std::int32_t(c.value))) << c.parameter;
    // A script line gives the same value back.
    Bytes token;
    ASSERT_TRUE(run(long_token(c.parameter, std::int32_t(c.value)), kHandlerPlayBack));
    EXPECT_EQ(*c.global, c.value) << c.parameter;
  }
}

TEST_F(BrushSettingsTest, OnlyTheBearingRedrawsThePreviewAndTheGhost) {
  SavedGlobals saved;
  for (short parameter : {99, 100, 101, 102}) {
    notices().clear();
    procedures_of(parameter).setter(0x8000);
    procedures_of(parameter).change();
    procedures_of(parameter).respond();
    const auto ghosts = std::count(notices().begin(), notices().end(), "ghost");
    const auto previews = std::count(notices().begin(), notices().end(), "void 23 live");
    EXPECT_EQ(ghosts, parameter == 101 ? 3 : 0) << parameter;  // once in each procedure
    // The live form comes from the change procedure. Whole strings are compared, so a plain void
    // 23 from another procedure would not be counted.
    EXPECT_EQ(previews, parameter == 101 ? 1 : 0) << parameter;
  }
  // The change procedure redraws the preview before it tells the bearing's category.
  notices().clear();
  procedures_of(101).change();
  ASSERT_GE(notices().size(), 2u);
  EXPECT_EQ(notices().front(), "void 23 live");
  // 32768 is the 0x8000 the loop's setter left in global_mouse_bearing; the change procedure takes
  // no value and reads it from there.
  EXPECT_EQ(notices()[2], "fixed 61 32768 live");
}

TEST_F(BrushSettingsTest, AVariantLoadsTheMouseSettingsOnlyWhenItKeepsThem) {
  SavedGlobals saved;
  global_mouse_pressure = 0x1000, global_mouse_tilt = 0x2000, global_mouse_bearing = 0x3000,
  global_mouse_wheel = 0x4000;
  bdef.mouse_pressure = 0.5f, bdef.mouse_tilt = 0.5f, bdef.mouse_bearing = 0.25f, bdef.mouse_wheel = 0.75f;
  bdef.dab_flags = 0;
  update_member_globals();
  EXPECT_EQ(global_mouse_pressure, 0x1000) << "carried over from the last variant";
  EXPECT_EQ(global_mouse_tilt, 0x2000);
  EXPECT_EQ(global_mouse_bearing, 0x3000);
  EXPECT_EQ(global_mouse_wheel, 0x4000);
  bdef.dab_flags = 0x40;  // SaveRestoreMouseParams
  update_member_globals();
  EXPECT_EQ(global_mouse_pressure, 0x8000);
  // The angle is multiplied back in float and then rounded to 16.16. For the bearing, 6.28318 x
  // 0.25 is 1.570795, and that times 65536 plus 0.5 is cut to 102944.
  EXPECT_EQ(global_mouse_tilt, long(double(1.57079f * 0.5f) * 65536 + 0.5));
  EXPECT_EQ(global_mouse_bearing, long(double(6.28318f * 0.25f) * 65536 + 0.5));
  EXPECT_EQ(global_mouse_wheel, 0xC000);
}

TEST_F(BrushSettingsTest, ComputedBristleRandomnessSetsTheBrushUp) {
  for (int dab_type : {0, 13}) {
    bdef.dab_type = dab_type;
    notices().clear();
    procedures_of(140).setter(0x8000);
    const bool set_up = std::count(notices().begin(), notices().end(), "set up") > 0;
    // The expectation comes from the brush's own test, so the set up must follow is_computed_brush
    // for both dab types, while the field is written either way.
    EXPECT_EQ(set_up, bdef.is_computed_brush()) << "dab type " << dab_type;
    EXPECT_FLOAT_EQ(bdef.bristle_random_volume, 0.5f);
  }
}

}  // namespace
}  // namespace brush_settings_test

namespace brush_settings_test {
namespace {

TEST_F(BrushSettingsTest, DrawToItemsSetTheMaskAndRecordIt) {
  // The item plus one replaces the low two bits and the higher bits stay: item 1 turns 0x5 into
  // 0x4 + 2 = 0x6, and item 2 turns 0x8 into 0xB. Item 7, past the last, ends with 0x5.
  struct Case {
    std::uint16_t mask;
    short item;
    std::uint16_t after;
  } const cases[] = {
      {0x5, 1, 0x6},
      {0x5, 7, 0x5},
      {0x2, 0, 0x1},
      {0x8, 2, 0xB},
  };
  for (const Case& c : cases) {
    bdef.z_drawing_mask = c.mask;
    recording_ = open_memory_writer(true);
    draw_to_changeproc(c.item);
    EXPECT_EQ(bdef.z_drawing_mask, c.after) << c.item;
    EXPECT_EQ(recorded(), short_token(119, std::int16_t(c.after))) << c.item;
  }
  bdef.z_drawing_mask = 0x3;
  EXPECT_EQ(draw_to_valueproc(), 2);
}

TEST_F(BrushSettingsTest, AWatercolourBrushDrawsToColourOnly) {
  platform::Menu& menu = platform::MenuList::instance().insert(kImpastoDrawToMenu, "",
                                                               platform::MenuList::Placement::Hierarchical);
  for (int i = 0; i < 3; ++i) menu.appendItem("item");
  bdef.dab_type = 0;
  bdef.z_drawing_mask = 0x2;
  impasto_drawto_popup_check();
  EXPECT_EQ(bdef.z_drawing_mask, 0x2) << "a plain brush may draw depth";
  EXPECT_TRUE(recorded().empty());
  for (int dab = 0; dab < 64; ++dab) {
    BrushDefinition d;
    d.dab_type = dab;
    if (d.is_water_color_brush()) {
      bdef.dab_type = dab;
      break;
    }
  }
  // Guards the checks below, because the search leaves dab type 0 in place when no type from 0 to
  // 63 is watercolour.
  ASSERT_TRUE(bdef.is_water_color_brush());
  impasto_drawto_popup_check();
  EXPECT_EQ(bdef.z_drawing_mask, 0x1);
  EXPECT_EQ(recorded(), short_token(119, 1));
  EXPECT_FALSE(menu.isItemEnabled(2));
  platform::MenuList::instance().remove(kImpastoDrawToMenu);
}

TEST_F(BrushSettingsTest, DepthMethodAndInkTypeAreItemsFromOne) {
  // The procedures count items from 0 and the field from 1: item 0 stores 1, and a played 5 is
  // stored unchanged and read back as item 4.
  depth_method_changeproc(0);
  EXPECT_EQ(bdef.z_drawing_type, 1);
  ASSERT_TRUE(run(short_token(120, 5), kHandlerPlayBack));
  EXPECT_EQ(bdef.z_drawing_type, 5);
  EXPECT_EQ(depth_method_valueproc(), 4);
  recording_ = open_memory_writer(true);
  set_liquid_ink_type(0);
  EXPECT_EQ(bdef.liquid_ink_type, 1);
  // The ink type token holds the item, 0, although the field holds 1; the depth method token above
  // holds the field's own number.
  EXPECT_EQ(recorded(), short_token(133, 0));
  Bytes token;
  ASSERT_TRUE(parse("impasto_negative_depth checked", &token));
  ASSERT_TRUE(run(token, kHandlerPlayBack));
  EXPECT_EQ(bdef.z_drawing_mask & kDrawSubtract, kDrawSubtract);
}

}  // namespace
}  // namespace brush_settings_test
