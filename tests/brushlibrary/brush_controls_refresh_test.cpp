// A variant change shows every brush control from the variant and enables what its kind of brush
// uses, with the palettes' refresh held back meanwhile and given back afterwards.

#include "BrushSettingsHarness.h"

#include <algorithm>

#include "brushlibrary/BrushControlsRefresh.h"

namespace brush_settings_test {
namespace {

// The last enabling of each category.
bool enabled_last(short category) {
  for (auto it = notices().rbegin(); it != notices().rend(); ++it) {
    if (*it == "enable " + std::to_string(category)) return true;
    if (*it == "disable " + std::to_string(category)) return false;
  }
  ADD_FAILURE() << "category " << category << " was not set";
  return false;
}

TEST_F(BrushSettingsTest, TheRefreshEnablesWhatTheBrushKindUses) {
  struct Case {
    const char* what;
    int dab;
    short stroke;
    std::int8_t opacity_kind;
    std::vector<std::pair<short, bool>> expected;
  };
  const Case cases[] = {
      {"an image hose",
       0,
       3,
       1,
       {{247, true}, {249, true}, {251, true}, {160, false}, {31, false}, {82, false}}},
      {"a pencil", 0, 0, 3, {{247, false}, {160, true}, {82, true}, {37, true}, {38, false}}},
      {"pressure opacity", 0, 0, 4, {{37, false}, {172, true}}},
      {"a camel hair", 5, 0, 1, {{15, true}, {47, true}, {10, false}, {442, true}}},
  };
  for (const Case& c : cases) {
    bdef = BrushDefinition{};
    bdef.radius = 10;
    bdef.dab_type = c.dab;
    bdef.stroke_type = c.stroke;
    bdef.opacity_animator = c.opacity_kind;
    notices().clear();
    reset_interface();
    for (const auto& [category, on] : c.expected)
      EXPECT_EQ(enabled_last(category), on) << c.what << " " << category;
  }
}

TEST_F(BrushSettingsTest, MultiColourLoadingIsOfferedOnlyThroughThePixelWell) {
  static bool pixel_well;
  struct Case {
    const char* what;
    bool pixel_well;
    bool computed;
    bool loading, two_dimensional;  // categories 404 and 335
  };
  const Case cases[] = {
      {"a pixel well", true, false, true, true},
      {"no pixel well", false, false, false, true},
      {"a computed brush", true, true, false, false},
  };
  for (const Case& c : cases) {
    bdef = BrushDefinition{};
    bdef.radius = 10;
    bdef.dab_type = c.computed ? 5 : 0;
    pixel_well = c.pixel_well;
    variant_switch_hooks().use_pixel_well = [] { return pixel_well; };
    notices().clear();
    reset_interface();
    EXPECT_EQ(enabled_last(404), c.loading) << c.what;
    EXPECT_EQ(enabled_last(335), c.two_dimensional) << c.what;
  }
  // Without the engine's answer there is no pixel well.
  variant_switch_hooks().use_pixel_well = nullptr;
  notices().clear();
  reset_interface();
  EXPECT_FALSE(enabled_last(404));
}

TEST_F(BrushSettingsTest, TheRefreshHoldsThePalettesBackAndGivesTheFlagBack) {
  static bool flag;
  static std::vector<bool> seen;
  flag = true;
  seen.clear();
  palette_hooks().swap_stop_update = [](bool v) {
    seen.push_back(v);
    return std::exchange(flag, v);
  };
  reset_interface();
  EXPECT_TRUE(flag);
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
  EXPECT_TRUE(recorded().empty());  // a refresh records nothing
}

}  // namespace
}  // namespace brush_settings_test

namespace brush_settings_test {
namespace {

int first_dab_type(bool (BrushDefinition::*kind)() const) {
  for (int dab = 0; dab < 64; ++dab) {
    BrushDefinition d;
    d.dab_type = dab;
    if ((d.*kind)()) return dab;
  }
  ADD_FAILURE() << "no dab type of the kind";
  return 0;
}

TEST_F(BrushSettingsTest, ADigitalOilBrushDrawingToDepthOffersDepthAndNegativeDepth) {
  bdef.dab_type = first_dab_type(&BrushDefinition::is_digital_oil_brush);
  bdef.z_drawing_mask = 0x3;
  reset_interface();
  for (short c : {214, 218, 162, 66, 74}) EXPECT_TRUE(enabled_last(c)) << c;
  for (short c : {215, 217, 219, 220}) EXPECT_FALSE(enabled_last(c)) << c;
  EXPECT_NE(std::find(notices().begin(), notices().end(), "short 216 2"), notices().end());
}

TEST_F(BrushSettingsTest, ABrushThatIsNotWetLeavesTheWaterPanelAsItWas) {
  static int wet_groups;
  wet_groups = 0;
  palette_hooks().enable_disable_wet_controls = [](bool on, bool) { wet_groups += on ? 1 : -1; };
  bdef.dab_type = 0;
  bdef.wet = 0;
  reset_interface();
  EXPECT_EQ(std::count_if(notices().begin(), notices().end(),
                          [](const std::string& n) { return n.rfind("fixed 90 ", 0) == 0; }),
            0);
  EXPECT_EQ(wet_groups, -1);

  wet_groups = 0;
  notices().clear();
  bdef.wet = 1;
  bdef.wetness = 2;
  reset_interface();
  EXPECT_NE(std::find(notices().begin(), notices().end(), "fixed 90 131072"), notices().end());
  EXPECT_EQ(wet_groups, 1);
}

}  // namespace
}  // namespace brush_settings_test
