// The colour chooser: what the component fields accept, OK with a typed value, Cancel, a value
// out of range, a press on the ring that picks its hue (the dialog compared with a reviewed
// reference picture), and the swatch double press that opens it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "RecordedDialogs.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/colour/ChooseColorDialog.h"
#include "app/hooks/ColourPickerHooks.h"
#include "colour/ColourHooks.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "platform/dialogs/DialogHost.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourModel.h"

namespace {

constexpr std::int16_t kChooser = 140;
constexpr int kOk = 1, kCancel = 2, kWheel = 4, kRed = 6, kGreen = 8, kBlue = 10;

TEST(ColorComponentText, OnlyDecimalValuesUpTo255) {
  struct Case {
    const char* text;
    int value;
  } const cases[] = {{"0", 0},    {"7", 7},   {"255", 255}, {"256", -1},  {"", -1},
                     {"12a", -1}, {"-1", -1}, {" 12", -1},  {"0255", -1}, {"999", -1}};
  for (const Case& c : cases) EXPECT_EQ(color_component_from_text(c.text), c.value) << '"' << c.text << '"';
}

class ChooseColor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialogs.ready());
    saved_ = platform::DialogHost::current();
    platform::DialogHost::setCurrent(&dialogs.host);
  }
  void TearDown() override { platform::DialogHost::setCurrent(saved_); }

  RecordedDialogs dialogs;
  platform::DialogHost* saved_ = nullptr;
};

TEST_F(ChooseColor, OkGivesTheTypedValuesAndCancelOrABadValueChangesNothing) {
  std::uint32_t out = 0xABCDEF;
  dialogs.host.script().push(platform::DialogAnswer::hit(kRed, kChooser).type(kRed, "200").thenHit(kOk));
  EXPECT_TRUE(choose_local_color(0x336699, &out, "Pick a colour"));
  EXPECT_EQ(out, 0xC86699u);
  // Every field, then OK.
  dialogs.host.script().push(platform::DialogAnswer::hit(kRed, kChooser)
                                 .type(kRed, "1")
                                 .thenHit(kGreen)
                                 .type(kGreen, "2")
                                 .thenHit(kBlue)
                                 .type(kBlue, "3")
                                 .thenHit(kOk));
  EXPECT_TRUE(choose_local_color(0x336699, &out));
  EXPECT_EQ(out, 0x010203u);
  // A value out of range is not taken.
  dialogs.host.script().push(platform::DialogAnswer::hit(kGreen, kChooser).type(kGreen, "300").thenHit(kOk));
  EXPECT_TRUE(choose_local_color(0x336699, &out));
  EXPECT_EQ(out, 0x336699u);
  // Cancel leaves the out value alone.
  out = 0xABCDEF;
  dialogs.host.script().push(platform::DialogAnswer::hit(kRed, kChooser).type(kRed, "9").thenHit(kCancel));
  EXPECT_FALSE(choose_local_color(0x336699, &out));
  EXPECT_EQ(out, 0xABCDEFu);
  EXPECT_EQ(dialogs.shown(kChooser), 4);
}

TEST_F(ChooseColor, APressOnTheRingsRightEdgePicksHue192) {
  std::uint32_t out = 0;
  platform::DialogAnswer answer;
  answer.templateId = kChooser;
  // Before OK: the dialog as it opens on red, then a press on the ring's rightmost point.
  answer.looks.emplace_back(0, [this](platform::Dialog& d) {
    dialogs.backend.screen().compose();
    referencescreens::ExpectLikeReference(dialogs.backend.screen().surface(), "choose-color.png", 24);
    const platform::Rect content = d.contentBounds(), wheel = d.itemRect(kWheel);
    const int cx = wheel.x + wheel.width / 2, cy = wheel.y + wheel.height / 2;
    platform::Event e;
    e.type = platform::EventType::MouseDown;
    e.where = {content.x + cx - 1 + 80, content.y + cy - 1};
    dialogs.backend.events().post(e);
    e.type = platform::EventType::MouseUp;
    dialogs.backend.events().post(e);
  });
  answer.hits.push_back(kOk);
  dialogs.host.script().push(answer);
  EXPECT_TRUE(choose_local_color(0xFF0000, &out));
  // Hue 192 with red's saturation and lightness.
  EXPECT_EQ(out, hsv2rgb(0xC0000000u | (rgb2hsv(0xFF0000) & 0x00FFFF00)) & 0xFFFFFF) << std::hex << out;
}

TEST_F(ChooseColor, ADoublePressOnASwatchChangesItsColourThroughTheChooser) {
  ScopedRestore<ColourState> colours{colour_state};
  ScopedRestore<ColourHooks> hooks{colour_hooks()};
  ScopedRestore<BrushStateRec*> brush_pointer{pBSR};
  pBSR = nullptr;
  app::installColourHooks();
  colour_state.cur_rgb_color = colour_state.cur_hsv_color = nullptr;
  init_color_picker();
  ASSERT_EQ(colour_state.cur_rgb_color, &colour_state.fore_rgb_color) << "the foreground starts edited";
  back_rgb_color = 0xFFFFFF;
  // Cancel: nothing changes.
  dialogs.host.script().push(platform::DialogAnswer::hit(kCancel, kChooser));
  EXPECT_FALSE(bkg_color_dblclick());
  EXPECT_EQ(back_rgb_color, 0xFFFFFFu);
  EXPECT_EQ(colour_state.cur_rgb_color, &colour_state.fore_rgb_color);
  // A new background colour is stored in both forms and becomes the edited one.
  dialogs.host.script().push(platform::DialogAnswer::hit(kGreen, kChooser).type(kGreen, "0").thenHit(kOk));
  EXPECT_TRUE(bkg_color_dblclick());
  EXPECT_EQ(back_rgb_color, 0xFF00FFu);
  EXPECT_EQ(back_hsv_color >> 8 & 0xFFFF, 0xFF80u) << "full saturation, middle lightness";
  EXPECT_EQ(colour_state.cur_rgb_color, &colour_state.back_rgb_color);
  // OK on the same colour: true, nothing to change.
  dialogs.host.script().push(platform::DialogAnswer::hit(kOk, kChooser));
  EXPECT_TRUE(cur_color_dblclick());
  EXPECT_EQ(colour_state.cur_rgb_color, &colour_state.back_rgb_color);
}

}  // namespace
