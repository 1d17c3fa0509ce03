// The tonal effects' dialogs, headless with scripted answers: Brightness/Contrast with a slider
// dragged and OK corrects in one undo step and records the settings, while Cancel leaves the
// image, the settings and the tables as they were; Equalize opens with the points measured,
// stretches on OK, lets the pointer drag the nearer point and puts everything back on Cancel;
// Fade takes back the amount its slider shows on OK, and nothing on Cancel; Adjust Colors with
// the hue slider dragged turns the colours on OK and keeps its settings on Cancel.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "ScopedRestore.h"
#include "app/effects/EffectCommands.h"
#include "effects/tonal/AdjustColors.h"
#include "effects/tonal/BrightnessContrast.h"
#include "effects/tonal/Equalize.h"
#include "effects/tonal/Fade.h"
#include "effects/tonal/Negative.h"
#include "effects/core/TransferTables.h"
#include "headless_dialogs.h"
#include "resources/ResourceIds.h"
#include "tonal_document.h"

namespace effecttest {
namespace {

constexpr int kOk = 1, kCancel = 2;

// Presses at two thirds of the width of the listed items, queued when a dialog is loaded.
platform::HeadlessBackend* pressOn = nullptr;
std::vector<int> pressItems;
platform::Dialog* (*realLoad)(short) = nullptr;
platform::Dialog* LoadAndPress(short id) {
  platform::Dialog* d = realLoad(id);
  if (d && pressOn)
    for (int item : pressItems) {
      const platform::Rect content = d->contentBounds(), r = d->itemRect(item);
      platform::Event down;
      down.type = platform::EventType::MouseDown;
      down.button = 1;
      down.where = {content.x + r.x + r.width * 2 / 3, content.y + r.y + r.height / 2};
      pressOn->inject(down);
      platform::Event up = down;
      up.type = platform::EventType::MouseUp;
      pressOn->inject(up);
    }
  return d;
}

class TonalDialogsTest : public TonalDocument {
 protected:
  void SetUp() override {
    TonalDocument::SetUp();
    dialogs = std::make_unique<HeadlessDialogs>();
    ASSERT_TRUE(dialogs->ready()) << "the program's resource file is missing";
    realLoad = effect_dialog_kit().load_dialog;
    effect_dialog_kit().load_dialog = LoadAndPress;
    pressOn = &dialogs->backend;
    pressItems.clear();
    // A grey ramp across the columns.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t g = uint32_t(40 + x * 2);
        Put(x, y, g << 16 | g << 8 | g);
      }
  }
  void TearDown() override {
    pressOn = nullptr;
    dialogs.reset();
    TonalDocument::TearDown();
    FcConfigSetCurrent(nullptr);
  }
  platform::DialogScript& Answers() { return dialogs->host.script(); }

  std::unique_ptr<HeadlessDialogs> dialogs;
};

TEST_F(TonalDialogsTest, BrightnessContrastOkCorrectsAndRecordsTheDraggedSetting) {
  pressItems = {4};  // the brightness slider, right of its middle: lighter
  Answers().push(platform::DialogAnswer::hit(kOk, resources::kDlogBrightnessContrast));
  const std::vector<uint32_t> before = All();
  CMDBrightnessContrast(CMDParams(0, 0, true));
  EXPECT_GT(At(10, 10) & 0xFF, before[size_t(10 * kWidth + 10)] & 0xFF) << "lighter";
  ASSERT_EQ(Frames(), 1);
  const auto tokens = Tokens();
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(TokenNumber(tokens[0]), kTokenBrightnessContrast);
  const int32_t recordedBrightness =
      int32_t(tokens[0][8] << 24 | tokens[0][9] << 16 | tokens[0][10] << 8 | tokens[0][11]);
  EXPECT_GT(recordedBrightness, 0);
  EXPECT_TRUE(unity_transfer);
  EXPECT_EQ(brightness, 0);
  undo(true);
  EXPECT_EQ(All(), before);
}

TEST_F(TonalDialogsTest, BrightnessContrastCancelLeavesEverythingAsItWas) {
  pressItems = {3, 4};
  Answers().push(platform::DialogAnswer::hit(kCancel, resources::kDlogBrightnessContrast));
  const std::vector<uint32_t> before = All();
  CMDBrightnessContrast(CMDParams(0, 0, true));
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(Tokens().empty());
  EXPECT_TRUE(unity_transfer);
  EXPECT_EQ(brightness, 0);
  EXPECT_EQ(contrast, 0);
  EXPECT_EQ(transfer_table_red[100], 100);
}

TEST_F(TonalDialogsTest, EqualizeOkStretchesTheMeasuredRange) {
  bool looked = false;
  platform::DialogAnswer answer;
  answer.templateId = resources::kDlogEqualize;
  answer.thenLook([&looked](platform::Dialog& d) {
    looked = true;
    EXPECT_EQ(d.itemValue(7), 1) << "no selection: the entire image, checked";
    EXPECT_FALSE(d.itemEnabled(7));
    EXPECT_EQ(d.itemText(5), " 84.3%") << "the black point at 40";
    EXPECT_EQ(d.itemText(6), " 38.0%") << "the white point at 158";
  });
  Answers().push(std::move(answer.thenHit(kOk)));
  CMDEqualize(CMDParams(0, 0, true));
  EXPECT_TRUE(looked);
  EXPECT_EQ(marker1, 40);
  EXPECT_EQ(marker2, 40 + 2 * (kWidth - 1));
  EXPECT_EQ(At(0, 5) & 0xFF, 0u);
  EXPECT_EQ(At(kWidth - 1, 5) & 0xFF, 255u);
  ASSERT_EQ(Frames(), 1);
  const auto tokens = Tokens();
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(TokenNumber(tokens[0]), kTokenEqualize);
  EXPECT_EQ(tokens[0].size(), 18u);
  EXPECT_EQ(tokens[0][9], 1) << "entire image";
  EXPECT_TRUE(unity_transfer);
}

TEST_F(TonalDialogsTest, EqualizeDragsTheNearerPointAndCancelPutsEverythingBack) {
  marker1 = 3;
  marker2 = 250;
  const std::array<long, 256> histogram = popularity;
  pressItems = {3};  // at two thirds of the histogram: nearer the white point
  static short dragged;
  static void (*realTrack)(platform::Dialog*, const std::function<void(Point)>&);
  dragged = -1;
  realTrack = effect_dialog_kit().track_press;
  ASSERT_NE(realTrack, nullptr);
  effect_dialog_kit().track_press = [](platform::Dialog* d, const std::function<void(Point)>& moved) {
    realTrack(d, moved);
    dragged = marker2;
  };
  Answers().push(platform::DialogAnswer::hit(kCancel, resources::kDlogEqualize));
  const std::vector<uint32_t> before = All();
  CMDEqualize(CMDParams(0, 0, true));
  EXPECT_GT(dragged, 40 + 2 * (kWidth - 1)) << "the white point followed the pointer";
  EXPECT_EQ(marker1, 3);
  EXPECT_EQ(marker2, 250);
  EXPECT_EQ(popularity, histogram);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(Tokens().empty());
  EXPECT_TRUE(unity_transfer);
}

TEST_F(TonalDialogsTest, FadeTakesBackTheSliderAmountOnOkAndNothingOnCancel) {
  ScopedRestore<short> amount{undo_percentage};
  undo_percentage = 50;
  const std::vector<uint32_t> before = All();
  do_negative();
  const std::vector<uint32_t> negative = All();
  Answers().push(platform::DialogAnswer::hit(kCancel, resources::kDlogFade));
  CMDFade(CMDParams(0, 0, true));
  EXPECT_EQ(All(), negative);
  EXPECT_EQ(Tokens().size(), 1u) << "only the negative";
  pressItems = {4};  // two thirds along the slider: about 67 %
  Answers().push(platform::DialogAnswer::hit(kOk, resources::kDlogFade));
  CMDFade(CMDParams(0, 0, true));
  EXPECT_GT(undo_percentage, 55);
  EXPECT_LT(undo_percentage, 80);
  const int was = int(before[10] & 0xFF), neg = int(negative[10] & 0xFF);
  EXPECT_EQ(int(At(10, 0) & 0xFF), fade_channel(neg, was, unsigned(undo_percentage / 100.0 * 65535 + 0.5)));
  const auto tokens = Tokens();
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(TokenNumber(tokens[1]), kTokenFade);
  EXPECT_EQ(Frames(), 1);
}

TEST_F(TonalDialogsTest, AdjustColorsTurnsTheHueOnOkAndKeepsItsSettingsOnCancel) {
  ScopedRestore<double> hue{hue_shift_hue}, sat{hue_shift_saturation}, val{hue_shift_value};
  ScopedRestore<short> source{hue_shift_using};
  hue_shift_hue = hue_shift_saturation = hue_shift_value = 0;
  hue_shift_using = 1;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, 0x00C03020u);
  pressItems = {4, 7};  // hue and saturation, right of their middles
  Answers().push(platform::DialogAnswer::hit(kCancel, resources::kDlogAdjustColors));
  const std::vector<uint32_t> before = All();
  CMDHueShift(CMDParams(0, 0, true));
  EXPECT_EQ(hue_shift_hue, 0.0);
  EXPECT_EQ(hue_shift_saturation, 0.0);
  EXPECT_EQ(All(), before);
  EXPECT_TRUE(Tokens().empty());
  pressItems = {4};
  Answers().push(platform::DialogAnswer::hit(kOk, resources::kDlogAdjustColors));
  CMDHueShift(CMDParams(0, 0, true));
  EXPECT_GT(hue_shift_hue, 0.0);
  EXPECT_NE(At(5, 5), 0x00C03020u);
  ASSERT_EQ(Frames(), 1);
  ASSERT_EQ(Tokens().size(), 1u);
  EXPECT_EQ(TokenNumber(Tokens()[0]), kTokenAdjustColors);
  undo(true);
  EXPECT_EQ(All(), before);
}

}  // namespace
}  // namespace effecttest
