// The impasto, airbrush, liquid ink and oil controls: the brush state follows depth and smoothing,
// the minimum spread is a value of its own, and the computed bristle sliders set the brush up.

#include "BrushSettingsHarness.h"

#include <algorithm>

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
