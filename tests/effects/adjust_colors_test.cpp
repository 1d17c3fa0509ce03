// Adjust Colors: no change leaves every colour as its own round trip through hue, saturation and
// value; half a turn makes red cyan; the luminance source leaves black alone and weighs a light
// grey's change by its luminance; the dialog-less entry records without an undo step; a selection limits it
// and one undo step restores; the token's line prints, parses and plays back to the same pixels.
#include <gtest/gtest.h>

#include "ScopedRestore.h"
#include "effects/tonal/AdjustColors.h"
#include "effects/tonal/HsvTables.h"
#include "raster/colour/ColourModel.h"
#include "tonal_document.h"

namespace effecttest {
namespace {

class AdjustColorsTest : public TonalDocument {
 protected:
  void SetUp() override {
    TonalDocument::SetUp();
    hue_shift_hue = hue_shift_saturation = hue_shift_value = 0;
    hue_shift_using = 1;
  }
  static uint32_t RoundTrip(uint32_t p) {
    short hsv[3];
    rgb2hsv2(p, hsv);
    return (p & 0xFF000000u) | (hsv2rgb2(hsv) & 0xFFFFFF);
  }
  ScopedRestore<double> h_{hue_shift_hue}, s_{hue_shift_saturation}, v_{hue_shift_value};
  ScopedRestore<short> using_{hue_shift_using};
};

TEST_F(AdjustColorsTest, NoChangeKeepsEveryColour) {
  Paint();
  const std::vector<uint32_t> before = All();
  do_hue_sat_val(0, 0, 0, true, true);
  for (size_t i = 0; i < before.size(); ++i) ASSERT_EQ(All()[i], RoundTrip(before[i])) << i;
}

TEST_F(AdjustColorsTest, HalfATurnMakesRedCyanAndTheLuminanceSourceSparesBlack) {
  Put(0, 0, 0x00FF0000u);
  Put(1, 0, 0x00000000u);
  Put(2, 0, 0x00E0E0E0u);
  do_hue_sat_val(0.5, 0, 0, true, true);
  EXPECT_EQ(At(0, 0), 0x0000FFFFu) << "red to cyan";
  undo(true);
  hue_shift_using = 3;  // image luminance
  do_hue_sat_val(0, 0, -1.386, true, true);
  EXPECT_EQ(At(1, 0), 0u) << "black: no strength";
  // Light grey (luminance 224) takes 224/255 of the darkening that would bring it to about 0x97.
  EXPECT_GT(At(2, 0) & 0xFF, 0x97u);
  EXPECT_LT(At(2, 0) & 0xFF, 0xA8u);
}

TEST_F(AdjustColorsTest, WithoutUndoNoStepIsOpenedButTheTokenIsRecorded) {
  Paint();
  do_hue_sat_val(0.25, 0.5, 0, false, false);
  EXPECT_EQ(Frames(), 0);
  const auto tokens = Tokens();
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(TokenNumber(tokens[0]), kTokenAdjustColors);
  EXPECT_EQ(tokens[0].size(), 22u);
}

TEST_F(AdjustColorsTest, ASelectionLimitsItAndOneUndoRestores) {
  Paint();
  for (int x = 0; x < kWidth; ++x) Put(x, 2, 0x00C02040u);
  SelectRectangle(Rect{0, 10, 5, 20});
  const std::vector<uint32_t> before = All();
  do_hue_sat_val(0.3, -0.5, 0.2, true, true);
  EXPECT_NE(At(12, 2), 0x00C02040u);
  EXPECT_EQ(At(25, 2), 0x00C02040u);
  EXPECT_EQ(At(5, 2), 0x00C02040u);
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, short(kTokenAdjustColors));
  undo(true);
  EXPECT_EQ(All(), before);
}

TEST_F(AdjustColorsTest, TheLinePrintsParsesAndPlaysBackToTheSamePixels) {
  script_handler const handlers[] = {proc_adjust_color};
  Scripts(handlers);
  const Bytes token = Parse("adjust_colors using 3 h 0.25 s -0.5 v 0.75\r");
  ASSERT_EQ(token.size(), 22u);
  EXPECT_EQ(Print(token), "adjust_colors using 3 h    0.25000 s   -0.50000 v    0.75000\n");
  EXPECT_EQ(Print(Parse("adjust_colors using 9 h 2 s -3 v 3\r")),
            "adjust_colors using 7 h    0.50000 s   -1.39999 v    1.39999\n")
      << "clamped";
  EXPECT_TRUE(Parse("adjust_colors using 3 h 0.25 s -0.5\r").empty());
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) Put(x, y, uint32_t(x * 4) << 16 | uint32_t(y * 6) << 8 | 0x40);
  const std::vector<uint32_t> before = All();
  ASSERT_TRUE(Play(token));
  const std::vector<uint32_t> after = All();
  ASSERT_NE(after, before);
  const Bytes recorded = bytes_of(*recording);
  EXPECT_EQ(recorded, token);
  undo(true);
  ASSERT_EQ(All(), before);
  ASSERT_TRUE(Play(recorded));
  EXPECT_EQ(All(), after);
}

}  // namespace
}  // namespace effecttest
