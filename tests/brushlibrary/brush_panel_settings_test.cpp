// The impasto, airbrush, liquid ink and oil controls: the brush state follows depth and smoothing,
// the minimum spread is a value of its own, and the computed bristle sliders set the brush up.

#include "BrushSettingsHarness.h"

#include <algorithm>

#include "brushlibrary/BrushImpastoSettings.h"
#include "platform/Menu.h"
#include "raster/BrushState.h"

namespace brush_settings_test {
namespace {

const BrushSliderProcedures procedures_of(short parameter) {
  const auto members = brush_slider_members();
  for (std::size_t i = 0; i < members.size(); ++i)
    if (members[i].parameter == parameter) return brush_slider_procedures(i);
  ADD_FAILURE() << "no member " << parameter;
  return {};
}

TEST_F(BrushSettingsTest, TheBrushStateKeepsImpastoDepthAndSmoothing) {
  ScopedRestore<BrushStateRec> state{BSR};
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

TEST_F(BrushSettingsTest, ComputedBristleRandomnessSetsTheBrushUp) {
  for (int dab_type : {0, 13}) {
    bdef.dab_type = dab_type;
    notices().clear();
    procedures_of(140).setter(0x8000);
    const bool set_up = std::count(notices().begin(), notices().end(), "set up") > 0;
    EXPECT_EQ(set_up, bdef.is_computed_brush()) << "dab type " << dab_type;
    EXPECT_FLOAT_EQ(bdef.bristle_random_volume, 0.5f);
  }
}

}  // namespace
}  // namespace brush_settings_test

namespace brush_settings_test {
namespace {

TEST_F(BrushSettingsTest, DrawToItemsSetTheMaskAndRecordIt) {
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
  ASSERT_TRUE(bdef.is_water_color_brush());
  impasto_drawto_popup_check();
  EXPECT_EQ(bdef.z_drawing_mask, 0x1);
  EXPECT_EQ(recorded(), short_token(119, 1));
  EXPECT_FALSE(menu.isItemEnabled(2));
  platform::MenuList::instance().remove(kImpastoDrawToMenu);
}

TEST_F(BrushSettingsTest, DepthMethodAndInkTypeAreItemsFromOne) {
  depth_method_changeproc(0);
  EXPECT_EQ(bdef.z_drawing_type, 1);
  ASSERT_TRUE(run(short_token(120, 5), kHandlerPlayBack));
  EXPECT_EQ(bdef.z_drawing_type, 5);
  EXPECT_EQ(depth_method_valueproc(), 4);
  recording_ = open_memory_writer(true);
  set_liquid_ink_type(0);
  EXPECT_EQ(bdef.liquid_ink_type, 1);
  EXPECT_EQ(recorded(), short_token(133, 0));
  Bytes token;
  ASSERT_TRUE(parse("impasto_negative_depth checked", &token));
  ASSERT_TRUE(run(token, kHandlerPlayBack));
  EXPECT_EQ(bdef.z_drawing_mask & kDrawSubtract, kDrawSubtract);
}

}  // namespace
}  // namespace brush_settings_test
