// Equalize: the points that the one-percent rule places on known histograms, the table from the
// points and the gamma (with points out of order and a gamma beyond its width kept sound), the
// table applied inside the selection or over the entire image with one undo step, a mask channel
// measured and stretched, a stop, and the token's line with and without its gamma width.
#include <gtest/gtest.h>

#include <cmath>

#include "ScopedRestore.h"
#include "effects/core/EffectFrame.h"
#include "effects/tonal/Equalize.h"
#include "tonal_document.h"

namespace effecttest {
namespace {

class EqualizeTest : public TonalDocument {
 protected:
  // A grey ramp from `low` rising by `step` a column; selection byte 0.
  void Ramp(int low = 60, int step = 2) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t g = uint32_t(low + x * step);
        Put(x, y, g << 16 | g << 8 | g);
      }
  }
  std::vector<uint8_t> Table() {
    std::vector<uint8_t> t(256);
    compute_equalize_table(t.data());
    return t;
  }
  ScopedRestore<short> m1_{marker1}, m2_{marker2}, gv_{gammaval}, gw_{gammawidth};
  ScopedRestore<long> fg_{fixed_gamma};
};

TEST_F(EqualizeTest, ThePointsLeaveOnePercentBeyondEachEnd) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, long>> counts;  // level, pixels
    short m1, m2;
  } const cases[] = {
      {"one percent at each end", {{10, 20}, {100, 960}, {200, 20}}, 10, 200},
      {"exactly one percent is not beyond", {{10, 10}, {100, 980}, {200, 10}}, 99, 100},
      {"a single grey level", {{100, 2400}}, 99, 100},
      {"a single black level", {{0, 2400}}, 0, 1},
      {"a single white level", {{255, 2400}}, 254, 255},
      {"under a hundred pixels: the darkest and lightest", {{3, 1}, {50, 40}, {252, 1}}, 3, 252},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    popularity.fill(0);
    for (auto [level, n] : c.counts) popularity[size_t(level)] = n;
    place_markers();
    EXPECT_EQ(marker1, c.m1);
    EXPECT_EQ(marker2, c.m2);
  }
}

TEST_F(EqualizeTest, TheTableStretchesThePointsAndPutsTheMiddleLevelAtGrey) {
  struct Case {
    short m1, m2, gv, gw;
    std::vector<std::pair<int, int>> at;  // level, entry
  } const cases[] = {
      {0, 255, 89, 178, {{0, 0}, {1, 1}, {127, 127}, {128, 128}, {254, 254}, {255, 255}}},
      {50, 200, 89, 178, {{0, 0}, {50, 0}, {51, 2}, {125, 128}, {199, 253}, {200, 255}, {255, 255}}},
      {99, 100, 89, 178, {{99, 0}, {100, 255}}},  // a single level goes to white
      {0, 1, 89, 178, {{0, 0}, {1, 255}}},
      // A low gamma puts the middle level low: the curve lightens.
      {0, 255, 44, 178, {{63, 128}, {127, 180}}},
      {0, 255, 134, 178, {{192, 128}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m1 << ".." << c.m2 << " gamma " << c.gv << "/" << c.gw);
    marker1 = c.m1;
    marker2 = c.m2;
    gammaval = c.gv;
    gammawidth = c.gw;
    const std::vector<uint8_t> t = Table();
    for (auto [level, entry] : c.at) EXPECT_NEAR(t[size_t(level)], entry, 1) << "level " << level;
    for (int i = 1; i < 256; ++i) ASSERT_GE(t[size_t(i)], t[size_t(i - 1)]) << i;
  }
}

TEST_F(EqualizeTest, ValuesAScriptMayGiveStillMakeARisingTable) {
  struct Case {
    short m1, m2, gv, gw;
  } const cases[] = {
      {200, 100, 89, 178},  // points out of order: the full range
      {0, 255, 300, 50},    // a gamma past its width: one level under the white point
      {10, 12, 0, 178},     // a gamma at 0: one level over the black point
      {0, 255, 10, 1},      // a width with no travel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m1 << ".." << c.m2 << " gamma " << c.gv << "/" << c.gw);
    marker1 = c.m1;
    marker2 = c.m2;
    gammaval = c.gv;
    gammawidth = c.gw;
    const std::vector<uint8_t> t = Table();
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[255], 255);
    for (int i = 1; i < 256; ++i) ASSERT_GE(t[size_t(i)], t[size_t(i - 1)]) << i;
  }
}

TEST_F(EqualizeTest, TheTableIsAppliedInsideTheSelectionOrOverTheEntireImage) {
  for (bool entire : {false, true}) {
    SCOPED_TRACE(entire ? "entire image" : "selection");
    Ramp();
    SelectRectangle(Rect{5, 5, 25, 45});
    const std::vector<uint32_t> before = All();
    marker1 = 60;
    marker2 = 178;
    gammaval = 89;
    gammawidth = 178;
    const std::vector<uint8_t> t = Table();
    ASSERT_TRUE(apply_equalization(entire));
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool in = entire || (y >= 5 && y < 25 && x >= 5 && x < 45);
        const uint32_t g = in ? t[size_t(60 + x * 2)] : uint32_t(60 + x * 2);
        ASSERT_EQ(At(x, y), g << 16 | g << 8 | g) << x << "," << y;
      }
    EXPECT_TRUE(unity_transfer);
    ASSERT_EQ(Frames(), 1);
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, short(kTokenEqualize));
    undo(true);
    EXPECT_EQ(All(), before);
    doc->selection_active = 0;
  }
}

TEST_F(EqualizeTest, AMaskChannelIsMeasuredAndStretched) {
  Ramp();
  user_mask* channel = Channel(0);
  for (short y = 0; y < kHeight; ++y)
    for (short x = 0; x < kWidth; ++x) {
      uint32_t v = uint32_t(100 + x);
      put_mask_span(channel, y, x, 1, &v, 0);
    }
  ASSERT_TRUE(compute_histogram(doc, Rect{0, 0, kHeight, kWidth}));
  EXPECT_EQ(marker1, 100);
  EXPECT_EQ(marker2, 100 + kWidth - 1);
  const std::vector<uint32_t> before = All();
  ASSERT_TRUE(apply_equalization(false));
  EXPECT_EQ(ChannelAt(channel, 0, 0), 0u);
  EXPECT_EQ(ChannelAt(channel, kWidth - 1, 3), 255u);
  EXPECT_EQ(All(), before) << "colour unchanged";
}

TEST_F(EqualizeTest, AStopLeavesTheImageAndTheTablesAsTheyWere) {
  Ramp();
  const std::vector<uint32_t> before = All();
  marker1 = 60;
  marker2 = 150;
  log.stopAfter = 4;
  EXPECT_FALSE(apply_equalization(false));
  EXPECT_TRUE(effects::aborted);
  effects::aborted = false;
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(unity_transfer);
}

TEST_F(EqualizeTest, TheLinePrintsParsesAndPlaysBackToTheSamePixels) {
  script_handler const handlers[] = {proc_equalize};
  Scripts(handlers);
  struct Case {
    const char* line;
    size_t length;
    const char* printed;
  } const cases[] = {
      {"equalize black_point 10 white_point 200 gamma 89 gamma_width 178 entire_image\r", 18,
       "equalize black_point 10 white_point 200 gamma 89 gamma_width 178 entire_image\n"},
      {"equalize black_point 10 white_point 200 gamma 89\r", 16,
       "equalize black_point 10 white_point 200 gamma 89 gamma_width 0\n"},
      {"equalize black_point 10 white_point 200 gamma 89 gamma_width 0\r", 16,
       "equalize black_point 10 white_point 200 gamma 89 gamma_width 0\n"},
      // Out of range: clamped.
      {"equalize black_point -5 white_point 400 gamma 999 gamma_width 20\r", 18,
       "equalize black_point 0 white_point 255 gamma 300 gamma_width 50\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Bytes token = Parse(c.line);
    ASSERT_EQ(token.size(), c.length);
    EXPECT_EQ(Print(token), c.printed);
  }
  EXPECT_TRUE(Parse("equalize black_point 10 white_point 200\r").empty());
  EXPECT_TRUE(Parse("equalize black_point 10 white_point 200 gamma 89 whole\r").empty());

  // A token without its width plays with the width the program has.
  Ramp();
  gammawidth = 100;
  ASSERT_TRUE(Play(Parse("equalize black_point 60 white_point 178 gamma 25\r")));
  EXPECT_EQ(gammawidth, 100);
  const std::vector<uint32_t> after = All();
  const Bytes recorded = bytes_of(*recording);
  EXPECT_EQ(Print(recorded), "equalize black_point 60 white_point 178 gamma 25 gamma_width 100\n");
  undo(true);
  gammawidth = 178;
  ASSERT_TRUE(Play(recorded));
  EXPECT_EQ(All(), after);
}

}  // namespace
}  // namespace effecttest
