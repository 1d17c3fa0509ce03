// Clipping one destination span to the source positions that lie inside a tile.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "picture/display/TileRasterizer.h"

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int32_t kTile = 240 * kOne;

struct ExtentCase {
  const char* name;
  int n;           // span length
  int32_t x, y;    // first position
  int32_t dx, dy;  // step
  int skip;        // expected first pixel, from the span start
  int count;       // expected count
  int32_t fx, fy;  // expected first position (when count > 0)
  short walk;      // expected walk kind
};

// Expectations worked by hand from the positions x + i dx, y + i dy inside [0, 240) x [0, 240).
const ExtentCase kCases[] = {
    {"inside", 10, 5 * kOne, 7 * kOne, kOne, 0, 0, 10, 5 * kOne, 7 * kOne, 1},
    // Positions -3 .. 6: the first three lie left of the tile.
    {"starts left of the tile", 10, -3 * kOne, 0, kOne, 0, 3, 7, 0, 0, 1},
    // Positions 235 .. 244: five are inside.
    {"leaves on the right", 10, 235 * kOne, 0, kOne, 0, 0, 5, 235 * kOne, 0, 1},
    // Positions 5 down to -4: 5 .. 0 are inside.
    {"walks left out of the tile", 10, 5 * kOne, 3 * kOne, -kOne, 0, 0, 6, 5 * kOne, 3 * kOne, 1},
    // Walking right from 250 never enters.
    {"right of the tile, walking away", 10, 250 * kOne, 0, kOne, 0, 0, 0, 0, 0, 1},
    // Walking left from 245 to 236: 239 .. 236 are inside, after six steps.
    {"right of the tile, walking in", 10, 245 * kOne, 0, -kOne, 0, 6, 4, 239 * kOne, 0, 1},
    {"row above the tile", 10, 0, -kOne, kOne, 0, 0, 0, 0, 0, 1},
    {"row below the tile", 10, 0, kTile, kOne, 0, 0, 0, 0, 0, 1},
    // A 90 degree view: the column is fixed and rows -2 .. 7 are walked.
    {"down a column", 10, 9 * kOne, -2 * kOne, 0, kOne, 2, 8, 9 * kOne, 0, 2},
    // Rows 237 .. 246 walked down: three inside.
    {"down a column out of the tile", 10, 0, 237 * kOne, 0, kOne, 0, 3, 0, 237 * kOne, 2},
    // Diagonal from (-2, 3) up and right: x enters after 2 steps, y leaves after (3 + 1) steps
    // (rows 3, 2, 1, 0), so pixels 2 and 3 remain.
    {"diagonal through a corner", 10, -2 * kOne, 3 * kOne, kOne, -kOne, 2, 2, 0, kOne, 0},
    // Zoomed out by 2: positions -1, 1, 3 ...; skip one.
    {"zoomed out", 4, -kOne, 0, 2 * kOne, 0, 1, 3, kOne, 0, 1},
    // Half a pixel per step: positions 239, 239.5, 240 ...: two inside.
    {"zoomed in at the edge", 6, 239 * kOne, 0, kOne / 2, 0, 0, 2, 239 * kOne, 0, 1},
    // One step of 16 pixels plus one unit short of the tile: one step is not enough, so the
    // first position inside is after two steps (15.99998 ...).
    {"a start just over a step short", 5, -(16 * kOne + 1), 0, 16 * kOne, 0, 2, 3, 16 * kOne - 1, 0, 1},
    {"no step at all", 3, 4 * kOne, 4 * kOne, 0, 0, 0, 3, 4 * kOne, 4 * kOne, 0},
    {"empty span", 0, 0, 0, kOne, 0, 0, 0, 0, 0, 1},
};

class ExtentsTest : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(ExtentsTest, ClipsTheSpanToTheTile) {
  const ExtentCase& c = GetParam();
  std::vector<uint32_t> span(size_t(c.n) + 1);
  uint32_t* first = nullptr;
  short count = -1, walk = -1;
  int32_t fx = -1, fy = -1;
  DetermineRotatedPixelExtents(span.data(), span.data() + c.n, c.x, c.y, c.dx, c.dy, 0, 0, kTile, kTile,
                               first, count, fx, fy, walk);
  EXPECT_EQ(count, c.count);
  EXPECT_EQ(walk, c.walk);
  if (c.count > 0) {
    EXPECT_EQ(first - span.data(), c.skip);
    EXPECT_EQ(fx, c.fx);
    EXPECT_EQ(fy, c.fy);
    // Every position of the clipped span is inside, and the ones just outside it are not.
    auto inside = [](int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < kTile && y < kTile; };
    for (int i = 0; i < count; ++i) EXPECT_TRUE(inside(fx + int64_t(i) * c.dx, fy + int64_t(i) * c.dy)) << i;
    EXPECT_FALSE(inside(fx - int64_t(c.dx), fy - int64_t(c.dy)) && c.skip > 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Spans, ExtentsTest, ::testing::ValuesIn(kCases), [](auto const& info) {
  std::string s = info.param.name;
  for (char& ch : s)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
});

}  // namespace
