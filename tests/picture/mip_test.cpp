// The mip pyramid: its layout, the averages of each level, sampling, and the grids it refuses.

#include <cstdint>
#include <vector>

#include "picture/pixels/Mip.h"
#include "picture/model/PictureWrap.h"
#include "picture_test_support.h"

namespace {

using picturetest::get_pixel;
using picturetest::set_pixel;

// A source picture of its own, disposed of with the test.
struct Source {
  Source(short height, short width, uint32_t fill) : pic(make_picture_scrap(height, width, fill)) {}
  ~Source() {
    forget_wrap(pic);
    dispose_picture_scrap(pic);
  }
  layer* pic;
};

TEST(MipLayout, LevelsHalveUpToOnePixelOrThirteenLevels) {
  struct Case {
    const char* name;
    short width, height;
    int columns, rows;
    std::vector<int> reduced;  // reduced cell widths of levels 1.. (height follows separately)
    std::vector<int> reducedHeights;
    int pyramidWidth, pyramidHeight;
  };
  const Case cases[] = {
      {"256 square",
       256,
       256,
       1,
       1,
       {128, 64, 32, 16, 8, 4, 2, 1},
       {128, 64, 32, 16, 8, 4, 2, 1},
       129,
       129 + 65 + 33 + 17 + 9 + 5 + 3 + 2},
      {"5 x 3", 5, 3, 1, 1, {3, 2, 1}, {2, 1, 1}, 4, 3 + 2 + 2},
      {"two cells of 4 x 2", 8, 2, 2, 1, {2, 1}, {1, 1}, 3 * 2, 2 + 2},
      {"wide strip stops at thirteen levels",
       8193,
       2,
       1,
       1,
       {4097, 2049, 1025, 513, 257, 129, 65, 33, 17, 9, 5, 3},
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       4098,
       2 * 12},
  };
  for (const Case& c : cases) {
    Source source(c.height, c.width, 0);
    ASSERT_NE(source.pic, nullptr) << c.name;
    Mip mip;
    mip.Create(source.pic, false, c.columns, c.rows);
    ASSERT_EQ(mip.levels(), int(c.reduced.size()) + 1) << c.name;
    EXPECT_EQ(mip.cell_width(0), c.width / c.columns) << c.name;
    int row = 0;
    for (int i = 1; i < mip.levels(); ++i) {
      EXPECT_EQ(mip.cell_width(i), c.reduced[size_t(i - 1)] + 1) << c.name << " level " << i;
      EXPECT_EQ(mip.cell_height(i), c.reducedHeights[size_t(i - 1)] + 1) << c.name << " level " << i;
      EXPECT_EQ(mip.level_start(i), row) << c.name << " level " << i;
      row += mip.cell_height(i);
    }
    ASSERT_NE(mip.pyramid(), nullptr) << c.name;
    EXPECT_EQ(mip.pyramid()->width, c.pyramidWidth) << c.name;
    EXPECT_EQ(mip.pyramid()->height, c.pyramidHeight) << c.name;
  }
}

TEST(MipLayout, ExactSizesHalveWithoutRounding) {
  Source source(3, 5, 0);
  Mip mip;
  mip.Create(source.pic, false, 1, 1);
  ASSERT_EQ(mip.levels(), 4);
  const FixPoint expected[] = {{5 << 16, 3 << 16}, {0x28000, 0x18000}, {0x14000, 0xC000}, {0xA000, 0x6000}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(mip.exact_size(i).h, expected[i].h) << i;
    EXPECT_EQ(mip.exact_size(i).v, expected[i].v) << i;
  }
}

TEST(MipLayout, GridsWithoutCellsCountAsOneCell) {
  struct Case {
    const char* name;
    int columns, rows;
  };
  const Case cases[] = {
      {"no columns", 0, 3}, {"no rows", 2, 0}, {"negative", -4, -4}, {"cells of no pixels", 9, 1}};
  for (const Case& c : cases) {
    Source source(4, 8, 0);
    Mip mip;
    mip.Create(source.pic, false, c.columns, c.rows);
    EXPECT_EQ(mip.columns() * mip.rows(), 1) << c.name;
    EXPECT_EQ(mip.cell_width(0), 8) << c.name;
    EXPECT_EQ(mip.levels(), 4) << c.name;
  }
}

TEST(MipLayout, APyramidThatCannotBeMadeLeavesItEmpty) {
  // 14,400 cells of 4 x 4: level 1 would need a picture 14,400 x 3 = 43,200 pixels wide.
  Source source(480, 480, 0x00112233);
  Mip mip;
  mip.Create(source.pic, false, 120, 120);
  EXPECT_EQ(mip.levels(), 0);
  EXPECT_EQ(mip.pyramid(), nullptr);
  mip.UpdateAll(nullptr);                                   // nothing to update
  EXPECT_EQ(mip.MipSample(0, 0, 3 << 16, 5), 0x00112233u);  // the source itself still answers
}

TEST(MipLayout, AOnePixelSourceIsSampledDirectly) {
  Source source(1, 1, 0x80402010);
  Mip mip;
  mip.Create(source.pic, true, 1, 1);
  EXPECT_EQ(mip.levels(), 1);
  EXPECT_EQ(mip.pyramid(), nullptr);
  EXPECT_EQ(mip.MipSample(0, 0, 0, 0), 0x80402010u);
  EXPECT_EQ(mip.MipSample(5 << 16, -3 << 16, 4 << 16, 0), 0x80402010u);
}

// A 2 x 2 source reduces to one pixel at level 1: the average of its four pixels.
struct AverageCase {
  const char* name;
  bool weighted;
  bool maskInverted;  // alpha means opacity
  uint32_t px[4];
  uint32_t expected;
};

TEST(MipAverages, OfFourPixels) {
  const AverageCase cases[] = {
      {"truncated", false, false, {0, 0, 0, 0x03030303}, 0x00000000},
      {"truncated per channel", false, false, {0x04080C10, 0x04080C10, 0x00000000, 0x07070707}, 0x03050709},
      {"two opaque reds, two transparent",
       true,
       false,
       {0x00FF0000, 0x00FF0000, 0xFF000000, 0xFF000000},
       0x80FF0000},
      {"all transparent", true, false, {0xFF123456, 0xFF123456, 0xFF654321, 0xFFFFFFFF}, 0xFF000000},
      {"alpha as opacity", true, true, {0xFFFF0000, 0xFFFF0000, 0x000000FF, 0x000000FF}, 0x7FFF0000},
      {"alpha as opacity, all transparent", true, true, {0x00123456, 0, 0, 0}, 0x00000000},
      // weights 255, 85: red (255 * 200 + 85 * 40) / 340 = 160, alpha 255 - 340 / 4 = 170
      {"weights by opacity", true, false, {0x00C80000, 0xAA280000, 0xFF000000, 0xFF000000}, 0xAAA00000},
  };
  for (const AverageCase& c : cases) {
    Source source(2, 2, 0);
    source.pic->mask_inverted = c.maskInverted;
    set_pixel(source.pic, kColourPlane, 0, 0, c.px[0]);
    set_pixel(source.pic, kColourPlane, 0, 1, c.px[1]);
    set_pixel(source.pic, kColourPlane, 1, 0, c.px[2]);
    set_pixel(source.pic, kColourPlane, 1, 1, c.px[3]);
    Mip mip;
    mip.Create(source.pic, c.weighted, 1, 1);
    ASSERT_EQ(mip.levels(), 2) << c.name;
    mip.UpdateAll(nullptr);
    EXPECT_EQ(get_pixel(const_cast<layer*>(mip.pyramid()), kColourPlane, 0, 0), c.expected) << c.name;
    EXPECT_EQ(mip.MipSample(0, 0, 1 << 16, 0), c.expected) << c.name;
  }
}

// A source whose pixel (col, row) holds its own position, so that averages can be worked out.
uint32_t position_pixel(int row, int col) { return uint32_t(row * 16) << 8 | uint32_t(col * 8); }

TEST(MipLevels, EachCellReducesFromItsOwnPixels) {
  Source source(4, 8, 0);  // two cells of 4 x 4 side by side
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) set_pixel(source.pic, kColourPlane, r, c, position_pixel(r, c));
  Mip mip;
  mip.Create(source.pic, false, 2, 1);
  ASSERT_EQ(mip.levels(), 3);
  mip.UpdateAll(nullptr);
  for (int cell = 0; cell < 2; ++cell) {
    for (int j = 0; j < 2; ++j) {
      for (int k = 0; k < 2; ++k) {
        // Level 1 pixel (k, j): the average of source columns 2k, 2k+1 and rows 2j, 2j+1 of the cell.
        const int col = cell * 4 + 2 * k, row = 2 * j;
        const uint32_t green = (row * 16 + (row + 1) * 16) * 2 / 4, blue = (col * 8 + (col + 1) * 8) * 2 / 4;
        EXPECT_EQ(mip.MipSample(long(2 * k) << 16, long(2 * j) << 16, 1 << 16, cell), green << 8 | blue)
            << "cell " << cell << " at " << k << "," << j;
      }
    }
  }
  // Level 2 of each cell: the average of the whole cell (columns 0..3 of it, rows 0..3).
  for (int cell = 0; cell < 2; ++cell) {
    const uint32_t green = 16 * (0 + 1 + 2 + 3) / 4, blue = 8 * (cell * 16 + 0 + 1 + 2 + 3) / 4;
    const uint32_t g1 = green, b1 = blue;
    EXPECT_EQ(mip.MipSample(0, 0, 2 << 16, cell), g1 << 8 | b1) << "cell " << cell;
  }
}

TEST(MipSampling, NearestLevelOfTheLevelArgument) {
  Source source(2, 2, 0);
  set_pixel(source.pic, kColourPlane, 0, 0, 0x00000040);
  Mip mip;
  mip.Create(source.pic, false, 1, 1);
  mip.UpdateAll(nullptr);
  struct Case {
    long level;
    uint32_t expected;
  };
  const Case cases[] = {{0x7FFF, 0x40}, {0x8000, 0x10}, {-5 << 16, 0x40}, {0x10000, 0x10}, {40 << 16, 0x10}};
  for (const Case& c : cases) EXPECT_EQ(mip.MipSample(0, 0, c.level, 0), c.expected) << std::hex << c.level;
}

TEST(MipSampling, BetweenPixelsBlendsWithTheRightAndLowerNeighbours) {
  Source source(2, 4, 0);
  for (int c = 0; c < 4; ++c) set_pixel(source.pic, kColourPlane, 0, c, uint32_t(c * 64));
  Mip mip;
  mip.Create(source.pic, false, 1, 1);
  // Level 0, half way between columns 1 and 2 of row 0: blue 64 + (128 - 64) * 16384 >> 15 = 96.
  EXPECT_EQ(mip.MipSample(0x18000, 0, 0, 0), 96u);
  EXPECT_EQ(mip.MipSample(2 << 16, 0, 0, 0), 128u);  // whole pixels come back exactly
}

TEST(MipUpdate, OnlyCellsTheChangeMeetsAreRedone) {
  Source source(4, 8, 0);  // two cells of 4 x 4: three levels each
  Mip mip;
  mip.Create(source.pic, false, 2, 1);
  ASSERT_EQ(mip.levels(), 3);
  mip.UpdateAll(nullptr);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) set_pixel(source.pic, kColourPlane, r, c, 0x00000080);

  const Rect lastColumnOfCell0{0, 3, 4, 4};
  mip.Update(&lastColumnOfCell0, 1);  // misses cell 1: it keeps its old levels
  for (int level : {1, 2}) EXPECT_EQ(mip.MipSample(0, 0, level << 16, 1), 0u) << level;
  mip.UpdateAll(&lastColumnOfCell0);  // touches cell 0 only, and redoes every level of it
  for (int level : {1, 2}) {
    EXPECT_EQ(mip.MipSample(0, 0, level << 16, 0), 0x80u) << level;
    EXPECT_EQ(mip.MipSample(0, 0, level << 16, 1), 0u) << level;
  }
  mip.Update(nullptr, 1);
  EXPECT_EQ(mip.MipSample(0, 0, 2 << 16, 1), 0x80u);
  EXPECT_EQ(mip.MipSample(0, 0, 1 << 16, 2), 0u);  // no such cell
}

TEST(MipWrap, APatternStaysSeamlessAndThePyramidTakesItsSettings) {
  Source source(2, 3, 0);  // 3 wide: the third column's partner is column 0 across the seam
  set_pixel(source.pic, kColourPlane, 0, 0, 0x000000F0);
  set_pixel(source.pic, kColourPlane, 1, 0, 0x000000F0);
  picture_wrap wrap;
  wrap.enabled = true;
  wrap.mode = 1;
  set_wrap(source.pic, wrap);
  Mip mip;
  mip.Create(source.pic, false, 1, 1);
  ASSERT_EQ(mip.levels(), 3);
  EXPECT_TRUE(wrap_of(mip.pyramid()).enabled);
  EXPECT_EQ(wrap_of(mip.pyramid()).mode, 1);
  mip.UpdateAll(nullptr);
  const layer* pyramid = mip.pyramid();
  // Level 1 pixel 1 averages source columns 2 and 3, and column 3 is column 0 again: 0xF0 / 2.
  EXPECT_EQ(get_pixel(const_cast<layer*>(pyramid), kColourPlane, 0, 1), 0x78u);
  EXPECT_EQ(get_pixel(const_cast<layer*>(pyramid), kColourPlane, 0, 0), 0x78u);
  // Without wrapping the pair is clamped inside the picture instead: columns 1 and 2.
  set_wrap(source.pic, {});
  mip.Create(source.pic, false, 1, 1);
  mip.UpdateAll(nullptr);
  EXPECT_EQ(get_pixel(const_cast<layer*>(mip.pyramid()), kColourPlane, 0, 1), 0u);
}

TEST(BinaryRoundUp, ClearsTheMaskAfterAdding) {
  const int cases[][3] = {{5, 1, 6}, {6, 1, 6}, {0, 1, 0}, {1, 1, 2}, {13, 3, 16}, {16, 3, 16}};
  for (const auto& c : cases) EXPECT_EQ(BinaryRoundUp(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

}  // namespace
