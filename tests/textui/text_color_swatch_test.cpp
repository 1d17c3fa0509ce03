// The colour swatch of the text settings: it shows the target's colour (the body's or the
// shadow's, without a text layer the main colour or black), draws it inside a black frame, and a
// click while the target is the shadow asks for the shadow colour: one undo step and one token;
// Cancel, or the target on the text, changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "TextSettingsFixture.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"
#include "scripting/sessions/SessionChannel.h"
#include "ScopedRestore.h"
#include "colour/ColorSets.h"
#include "colour/CurrentColors.h"
#include "textui/TextColorSelector.h"
#include "textui/TextColorSwatch.h"

namespace {

class TextColorSwatch : public textuitest::TextSettings {
 protected:
  void SetUp() override {
    TextSettings::SetUp();
    text_host_hooks().main_colour = [] { return 0x00445566u; };
    text_host_hooks().choose_colour = [](uint32_t shown, uint32_t* out) {
      asked.push_back(shown);
      if (answer < 0) return false;
      *out = uint32_t(answer);
      return true;
    };
    asked.clear();
    answer = -1;
    X().ColorChange(0x00112233);
    X().ShadowColorChange(0x00AABBCC);
  }
  static inline std::vector<uint32_t> asked;
  static inline long answer = -1;
};

TEST_F(TextColorSwatch, ShowsTheTargetsColour) {
  struct Case {
    bool layer;
    short target;
    uint32_t shown;
  } const cases[] = {{true, 0, 0x112233}, {true, 1, 0xAABBCC}, {false, 0, 0x445566}, {false, 1, 0x000000}};
  for (Case const& c : cases) {
    undo_.doc->current_layer = c.layer ? text_ : nullptr;
    text_settings.settings_target = c.target;
    EXPECT_EQ(text_swatch_colour(), c.shown) << c.layer << " " << c.target;
  }
}

TEST_F(TextColorSwatch, DrawsTheColourInABlackFrame) {
  char** pic = make_new_pic(6, 8);
  ASSERT_NE(pic, nullptr);
  compute_text_color(pic, nullptr, 2);
  const uint32_t* p = pic_pixels(pic);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool edge = y == 0 || x == 0 || y == 5 || x == 7;
      EXPECT_EQ(p[y * 8 + x] & 0xFFFFFF, edge ? 0u : 0x112233u) << x << "," << y;
    }
  FullDisposeHandle(pic);
}

TEST_F(TextColorSwatch, AClickOnTheShadowTargetPicksTheShadowColour) {
  auto recording = open_memory_writer(true);
  // On the text, the swatch asks nothing: the text's colour is the main colour.
  text_color_hit(nullptr, nullptr);
  EXPECT_TRUE(asked.empty());
  set_text_settings_for(1);
  text_color_hit(nullptr, nullptr);  // Cancel
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], 0xAABBCCu) << "the chooser starts on the shown colour";
  EXPECT_EQ(X().shadow_colour.v & 0xFFFFFF, 0xAABBCCu);
  EXPECT_EQ(Frames(), 0);
  answer = 0x00C80000;
  text_color_hit(nullptr, nullptr);
  EXPECT_EQ(X().shadow_colour.v & 0xFFFFFF, 0xC80000u);
  EXPECT_EQ(X().colour.v & 0xFFFFFF, 0x112233u);
  EXPECT_EQ(Frames(), 1);
  EXPECT_EQ(memory_stream_bytes(*recording).size(), 172u) << "one settings token";
  EXPECT_FALSE(text_settings.colour_open);
}

// The selector that stands in the text settings: it shows what the swatch shows, and a pick from
// the colour set goes to the current colour, or to the shadow alone while the shadow is the target.
TEST_F(TextColorSwatch, TheSelectorsPickGoesToTheColourOrToTheShadowAlone) {
  ScopedRestore<ColourState> colours(colour_state);
  ScopedRestore<ColorSetState> set(color_set_state());
  colour_state.cur_rgb_color = colour_state.cur_hsv_color = nullptr;
  ASSERT_FALSE(
      read_color_set_text("R: 200, G:000, B:000 HV:0.00, SV:0.00, VV:0.00 Red\n"
                          "R: 000, G:000, B:200 HV:0.00, SV:0.00, VV:0.00 Blue\n"));
  struct Case {
    short target;
    int pick;
    uint32_t shadow, foreground;
  } const cases[] = {{1, 0, 0xC80000, 0x000000}, {0, 1, 0xAABBCC, 0x0000C8}};
  for (Case const& c : cases) {
    fore_rgb_color = 0;
    X().ShadowColorChange(0x00AABBCC);
    set_text_settings_for(c.target);
    CTextColorSelector selector;
    selector.ResetData();
    selector.SelectByIndex(c.pick);
    selector.OnSelectionChanged();
    EXPECT_EQ(X().shadow_colour.v & 0xFFFFFF, c.shadow) << c.target;
    EXPECT_EQ(fore_rgb_color, c.foreground) << c.target;
    if (c.target == 1) {
      EXPECT_EQ(X().colour.v & 0xFFFFFF, 0x112233u) << "the text's own fill stays";
    }
  }
  color_set_state() = ColorSetState{};
  colour_state.color_set_handle = nullptr;
}

}  // namespace
