// The impasto and liquid-ink settings in scripts: each recorded value prints, parses back to the
// same token and replays into the same field; bad text lines write nothing; and the script editor
// shows each value as the element of its kind, the pop-ups built from their own menus.

#include "BrushSettingsHarness.h"
#include "EditorRowCollector.h"

#include <vector>

#include "brushlibrary/settings/BrushImpastoSettings.h"
#include "platform/menus/Menu.h"
#include "scripting/listeditor/ScriptListElement.h"

namespace brush_settings_test {
namespace {

std::vector<script_list_element>& rows() { return EditorRowCollector::rows(); }

class ImpastoScriptRows : public BrushSettingsTest {
 protected:
  EditorRowCollector collector_;
  std::vector<short> listed_;

  void SetUp() override {
    BrushSettingsTest::SetUp();
    // The menus as the program lists them from its menu texts.
    const struct {
      short id;
      const char* title;
      int items;
    } menus[] = {{kImpastoDrawToMenu, "Draw To", 3},
                 {kImpastoDepthMethodMenu, "Depth Method", kImpastoDepthMethodCount}};
    for (auto [id, title, items] : menus) {
      ASSERT_EQ(platform::MenuList::instance().find(id), nullptr);
      platform::Menu& m =
          platform::MenuList::instance().insert(id, title, platform::MenuList::Placement::Off);
      for (int i = 1; i <= items; ++i) m.appendItem("item " + std::to_string(i));
      listed_.push_back(id);
    }
  }
  void TearDown() override {
    for (short id : listed_) platform::MenuList::instance().remove(id);
    BrushSettingsTest::TearDown();
  }
};

TEST_F(ImpastoScriptRows, EachSettingRoundTripsThroughItsTextAndReplaysIntoItsField) {
  const struct {
    short parameter;
    std::int16_t value;
    const char* text;
    int (*field)();
    int expected;
  } cases[] = {
      {119, 3, "impasto_draw_to 3\n", [] { return int(bdef.z_drawing_mask); }, 3},
      {120, 4, "impasto_depth_method 4\n", [] { return int(bdef.z_drawing_type); }, 4},
      {121, 1, "impasto_invert checked\n", [] { return int(bdef.z_drawing_mask & kDrawInvert); }, 4},
      {122, 1, "impasto_negative_depth checked\n", [] { return int(bdef.z_drawing_mask & kDrawSubtract); },
       8},
      {133, 6, "liquid_ink_type 6\n", [] { return int(bdef.liquid_ink_type); }, 7},  // item 6 is type 7
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameter);
    bdef = BrushDefinition{};
    const Bytes token = short_token(c.parameter, c.value);
    const std::string printed = print(token);
    EXPECT_EQ(printed, c.text);
    Bytes parsed;
    ASSERT_TRUE(parse(printed.substr(0, printed.size() - 1), &parsed));
    EXPECT_EQ(parsed, token);
    ASSERT_TRUE(run(parsed, kHandlerPlayBack));
    EXPECT_EQ(c.field(), c.expected);
  }
}

TEST_F(ImpastoScriptRows, BadTextsFailAndWriteNothing) {
  for (const char* line : {"impasto_depth_method", "impasto_depth_method deep", "impasto_draw_to 2 more",
                           "liquid_ink_type", "impasto_invert maybe"}) {
    Bytes parsed{1};
    EXPECT_FALSE(parse(line, &parsed)) << line;
    EXPECT_TRUE(parsed.empty()) << line;
  }
  // A token cut short replays nothing.
  bdef = BrushDefinition{};
  Bytes cut = short_token(120, 5);
  cut.pop_back();
  cut[7] = 9;
  run(cut, kHandlerPlayBack);
  EXPECT_EQ(bdef.z_drawing_type, BrushDefinition{}.z_drawing_type);
}

TEST_F(ImpastoScriptRows, TheEditorShowsEachValueAsItsOwnKindOfElement) {
  const struct {
    short parameter;
    std::uint16_t kind;
    std::uint16_t first, second;  // the menu and its item count, the label, or the first label and buttons
  } cases[] = {
      {119, kSlPopup, std::uint16_t(kImpastoDrawToMenu), 3},
      {120, kSlPopup, std::uint16_t(kImpastoDepthMethodMenu), std::uint16_t(kImpastoDepthMethodCount)},
      {121, kSlCheckBox, 0, 0},
      {122, kSlCheckBox, 0, 0},
      {133, kSlRadioButtons, 487, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameter);
    rows().clear();
    ASSERT_TRUE(run(short_token(c.parameter, 1), kHandlerEditorElement));
    ASSERT_EQ(rows().size(), 1u);
    const script_list_element& e = rows()[0];
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.offset, 8) << "the value after its token's header";
    EXPECT_EQ(e.size, 2);
    EXPECT_EQ(e.first_extra, c.first);
    EXPECT_EQ(e.second_extra, c.second);
    if (c.kind == kSlPopup) {
      EXPECT_GT(e.label[0], 0) << "named after its menu";
    }
  }
}

}  // namespace
}  // namespace brush_settings_test
