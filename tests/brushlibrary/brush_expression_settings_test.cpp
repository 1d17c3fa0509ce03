// The expression pop-ups and their invert boxes: kinds and items, the direction sliders they
// make usable, the rank values' shared slider, and their script forms.

#include "BrushSettingsHarness.h"

#include <algorithm>
#include <map>
#include <set>

#include "scripting/tokens/ScriptTokenTable.h"

namespace brush_settings_test {
namespace {

// The parameter must belong to a pop-up in the table, since the lookup's result is dereferenced at
// once.
const BrushExpressionPopup& popup(short parameter) { return *brush_expression_popup(parameter); }
// Matches a whole notice anywhere in the list, so neither order nor repetition is checked, and
// notices from an earlier step count until the list is cleared.
bool said(const std::string& n) { return std::count(notices().begin(), notices().end(), n) > 0; }

TEST(BrushExpressionTable, PopUpsAndInvertBoxesPairUp) {
  std::set<short> directions;
  for (const BrushExpressionPopup& p : brush_expression_popups()) {
    const ScriptParameterRow* row = script_parameter_row(p.parameter);
    ASSERT_NE(row, nullptr) << p.property;
    EXPECT_STREQ(row->keyword, p.keyword);
    EXPECT_FALSE(row->is_long);
    directions.insert(p.direction_category);
    // Each pop-up's invert box is the next category.
    const auto checks = brush_check_members();
    // Requires a non-zero bit as well as the adjoining category, so a check box that has no flag
    // bit does not qualify.
    EXPECT_TRUE(std::any_of(checks.begin(), checks.end(), [&](const BrushCheckMember& m) {
      return m.category == p.popup_category + 1 && m.bit;
    })) << p.property;
  }
  // The table has 11 + 3 + 1 = 15 pop-ups; three ranks on one slider take away two, which leaves
  // 13 only if all the others differ.
  EXPECT_EQ(directions.size(), 13u);  // the three ranks share one
}

TEST(BrushExpressionTable, RanksAndVolumeListTheirOwnKinds) {
  std::map<short, int> menus;
  for (const BrushExpressionPopup& p : brush_expression_popups()) {
    const short expected = p.parameter == 135                       ? kVolumeExpressionMenu
                           : p.parameter >= 52 && p.parameter <= 54 ? kRankExpressionMenu
                                                                    : kExpressionMenu;
    EXPECT_EQ(p.menu, expected) << p.property;
    ++menus[p.menu];
  }
  EXPECT_EQ(menus[kExpressionMenu], 11);
  EXPECT_EQ(menus[kRankExpressionMenu], 3);
  EXPECT_EQ(menus[kVolumeExpressionMenu], 1);
}

// Items count from 0 and stored kinds from 1: item 2 is stored and recorded as kind 3, and reads
// back as item 2. Item 0 becomes kind 1 and disables the slider again.
TEST_F(BrushSettingsTest, PickingAngleMakesTheDirectionSliderUsable) {
  const BrushExpressionPopup& size = popup(19);
  expression_popup_change(size, 2);
  EXPECT_EQ(bdef.radius_animator, 3);
  EXPECT_TRUE(said("enable 40"));
  EXPECT_EQ(expression_popup_value(size), 2);
  expression_popup_change(size, 0);
  EXPECT_EQ(bdef.radius_animator, 1);
  EXPECT_TRUE(said("disable 40"));
  Bytes expected = short_token(19, 3);
  const Bytes none = short_token(19, 1);
  expected.insert(expected.end(), none.begin(), none.end());
  EXPECT_EQ(recorded(), expected);
}

TEST_F(BrushSettingsTest, PlayedBackKindsLeaveTheDirectionSliderAlone) {
  ASSERT_TRUE(run(short_token(19, 3), kHandlerPlayBack));
  EXPECT_EQ(bdef.radius_animator, 3);
  // Comparing the whole list shows that playback only updates the pop-up, to item 2 for kind 3,
  // and sends no enable or disable.
  EXPECT_EQ(notices(), std::vector<std::string>{"short 176 2 live"});
  EXPECT_EQ(print(short_token(135, 4)), "expression_palette_volume 4\n");
}

TEST_F(BrushSettingsTest, JitterHasNoDirectionForProjectionsAndRenderedDabs) {
  for (int dab : {12, 13, 0}) {
    bdef.dab_type = dab;
    // Without this, the "disable 36" from the first pass would satisfy the second.
    notices().clear();
    expression_popup_change(popup(20), 2);
    EXPECT_EQ(bdef.jitter_animator, 3);
    EXPECT_TRUE(said(dab == 0 ? "enable 36" : "disable 36")) << dab;
  }
}

// The kind is stored and the shared slider is sent item 2 for either stroke type; only the
// enabling depends on stroke type 3.
TEST_F(BrushSettingsTest, TheRankDirectionNeedsAnImageHose) {
  for (short stroke : {0, 3}) {
    bdef.stroke_type = stroke;
    notices().clear();
    expression_popup_change(popup(53), 2);
    EXPECT_EQ(bdef.rank2_animator, 3);
    EXPECT_TRUE(said(stroke == 3 ? "enable 38" : "disable 38")) << stroke;
    EXPECT_TRUE(said("short 249 2"));
  }
}

TEST_F(BrushSettingsTest, InvertBoxesTurnTheirOwnBit) {
  struct Case {
    short parameter;
    std::uint32_t bit;
  };
  for (const Case& c : {Case{85, 0x8}, Case{90, 0x800}, Case{118, 0x80000}, Case{136, 0x100000}}) {
    const BrushCheckMember& m = *brush_check_member(c.parameter);
    // Starting from zero lets the comparison catch any extra bit the change might turn on, not
    // just the expected one.
    bdef.behavior_flags = 0;
    brush_check_change(m, true);
    EXPECT_EQ(bdef.behavior_flags, c.bit) << c.parameter;
    brush_check_set(m, 0);
    EXPECT_EQ(bdef.behavior_flags, 0u);
  }
}

}  // namespace
}  // namespace brush_settings_test
