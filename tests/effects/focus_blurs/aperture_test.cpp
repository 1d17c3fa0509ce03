// The aperture of the variable blur: its bounds by radius, its weights (one cell, the centre only,
// symmetric and summing to one), its reads past the picture's edges with and without wrap-around,
// and the three ways it integrates a neighbourhood.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ScopedRestore.h"
#include "effect_document.h"
#include "effects/core/RowBuffer.h"
#include "effects/focus/Aperture.h"

namespace effecttest {
namespace {

using effects::CAperture;

// The first row and column follow -ceil(radius - 0.5): 2.5 gives -2, while 2.6 gives -3. The side
// is 1 - 2 * first, so -3 makes 7 cells.
TEST(Aperture, BoundsFollowTheRadius) {
  struct Case {
    double radius;
    short first, side;
  } const cases[] = {
      {0.25, 0, 1}, {0.5, 0, 1},  {0.51, -1, 3}, {1.0, -1, 3},
      {2.5, -2, 5}, {2.6, -3, 7}, {3.0, -3, 7},  {100.0, -100, 201},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    // The constructor takes the radius in 16.16 fixed point; adding 0.5 before the cast rounds to
    // the nearest unit, so 0.51 becomes 33423.
    CAperture a(long(c.radius * 65536 + 0.5));
    Rect r;
    a.GetRect(r);
    EXPECT_EQ(r.top, c.first);
    EXPECT_EQ(r.left, c.first);
    // The bottom is exclusive: first = -3 gives 4, and 4 - (-3) is the side of 7.
    EXPECT_EQ(r.bottom, 1 - c.first);
    EXPECT_EQ(a.side(), c.side);
    // Four bytes a cell: a side of 201 needs 201 * 201 * 4 = 161604 bytes.
    EXPECT_EQ(a.GetMemoryRequired(), long(c.side) * c.side * 4);
  }
  // Below -0.5 no cell is left; integrating nothing gives black, or clear with coverage.
  CAperture none(-65536);
  EXPECT_EQ(none.side(), 0);
  // An empty aperture still computes successfully, and the null cell pointer below is acceptable
  // because there is no cell to read.
  ASSERT_TRUE(none.Compute());
  EXPECT_EQ(none.Integrate(nullptr, false, false, false), 0u);
  EXPECT_EQ(none.Integrate(nullptr, true, false, false), 0xFF000000u);
}

TEST(Aperture, WeightsFallFromTheCentreAndSumToOne) {
  struct Case {
    double radius;
    // Weights are 16.16 as well, so 65536 is a weight of one.
    int32_t centre;  // 0: only checked against its neighbours
    bool centre_only;
  } const cases[] = {
      {0.5, 65536, true}, {1.0, 65536, true}, {1.01, 0, false}, {3.0, 0, false}, {7.3, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    CAperture a(long(c.radius * 65536 + 0.5));
    ASSERT_TRUE(a.Compute());
    const short half = short(a.side() / 2);
    long sum = 0, cells = 0;
    for (short y = short(-half); y <= half; ++y)
      for (short x = short(-half); x <= half; ++x) {
        const int32_t w = a.weight(x, y);
        sum += w;
        cells += w != 0;
        // The mirror in x and the exchange of x and y together imply the mirror in y, so these two
        // checks cover all eight symmetric positions.
        EXPECT_EQ(w, a.weight(short(-x), y));
        EXPECT_EQ(w, a.weight(y, x));
        EXPECT_LE(w, a.weight(0, 0));
      }
    if (c.centre) {
      EXPECT_EQ(a.weight(0, 0), c.centre);
    }
    if (c.centre_only) {
      EXPECT_EQ(cells, 1);
    } else {
      EXPECT_GT(cells, 1);
    }
    // Each cell rounds on its own: the sum lies within half a unit per cell of one.
    EXPECT_NEAR(double(sum), 65536.0, double(cells) / 2 + 1);
    // The rim weighs nothing.
    EXPECT_EQ(a.weight(short(-half), short(-half)), c.centre_only && half == 0 ? 65536 : 0);
  }
}

TEST(Aperture, WeightsThatCannotBeHadFailTheCompute) {
  ScopedRestore<effects::RowAllocator> allocator{effects::row_allocator};
  // Every request fails from here on; the holder above was made first so that it keeps the
  // allocator to put back.
  effects::row_allocator = [](std::size_t) -> void* { return nullptr; };
  CAperture a(3 << 16);
  EXPECT_FALSE(a.Compute());
  // After a failed Compute a weight reads as 0 instead of reaching into a table that was not
  // allocated.
  EXPECT_EQ(a.weight(0, 0), 0);
}

class ApertureReads : public EffectDocument {};

TEST_F(ApertureReads, PastTheEdgesTheRunRepeatsItsEdgeClearOrWraps) {
  Paint(0x10);
  // The low bits number the pixels, so a wrong row or column shows in the value. The top byte 0x10
  // tells a pixel read as it is from one marked clear with 0xFF.
  auto word = [](int x, int y) { return 0x10000000u | uint32_t(y * kWidth + x); };
  struct Case {
    const char* name;
    bool wrap;
    // The run starts at (row, col) and goes right: col -2 with count 4 covers columns -2 to 1.
    // Without wrapping, columns outside become clear, but rows outside are clamped and keep their
    // top byte.
    short row, col, count;
    std::vector<uint32_t> expected;
  } const cases[] = {
      {"left edge repeats the first column, clear",
       false,
       2,
       -2,
       4,
       {word(0, 2) | 0xFF000000u, word(0, 2) | 0xFF000000u, word(0, 2), word(1, 2)}},
      {"right edge repeats the last column, clear",
       false,
       3,
       kWidth - 1,
       3,
       {word(kWidth - 1, 3), word(kWidth - 1, 3) | 0xFF000000u, word(kWidth - 1, 3) | 0xFF000000u}},
      {"a row above reads the first row", false, -3, 5, 2, {word(5, 0), word(6, 0)}},
      {"a row below reads the last row", false, kHeight + 4, 5, 1, {word(5, kHeight - 1)}},
      {"a run wholly left is the first pixel, clear",
       false,
       1,
       -9,
       2,
       {word(0, 1) | 0xFF000000u, word(0, 1) | 0xFF000000u}},
      {"wrapping: left of the edge are the last columns",
       true,
       2,
       -2,
       4,
       {word(kWidth - 2, 2), word(kWidth - 1, 2), word(0, 2), word(1, 2)}},
      {"wrapping: right of the edge are the first columns",
       true,
       2,
       kWidth - 1,
       2,
       {word(kWidth - 1, 2), word(0, 2)}},
      {"wrapping: a row above is the last rows", true, -1, 0, 1, {word(0, kHeight - 1)}},
      {"wrapping: a row below is the first rows", true, kHeight, 3, 1, {word(3, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc->wrap_enabled = c.wrap;
    // The filler matches no expected word, so an entry left unwritten fails the comparison.
    std::vector<uint32_t> got(size_t(c.count), 0xDEADBEEF);
    CAperture::PBGetExtended(doc, nullptr, c.row, c.col, c.count, got.data());
    EXPECT_EQ(got, c.expected);
  }
  doc->wrap_enabled = 0;
}

TEST_F(ApertureReads, IntegrationByMode) {
  // A 3 x 3 neighbourhood under a radius of 1.5: centre, edge and corner cells all weigh.
  CAperture a(long(1.5 * 65536));
  ASSERT_TRUE(a.Compute());
  // The cell vectors below hold nine words; a larger side would make Integrate read past them,
  // hence the assertion.
  ASSERT_EQ(a.side(), 3);
  auto fill = [](uint32_t v) { return std::vector<uint32_t>(9, v); };
  struct Case {
    const char* name;
    std::vector<uint32_t> cells;
    // With masked set the top byte is coverage, 0 opaque and 255 clear; inverted swaps the two
    // ends.
    bool masked, inverted, mask_bytes;
    uint32_t expected;
  } const cases[] = {
      {"plain: a flat colour stays, top byte 0", fill(0x7F336699), false, false, false, 0x00336699},
      {"mask bytes: the low bytes only", fill(0xAABBCC40), false, false, true, 0x40},
      {"masked: all clear is clear black", fill(0xFF123456), true, false, false, 0xFF000000},
      {"masked: all opaque is the colour, opaque", fill(0x00123456), true, false, false, 0x00123456},
      {"masked inverted: 255 is opaque", fill(0xFF123456), true, true, false, 0xFF123456},
      {"masked inverted: 0 is clear", fill(0x00123456), true, true, false, 0xFF000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(a.Integrate(c.cells.data(), c.masked, c.inverted, c.mask_bytes), c.expected);
  }
  // Half the cells clear: the colour is the covered cells' own, and the coverage in between.
  std::vector<uint32_t> half = fill(0x00FF0000);
  // Cells 0 to 3 are the top row and the left cell of the middle row. They are clear but blue, so
  // any colour they contributed would show in the low byte of the red result.
  for (int i : {0, 1, 2, 3}) half[size_t(i)] = 0xFF0000FF;
  const uint32_t got = a.Integrate(half.data(), true, false, false);
  EXPECT_EQ(got & 0x00FFFFFF, 0x00FF0000u) << "clear cells do not darken the edge";
  EXPECT_GT(got >> 24, 0u);
  EXPECT_LT(got >> 24, 255u);
}

TEST_F(ApertureReads, LoadTakesTheNeighbourhoodRowAfterRow) {
  Paint();
  CAperture a(2 << 16);
  ASSERT_TRUE(a.Compute());
  std::vector<uint32_t> cells(25);
  // Row 10, column 20 is the centre. A radius of 2 reaches two cells each way, so the first word
  // is row 8, column 18 and the last row 12, column 22.
  a.Load(doc, nullptr, 10, 20, cells.data());
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(cells[size_t(y * 5 + x)], uint32_t((8 + y) * kWidth + 18 + x));
}

}  // namespace
}  // namespace effecttest
