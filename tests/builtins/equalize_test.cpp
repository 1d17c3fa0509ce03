// The equalize layer's table, its histogram markers and its readout texts, and the layer itself
// rendered from a stored record.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "builtins/equalize/Equalize.h"
#include "builtins_fixture.h"
#include "picture_test_support.h"

using namespace builtintest;

namespace {

// Thumb 86 of a travel of 172 is the exact middle. The table is not quite the identity there:
// levels 64 to 127 come out one lower, so 64 gives 63 and 127 gives 126.
TEST(EqualizeTable, TheMiddleOfTheSliderStaysWithinOneLevelOfTheIdentity) {
  std::array<uint8_t, 256> t;
  Equalize::compute_equalize_table(t, {0, 255, 86, 172});
  for (int i = 0; i < 256; ++i) {
    ASSERT_LE(std::abs(int(t[size_t(i)]) - i), 1) << i;
    if (i >= 64 && i <= 127) {
      EXPECT_EQ(t[size_t(i)], i - 1) << i;
    }
  }
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[255], 255);
}

TEST(EqualizeTable, PointsCutOffBelowAndAbove) {
  struct Case {
    Equalize::Points p;
  };
  // The pairs cover the narrowest span at the bottom, middle and top of the range, then a wide
  // span with the thumb at either end, and last a travel other than 172.
  Case const cases[] = {{{100, 101, 86, 172}}, {{0, 1, 0, 172}},      {{254, 255, 171, 172}},
                        {{40, 200, 0, 172}},   {{40, 200, 171, 172}}, {{40, 200, 86, 300}}};
  for (Case const& c : cases) {
    std::array<uint8_t, 256> t;
    Equalize::compute_equalize_table(t, c.p);
    // Both points belong to the cut-off parts: black itself gives 0 and white itself gives 255.
    for (int i = 0; i <= c.p.black; ++i) ASSERT_EQ(t[size_t(i)], 0) << c.p.black << " " << i;
    for (int i = c.p.white; i < 256; ++i) ASSERT_EQ(t[size_t(i)], 255) << c.p.white << " " << i;
    // The table may stay level but must not fall, or a brighter input would come out darker than a
    // dimmer one.
    for (int i = 1; i < 256; ++i) ASSERT_GE(t[size_t(i)], t[size_t(i - 1)]) << i;
  }
  // With white = black + 1 the exponent is 1: nothing between the two.
  std::array<uint8_t, 256> t;
  Equalize::compute_equalize_table(t, {100, 101, 0, 172});
  EXPECT_EQ(t[100], 0);
  EXPECT_EQ(t[101], 255);
}

TEST(EqualizeMarkers, StartWhereOnePercentIsPassed) {
  struct Case {
    std::array<uint32_t, 256> counts;
    // The markers are passed by reference and overwritten, so each case needs starting values. The
    // empty histogram has to leave its 12 and 34 alone.
    short black_before, white_before;
    short black, white;
  };
  // With every pixel at one level both ends meet there, yet the markers must stay apart. Level 77
  // gives 76 and 77; level 0 has no room below, so it gives 0 and 1.
  auto single = [](int level, uint32_t n) {
    std::array<uint32_t, 256> c{};
    c[size_t(level)] = n;
    return c;
  };
  std::array<uint32_t, 256> flat;
  flat.fill(100);  // 25600 pixels: 1 percent is 256, passed within the third level from each end
  std::array<uint32_t, 256> const empty{};
  Case const cases[] = {
      {single(77, 500), 0, 255, 76, 77}, {single(255, 9), 0, 255, 254, 255},
      {single(0, 40), 0, 255, 0, 1},     {flat, 0, 255, 2, 253},
      {empty, 12, 34, 12, 34},
  };
  for (Case const& c : cases) {
    short black = c.black_before, white = c.white_before;
    Equalize::markers_of(c.counts, black, white);
    EXPECT_EQ(black, c.black);
    EXPECT_EQ(white, c.white);
  }
}

TEST(EqualizeTexts, TenthsOfAPercentInSixCharacters) {
  struct Case {
    // Counted in tenths of a percent: 5 is 0.5%, padded on the left to six characters.
    int n;
    char point;
    const char* text;
  };
  Case const cases[] = {{1000, '.', "100.0%"},
                        {500, '.', " 50.0%"},
                        {5, '.', "  0.5%"},
                        {0, ',', "  0,0%"},
                        {999, ',', " 99,9%"}};
  for (Case const& c : cases) EXPECT_EQ(Equalize::gamma_to_string(c.n, c.point), c.text);
  EXPECT_EQ(Equalize::luminance_of(0x00FFFFFF), 255);
  // Full red weighs about 30 percent: 255 * 0.30 is 76.5, which comes out as 77. The next check
  // shows that the top byte adds nothing.
  EXPECT_EQ(Equalize::luminance_of(0x00FF0000), 77);
  EXPECT_EQ(Equalize::luminance_of(0xFF000000), 0);
}

class EqualizeLayer : public BuiltinHost {};

TEST_F(EqualizeLayer, ShowsTheDocumentStretchedBetweenItsStoredPoints) {
  // Black 20, white 180, gamma 0.5 at thumb 86; the two trailing bytes stay as they are.
  std::vector<uint8_t> const record{0, 20, 0, 180, 0, 0, 0x80, 0, 0, 86, 0, 100, 0, 100, 0xAB, 0xCD};
  cruiser_plugin* l = MakeLayer(KindOf(Equalize::kIdentifier), record);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(Render(l), 0);
  // Checked after the render, so the fields must be back in stored order and the trailing 0xAB,
  // 0xCD untouched.
  EXPECT_EQ(Record(l), record);
  std::array<uint8_t, 256> t;
  Equalize::compute_equalize_table(t, {20, 180, 86, Equalize::kDefaultGammaWidth});
  for (int v = 0; v < kDocHeight; ++v)
    for (int h = 0; h < kDocWidth; ++h) {
      uint32_t const p = Under(v, h);
      // Each of the three channels goes through the same table by itself. The shift binds tighter
      // than the mask, and the top byte of the expected pixel is 0.
      uint32_t const want = uint32_t(t[p >> 16 & 0xFF]) << 16 | uint32_t(t[p >> 8 & 0xFF]) << 8 | t[p & 0xFF];
      ASSERT_EQ(picturetest::get_pixel(l, kColourPlane, v, h), want) << v << "," << h;
    }
}

}  // namespace
