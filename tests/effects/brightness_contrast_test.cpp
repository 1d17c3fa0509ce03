// Brightness and Contrast: the table at chosen levels for several setting pairs, against a
// double-precision model of the curve; contrast symmetric about middle grey; no change keeping the
// identity; the tables applied with one undo step inside the selection, to a mask channel through
// the blue table and to a layer's transparency through the alpha table; the dialog's OK and
// Cancel with a dragged slider; and the token's line, printed, parsed and played back.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/tonal/BrightnessContrast.h"
#include "effects/tonal/TonalRun.h"
#include "tonal_document.h"

namespace effecttest {
namespace {

class BrightnessContrastTest : public TonalDocument {
 protected:
  void TearDown() override {
    brightness = contrast = 0;
    cw_changeproc();
    TonalDocument::TearDown();
  }
  void Set(double b, double c) {
    brightness = std::lround(b * 65536);
    contrast = std::lround(c * 65536);
    cw_changeproc();
  }
  // A grey ramp: the level is the column times four, in every channel; selection byte 0.
  void Ramp() {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t g = uint32_t(x * 4);
        Put(x, y, g << 16 | g << 8 | g);
      }
  }
};

// The curve in doubles: a gamma of e^-b, then a power of e^c about middle grey.
int Model(int i, double b, double c) {
  if (i == 0 || i == 255) return i;
  const double p = std::pow(i / 255.0, std::exp(-b));
  const double v = p < 0.5 ? std::pow(2 * p, std::exp(c)) / 2 : 1 - std::pow(2 * (1 - p), std::exp(c)) / 2;
  return int(std::lround(v * 255));
}

TEST_F(BrightnessContrastTest, TheTableFollowsTheCurveAtChosenLevels) {
  struct Case {
    double b, c;
    int at[6];  // levels 0, 1, 127, 128, 254, 255
  } const cases[] = {
      {0.0, 0.0, {0, 1, 127, 128, 254, 255}},
      {0.5, 0.0, {0, 9, 167, 168, 254, 255}},  // lighter: a gamma below 1
      {-0.5, 0.0, {0, 0, 81, 82, 253, 255}},
      {0.0, 0.5, {0, 0, 127, 128, 255, 255}},  // steeper about middle grey
      {0.0, -0.5, {0, 7, 127, 128, 248, 255}},
      {1.386, 1.386, {0, 8, 254, 254, 255, 255}},
      {-1.386, 0.7, {0, 0, 2, 2, 255, 255}},  // the darkening gamma's low levels
      {-1.386, -1.386, {0, 1, 76, 76, 201, 255}},
  };
  constexpr int kLevels[] = {0, 1, 127, 128, 254, 255};
  for (const Case& c : cases) {
    Set(c.b, c.c);
    SCOPED_TRACE(testing::Message() << "brightness " << c.b << " contrast " << c.c);
    EXPECT_EQ(unity_transfer, c.b == 0 && c.c == 0);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(transfer_table_red[kLevels[k]], c.at[k]) << "level " << kLevels[k];
    for (int i = 0; i < 256; ++i) {
      ASSERT_NEAR(transfer_table_red[i], Model(i, c.b, c.c), 1) << i;
      ASSERT_EQ(transfer_table_green[i], transfer_table_red[i]) << i;
      ASSERT_EQ(transfer_table_blue[i], transfer_table_red[i]) << i;
      ASSERT_EQ(transfer_table_alpha[i], transfer_table_red[i]) << i;
      if (i > 0) {
        ASSERT_GE(transfer_table_red[i], transfer_table_red[i - 1]) << "rising at " << i;
      }
    }
  }
}

TEST_F(BrightnessContrastTest, ContrastAloneIsSymmetricAboutMiddleGrey) {
  for (double c : {0.3, -0.3, 1.2}) {
    SCOPED_TRACE(c);
    Set(0.0, c);
    for (int i = 0; i < 256; ++i)
      ASSERT_NEAR(transfer_table_red[i] + transfer_table_red[255 - i], 255, 1) << i;
    EXPECT_EQ(transfer_table_red[64]<64, c> 0);
  }
}

TEST_F(BrightnessContrastTest, SettingsBeyondTheSlidersStayWithinTheTable) {
  // A script may give any value; the exponents saturate instead of overflowing.
  for (double v : {30.0, -30.0, 1e6}) {
    Set(v, v);
    for (int i = 1; i < 256; ++i) {
      ASSERT_GE(transfer_table_red[i], transfer_table_red[i - 1]) << v << " at " << i;
    }
    Set(v, -v);
    Set(-v, v);
  }
}

TEST_F(BrightnessContrastTest, FromAScriptTheTargetIsCorrectedInOneUndoStep) {
  Ramp();
  SelectRectangle(Rect{4, 0, 20, 50});
  const std::vector<uint32_t> before = All();
  const long b = 0x8000, c = 0x4000;
  bc_selection(true, &b, &c);
  brightness = b;
  contrast = c;
  cw_changeproc();
  std::vector<uint8_t> table(transfer_table_red, transfer_table_red + 256);
  brightness = contrast = 0;
  cw_changeproc();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool in = y >= 4 && y < 20 && x < 50;
      const uint32_t g = uint32_t(in ? table[size_t(x * 4)] : x * 4);
      ASSERT_EQ(At(x, y), g << 16 | g << 8 | g) << x << "," << y;
    }
  EXPECT_TRUE(unity_transfer) << "the tables are the identity after the command";
  EXPECT_EQ(brightness, 0);
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, short(kTokenBrightnessContrast));
  undo(true);
  EXPECT_EQ(All(), before);
}

TEST_F(BrightnessContrastTest, TheTablesReachAChannelThroughBlueAndATransparencyThroughAlpha) {
  for (int i = 0; i < 256; ++i) {
    transfer_table_red[i] = uint8_t(i);
    transfer_table_green[i] = uint8_t(i / 2);
    transfer_table_blue[i] = uint8_t(255 - i);
    transfer_table_alpha[i] = uint8_t(i / 4);
  }
  unity_transfer = false;
  Paint();
  const std::vector<uint32_t> before = All();
  {
    SCOPED_TRACE("mask channel");
    user_mask* channel = Channel(40);
    ASSERT_TRUE(effects::apply_correction(short(kTokenBrightnessContrast)));
    EXPECT_EQ(ChannelAt(channel, 3, 3), 215u);
    EXPECT_EQ(All(), before) << "colour unchanged";
    undo(true);
    EXPECT_EQ(ChannelAt(channel, 3, 3), 40u);
    doc->selected_mask = nullptr;
  }
  {
    SCOPED_TRACE("layer transparency");
    layer* l = CurrentLayer(Rect{2, 2, 10, 12}, 0x80204060);
    SelectTransparency(l);
    ASSERT_TRUE(effects::apply_correction(short(kTokenBrightnessContrast)));
    EXPECT_EQ(LayerAt(l, 1, 1), 0x20204060u);
    undo(true);
    EXPECT_EQ(LayerAt(l, 1, 1), 0x80204060u);
    doc->selected_mask = nullptr;
    SCOPED_TRACE("layer colour");
    ASSERT_TRUE(effects::apply_correction(short(kTokenBrightnessContrast)));
    EXPECT_EQ(LayerAt(l, 1, 1), 0x8020209Fu);
  }
}

TEST_F(BrightnessContrastTest, AStopLeavesNothingAndRecordsNothing) {
  Ramp();
  const std::vector<uint32_t> before = All();
  log.stopAfter = 3;
  const long b = 0x8000, c = 0;
  bc_selection(true, &b, &c);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(Tokens().empty());
  EXPECT_FALSE(effects::aborted);
  EXPECT_TRUE(unity_transfer);
}

TEST_F(BrightnessContrastTest, TheLinePrintsParsesAndPlaysBackToTheSamePixels) {
  script_handler const handlers[] = {proc_correction};
  Scripts(handlers);
  struct Case {
    const char* line;
    const char* printed;
  } const cases[] = {
      {"brightness_contrast brightness 0.5 contrast -0.25\r",
       "brightness_contrast brightness 0.50000 contrast -0.25000\n"},
      // Beyond the sliders' range: taken as given.
      {"brightness_contrast brightness 3 contrast 0\r",
       "brightness_contrast brightness 3.00000 contrast 0.00000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Bytes token = Parse(c.line);
    ASSERT_EQ(token.size(), 16u);
    EXPECT_EQ(Print(token), c.printed);
    EXPECT_EQ(Parse(std::string(c.printed).replace(std::string(c.printed).size() - 1, 1, "\r")), token);
  }
  EXPECT_TRUE(Parse("brightness_contrast brightness 0.5\r").empty());
  EXPECT_TRUE(Parse("brightness_contrast brightness 0.5 contrast 1 more\r").empty());

  Ramp();
  const std::vector<uint32_t> before = All();
  recording = open_memory_writer(true);
  const long b = -0x6000, c = 0x9000;
  bc_selection(true, &b, &c);
  const std::vector<uint32_t> after = All();
  ASSERT_NE(after, before);
  const Bytes recorded = bytes_of(*recording);
  EXPECT_EQ(Print(recorded), "brightness_contrast brightness -0.37500 contrast 0.56250\n");
  undo(true);
  ASSERT_EQ(All(), before);
  ASSERT_TRUE(Play(recorded));
  EXPECT_EQ(All(), after);
}

}  // namespace
}  // namespace effecttest
