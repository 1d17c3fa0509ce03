// The median-cut quantiser: an empty histogram, one colour, the dominant cell against the mean,
// saturated cells, fewer colours than asked for, and the order the table is filled in.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "colour/MedianCut.h"

namespace {

// Marks a table entry that the cut never wrote. Written looks at red alone, so all that counts is
// that red no longer holds this value.
constexpr uint16_t kUntouched = 0xBEEF;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

// SetUp builds a five-bit histogram and TearDown frees it. The same 5 goes to init_quantize,
// add_popularity and do_median_cut, because a cell's index is packed from five bits per channel.
class MedianCut : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(init_quantize(5)); }
  void TearDown() override { term_quantize(); }

  // The table after a cut of `colours` from `pixels`.
  static std::vector<ColorSpec> Cut(const std::vector<uint32_t>& pixels, short colours) {
    // Counts are added to those already held, so a test that cuts more than once calls
    // init_quantize again first.
    add_popularity(pixels.data(), long(pixels.size()), 5);
    std::vector<ColorSpec> table(256, ColorSpec{0, kUntouched, kUntouched, kUntouched});
    EXPECT_TRUE(do_median_cut(table.data(), 0, colours, 5));
    return table;
  }
  static Rgb At(const std::vector<ColorSpec>& t, int i) {
    return {t[i].red >> 8, t[i].green >> 8, t[i].blue >> 8};
  }
  static bool Written(const std::vector<ColorSpec>& t, int i) { return t[i].red != kUntouched; }
  static std::vector<uint32_t> Pixels(std::initializer_list<std::pair<uint32_t, int>> runs) {
    std::vector<uint32_t> out;
    for (auto [colour, count] : runs) out.insert(out.end(), std::size_t(count), colour);
    return out;
  }
};

// The 5-bit cells explain the numbers: 0x80 falls in cell 16, whose centre is 16 * 8 + 4 = 132,
// and 0x40 in cell 8, centre 68. Black and white are expected at the very ends, 0 and 255, not at
// a centre. For the mean, (34 * 68 + 33 * 132 + 33 * 196) / 100 gives 131.
TEST_F(MedianCut, OneColourPerBox) {
  struct Case {
    const char* name;
    std::vector<uint32_t> pixels;
    Rgb colour;
  } const cases[] = {
      {"one grey", Pixels({{0x808080, 10}}), {132, 132, 132}},
      {"black", Pixels({{0x000000, 10}}), {0, 0, 0}},
      {"white", Pixels({{0xFFFFFF, 10}}), {255, 255, 255}},
      {"a cell over 40 % gives its centre", Pixels({{0x404040, 45}, {0xC0C0C0, 55}}), {68, 68, 68}},
      {"no cell over 40 %: the mean",
       Pixels({{0x404040, 34}, {0x808080, 33}, {0xC0C0C0, 33}}),
       {131, 131, 131}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(init_quantize(5));
    const std::vector<ColorSpec> table = Cut(c.pixels, 1);
    EXPECT_EQ(At(table, 0), c.colour);
    EXPECT_FALSE(Written(table, 1));
  }
  ASSERT_TRUE(init_quantize(5));
  const std::vector<ColorSpec> empty = Cut({}, 8);
  EXPECT_EQ(At(empty, 0), (Rgb{255, 255, 255})) << "the root's failed split leaves its high ends at the top";
  EXPECT_FALSE(Written(empty, 1)) << "an empty histogram gives one colour however many are asked for";
}

// All 70000 pixels fall in cell (2, 4, 6), since 0x10, 0x20 and 0x30 lose their low three bits.
// The cell stops at 65535 and the white pixel adds one, so the total is 65536: the surplus of 4465
// is missing from the total too.
TEST_F(MedianCut, ACellSaturatesAndTheSurplusIsNotCounted) {
  const std::vector<uint32_t> pixels(70000, 0x102030);
  add_popularity(pixels.data(), long(pixels.size()), 5);
  const uint32_t more[] = {0xFFFFFF};
  add_popularity(more, 1, 5);
  EXPECT_EQ(quantize_state().total_popularity, 65536u);
  EXPECT_EQ(quantize_state().popularity[(2 << 10) | (4 << 5) | 6], 65535);
}

TEST_F(MedianCut, FewerColoursThanAskedLeaveTheRestUnwritten) {
  const std::vector<ColorSpec> table = Cut(Pixels({{0xFF0000, 5}, {0x00FF00, 5}, {0x0000FF, 5}}), 10);
  std::set<std::vector<int>> colours;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Written(table, i));
    colours.insert({At(table, i).r, At(table, i).g, At(table, i).b});
  }
  EXPECT_EQ(colours.size(), 3u);
  for (int i = 3; i < 256; ++i) EXPECT_FALSE(Written(table, i)) << i;
}

TEST_F(MedianCut, TheTableFillsUpToHalfThenFromTheEndDown) {
  std::vector<uint32_t> pixels;
  // The three indices make 200 different colours whose channel values lie 32 apart, so no two
  // share a cell. The counts run from 1 to 5.
  for (int i = 0; i < 200; ++i) {
    const uint32_t r = uint32_t(i % 8) * 32 + 16, g = uint32_t(i / 8 % 8) * 32 + 16,
                   b = uint32_t(i / 64) * 32 + 16;
    pixels.insert(pixels.end(), std::size_t(1 + i % 5), r << 16 | g << 8 | b);
  }
  const std::vector<ColorSpec> table = Cut(pixels, 256);
  int written = 0;
  for (int i = 0; i < 256; ++i) written += Written(table, i);
  ASSERT_GT(written, 128);
  for (int i = 0; i < 256; ++i) {
    // With 200 entries written, for example, 0 to 127 are filled and the other 72 take 184 to 255,
    // leaving 128 to 183 untouched.
    const bool expected = i < 128 || i >= 256 - (written - 128);
    EXPECT_EQ(Written(table, i), expected) << i;
  }
}

}  // namespace
