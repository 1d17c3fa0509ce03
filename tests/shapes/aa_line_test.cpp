// The anti-aliased line: coverage across the line, strength, the end and joining rules, clipping,
// and the colour mix. White is drawn over black, so a pixel's red value reads its coverage.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "raster/Picture.h"
#include "raster/math/Geometry.h"
#include "shapes/float/AALine.h"

namespace {

constexpr uint32_t kBlack = 0x7F000000u;  // the top byte must survive
constexpr uint32_t kWhite = 0x00FFFFFFu;

class AALine : public ::testing::Test {
 protected:
  void SetUp() override {
    picture_.Fill(CPixel{kBlack});
    line_.SetContext(&picture_, &clip_);
  }
  int At(short x, short y) const {
    const uint32_t v = picture_.RowPointer(y)[x].v;
    EXPECT_EQ(v >> 24, kBlack >> 24) << x << "," << y;
    return int((v >> 16) & 0xFF);
  }
  bool Untouched() const {
    for (short y = 0; y < 48; ++y)
      for (short x = 0; x < 64; ++x)
        if (picture_.RowPointer(y)[x].v != kBlack) return false;
    return true;
  }

  const CRect whole_{0, 0, 48, 64};
  CPicture picture_{&whole_};
  CRect clip_{0, 0, 48, 64};
  CAALine line_;
};

TEST_F(AALine, AHorizontalLineOnPixelBoundariesFillsItsRowAlone) {
  line_.LineTo(10, 20, 30, 20, 65536, kWhite);
  for (short y = 17; y < 24; ++y)
    for (short x = 7; x < 34; ++x)
      EXPECT_EQ(At(x, y), y == 20 && x >= 10 && x < 30 ? 255 : 0) << x << "," << y;
}

TEST_F(AALine, CoverageAcrossTheLine) {
  struct Case {
    char const* what;
    float x0, y0, x1, y1;
    bool alongRow;   // read across row `at` (a mostly vertical line) or down column `at`
    short at, from;  // the pixels from `from` on
    std::vector<int> coverage;
  } const cases[] = {
      {"on a row", 10, 20, 30, 20, false, 15, 19, {0, 255, 0}},
      {"a quarter down: two rows", 10, 20.25f, 30, 20.25f, false, 15, 19, {0, 192, 64, 0}},
      {"on a column", 20, 10, 20, 30, true, 15, 19, {0, 255, 0}},
      // The outer rows of a three-row column take a and b, not doubled.
      {"45 degrees: three pixels", 10, 10, 30, 30, true, 15, 13, {0, 26, 255, 26, 0}},
  };
  for (Case const& c : cases) {
    picture_.Fill(CPixel{kBlack});
    line_.LineTo(c.x0, c.y0, c.x1, c.y1, 65536, kWhite);
    for (size_t i = 0; i < c.coverage.size(); ++i) {
      const short k = short(c.from + i);
      EXPECT_EQ(c.alongRow ? At(k, c.at) : At(c.at, k), c.coverage[i]) << c.what << " at " << k;
    }
  }
}

TEST_F(AALine, StrengthScalesTheCoverageUpToFull) {
  struct Case {
    float strength;
    int coverage;
  } const cases[] = {{65536, 255}, {32768, 128}, {16384, 64}, {65537, 255}, {100000, 255},
                     {1e30f, 255}, {0, 0},       {-4, 0},     {NAN, 0}};
  for (Case c : cases) {
    picture_.Fill(CPixel{kBlack});
    line_.LineTo(10, 20, 30, 20, c.strength, kWhite);
    EXPECT_EQ(At(15, 20), c.coverage) << c.strength;
  }
}

TEST_F(AALine, EndsThinTheirColumnsAndAJointIsNotDrawnTwice) {
  struct Case {
    float x0, x1, strength;
    short column;
    int coverage;
  } const cases[] = {
      {10.5f, 30.25f, 65536, 10, 255},  // begun half-way into the column: joining, still whole
      {10.5f, 30.25f, 65536, 30, 64},   // ended a quarter into it
      {30.25f, 10.5f, 65536, 30, 255},  // the same line drawn the other way
      {30.25f, 10.5f, 65536, 10, 128},
      {10.5f, 30.25f, 32768, 10, 85},  // joining raises what is left after the segment before
      {10.5f, 30.25f, 32768, 30, 32},
  };
  for (Case c : cases) {
    picture_.Fill(CPixel{kBlack});
    line_.LineTo(c.x0, 20, c.x1, 20, c.strength, kWhite);
    EXPECT_EQ(At(c.column, 20), c.coverage) << c.x0 << " to " << c.x1 << " at " << c.strength;
  }
  // A polyline at half strength meets in the middle of a column as dark as the rest of it.
  picture_.Fill(CPixel{kBlack});
  line_.LineTo(10, 20, 20.5f, 20, 32768, kWhite);
  line_.LineTo(20.5f, 20, 30, 20, 32768, kWhite);
  for (short x = 11; x < 29; ++x) EXPECT_EQ(At(x, 20), 128) << x;
}

TEST_F(AALine, NothingIsDrawnOutsideTheClipOrForNoLine) {
  struct Case {
    char const* what;
    float x0, y0, x1, y1;
  } const cases[] = {
      {"a point", 20, 20, 20, 20},
      {"more than 2 pixels left of the clip", -9, -50, -2.5f, 80},
      {"more than 2 pixels below the picture", 0, 52, 64, 60},
      {"not a number", 10, NAN, 30, 20},
      {"infinite", 10, 20, INFINITY, 20},
  };
  for (Case const& c : cases) {
    line_.LineTo(c.x0, c.y0, c.x1, c.y1, 65536, kWhite);
    EXPECT_TRUE(Untouched()) << c.what;
  }
  CAALine bare;
  bare.LineTo(10, 20, 30, 20, 65536, kWhite);
  EXPECT_TRUE(Untouched()) << "no context";

  // A line across a small clip, and a clip reaching past the picture: only what both hold.
  const CRect clips[] = {CRect(10, 20, 30, 40), CRect(-100, -100, 400, 400)};
  for (CRect const& clip : clips) {
    picture_.Fill(CPixel{kBlack});
    clip_ = clip;
    line_.LineTo(-1000, -1010, 1000, 990, 65536, kWhite);
    line_.LineTo(5, 60, 70, -3, 65536, kWhite);
    int drawn = 0;
    for (short y = 0; y < 48; ++y)
      for (short x = 0; x < 64; ++x) {
        const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        if (!inside) {
          EXPECT_EQ(picture_.RowPointer(y)[x].v, kBlack) << x << "," << y;
        }
        drawn += At(x, y) != 0;
      }
    EXPECT_GT(drawn, 20) << clip.left;
  }
}

TEST(ColourMix, MovesTheChannelsAndKeepsTheTopByte) {
  struct Case {
    uint32_t colour, pixel;
    int c;
    uint32_t mixed;
  } const cases[] = {
      {0x00FF0000, 0xAA000000, 128, 0xAA800000}, {0x00FF0000, 0xAA000000, 256, 0xAAFF0000},
      {0x00000000, 0x00FFFFFF, 128, 0x007F7F7F},  // a falling channel rounds down
      {0x00123456, 0x11654321, 0, 0x11654321},   {0x00123456, 0x11654321, 300, 0x11123456},
  };
  for (Case c : cases) EXPECT_EQ(cmix(c.colour, c.pixel, c.c), c.mixed) << std::hex << c.colour << " " << c.c;
}

}  // namespace
