// The script editor's view of the brush settings: every slider and check-box member shows its value
// as an element of its kind with the label and range its row gives, and the expression pop-ups as
// pop-ups of their own menus.

#include "BrushSettingsHarness.h"
#include "EditorRowCollector.h"

#include <map>
#include <set>
#include <vector>

#include "brushlibrary/settings/BrushEditorElements.h"
#include "brushlibrary/settings/BrushExpressionSettings.h"
#include "platform/menus/Menu.h"
#include "scripting/listeditor/ScriptListElement.h"

namespace brush_settings_test {
namespace {

std::vector<script_list_element>& rows() { return EditorRowCollector::rows(); }

class BrushEditorElements : public BrushSettingsTest {
 protected:
  EditorRowCollector collector_;
  void SetUp() override { BrushSettingsTest::SetUp(); }
  // The one element the token's handler adds in mode 4.
  static script_list_element element_of(const Bytes& token) {
    rows().clear();
    EXPECT_TRUE(run(token, kHandlerEditorElement));
    EXPECT_EQ(rows().size(), 1u);
    return rows().empty() ? script_list_element{} : rows()[0];
  }
};

TEST_F(BrushEditorElements, EveryMemberHasOneEditorRowAndEveryRowAMember) {
  // The members, and the sliders whose handlers are their own (size, opacity, grain, colour
  // variability, wet fringe, post-diffusion, dryout, all directions).
  std::set<short> sliders{25, 105, 26, 106, 27, 2, 1, 35, 36, 34, 16, 49, 44, 110};
  for (const BrushSliderMember& m : brush_slider_members()) sliders.insert(m.parameter);
  std::set<short> checks;
  for (const BrushCheckMember& m : brush_check_members()) checks.insert(m.parameter);
  std::map<short, int> slider_rows, check_rows;
  for (const BrushSliderEditor& e : brush_slider_editors()) ++slider_rows[e.parameter];
  for (const BrushCheckEditor& e : brush_check_editors()) ++check_rows[e.parameter];
  for (short p : sliders) EXPECT_EQ(slider_rows[p], 1) << "slider " << p;
  for (short p : checks) EXPECT_EQ(check_rows[p], 1) << "check box " << p;
  for (const auto& [p, n] : slider_rows) EXPECT_TRUE(sliders.contains(p)) << "no slider " << p;
  for (const auto& [p, n] : check_rows) EXPECT_TRUE(checks.contains(p)) << "no check box " << p;
  for (const BrushSliderEditor& e : brush_slider_editors()) {
    EXPECT_LT(e.min, e.max) << e.parameter;
    EXPECT_GT(e.step, 0) << e.parameter;
  }
}

TEST_F(BrushEditorElements, ASliderShowsItsLabelRangeAndDisplay) {
  const struct {
    short parameter;
    std::uint16_t label, display;
    std::int32_t min, max;
  } cases[] = {
      {31, 54, 0, 655, 0x10000},     // thinness: 0.01 to 1
      {28, 55, 5, 0, 0x64880},       // base angle: a turn
      {10, 19, 2, 6554, 20 << 16},   // minimum spacing
      {25, 51, 6, 0, 0x69EBD},       // size on its log scale, handled on its own
      {27, 53, 8, 66191, 2 << 16},   // size step from 1.01
      {147, 499, 4, 0, 6554},        // capillary factor: 0 to 0.1
      {110, 27, 0, 0, 0x10000},      // all directions
      {174, 494, 1, 0, 1000 << 16},  // oil wetness
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameter);
    const script_list_element e = element_of(long_token(c.parameter, 0x8000));
    EXPECT_EQ(e.kind, kSlSliderFixed);
    EXPECT_EQ(e.offset, 8) << "the value after its token's header";
    EXPECT_EQ(e.size, 4);
    EXPECT_EQ(e.first_extra, c.label);
    EXPECT_EQ(e.second_extra, c.display);
    EXPECT_EQ(e.low_limit, c.min);
    EXPECT_EQ(e.high_limit, c.max);
  }
}

TEST_F(BrushEditorElements, CheckBoxesAndExpressionPopUpsShowTheirOwnKinds) {
  const struct {
    short parameter;
    std::uint16_t kind;
  } boxes[] = {{45, kSlCheckBox}, {150, kSlCheckBox}, {85, kSlCheckBox}, {108, kSlRadioButtons}};
  for (const auto& c : boxes) {
    const script_list_element e = element_of(short_token(c.parameter, 1));
    EXPECT_EQ(e.kind, c.kind) << c.parameter;
    EXPECT_EQ(e.size, 2) << c.parameter;
  }
  // The pop-ups name their menu by its number; the rank pop-ups have the rank menu's eleven kinds.
  platform::MenuList& menus = platform::MenuList::instance();
  const short listed = 38;  // where the program lists the rank menu, clear of the menu bar's ids
  ASSERT_EQ(menus.find(listed), nullptr);
  platform::Menu& rank = menus.insert(listed, "Rank Expression", platform::MenuList::Placement::Off);
  for (int i = 1; i <= 11; ++i) rank.appendItem("kind " + std::to_string(i));
  menus.insert(kRankExpressionMenu, "File", platform::MenuList::Placement::Bar).appendItem("New…");
  for (const BrushExpressionPopup& p : brush_expression_popups()) {
    const script_list_element e = element_of(short_token(p.parameter, 2));
    EXPECT_EQ(e.kind, kSlPopup) << p.property;
    EXPECT_EQ(e.first_extra, std::uint16_t(p.menu)) << p.property;
    if (p.menu == kRankExpressionMenu) {
      EXPECT_EQ(e.second_extra, 11) << p.property << ": the rank menu, not the bar's";
    }
  }
  menus.remove(kRankExpressionMenu);
  menus.remove(listed);
}

TEST_F(BrushEditorElements, TheOtherBrushTokensShowTheirValuesAsTheirKinds) {
  const struct {
    const char* what;
    Bytes token;
    std::uint16_t kind;
    std::int32_t size;
    std::int32_t low, high;  // a short field's range, or 0
  } cases[] = {
      {"dab type", short_token(57, 2), kSlRadioButtons, 2, 0, 0},
      {"stroke type", short_token(58, 1), kSlRadioButtons, 2, 0, 0},
      {"source", short_token(107, 1), kSlRadioButtons, 2, 0, 0},
      {"tip", short_token(32, 3), kSlShort, 2, 0, 0},
      {"oil tip", short_token(178, 3), kSlShort, 2, 0, 0},
      {"deformable", short_token(179, 1), kSlCheckBox, 2, 0, 0},
      {"multiple bristles", short_token(17, 1), kSlCheckBox, 2, 0, 0},
      {"bristle model", short_token(37, 1), kSlCheckBox, 2, 0, 0},
      {"method", short_token(3, 12), kSlShort, 2, 0, 0},
      {"wind direction", {0x01, 0x40, 0, 0, 0, 0, 0, 12, 0x3F, 0x80, 0, 0}, kSlFloat, 4, 0, 0},
      {"plug-in method", {0x01, 0x1F, 0, 0, 0, 0, 0, 12, 3, 'a', 'b', 'c'}, kSlPascalString, 4, 0, 0},
  };
  for (const auto& c : cases) {
    const script_list_element e = element_of(c.token);
    EXPECT_EQ(e.kind, c.kind) << c.what;
    EXPECT_EQ(e.offset, 8) << c.what;
    EXPECT_EQ(e.size, c.size) << c.what;
  }
  // A tip is a profile number from 0 to 5.
  const script_list_element tip = element_of(short_token(32, 3));
  EXPECT_EQ(tip.first_extra, 0);
  EXPECT_EQ(tip.second_extra, 5);
}

TEST_F(BrushEditorElements, AVariantSwitchShowsItsThreeNamesWhereTheyLie) {
  // "Oils" and "Pens" take six bytes with their pad, "ab" four.
  const Bytes token = {0,   4, 0, 0,   0,   0,   0,   24, 4, 'O', 'i', 'l',
                       's', 0, 4, 'P', 'e', 'n', 's', 0,  2, 'a', 'b', 0};
  rows().clear();
  ASSERT_TRUE(run(token, kHandlerEditorElement));
  ASSERT_EQ(rows().size(), 3u);
  const std::int32_t offsets[] = {8, 14, 20}, sizes[] = {6, 6, 4};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rows()[i].kind, kSlPascalString) << i;
    EXPECT_EQ(rows()[i].offset, offsets[i]) << i;
    EXPECT_EQ(rows()[i].size, sizes[i]) << i;
  }
  // A carried variant record: the names follow its 16-bit length.
  Bytes body = {0, 164, 0, 0, 0, 0, 0, 0, 0, 16};
  body.insert(body.end(), token.begin() + 8, token.end());
  body.insert(body.end(), {1, 2});
  body[7] = std::uint8_t(body.size());
  rows().clear();
  ASSERT_TRUE(run(body, kHandlerEditorElement));
  ASSERT_EQ(rows().size(), 3u);
  EXPECT_EQ(rows()[0].offset, 10);
  EXPECT_EQ(rows()[2].offset, 22);
}

}  // namespace
}  // namespace brush_settings_test
