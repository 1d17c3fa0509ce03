// Zoom-out area averaging: a tile is reduced by box averaging before it is sampled, so that a
// zoomed-out view shows the mean of the pixels it skips.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "picture/display/RasterizeAveraging.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/display/TileRasterizer.h"
#include "rasterizer_reference.h"

using namespace rastertest;

namespace {

constexpr uint32_t kUntouched = 0xA5A5A5A5;

class AveragingTest : public ::testing::Test {
 protected:
  ScopedHook<bool> on{rasterizer_settings().area_averaging, true};
  void TearDown() override { release_averaging_buffers(); }

  // The band of `size` x `size` pixels at the window origin showing the tile from its corner.
  static std::vector<uint32_t> show(std::vector<uint32_t> const& tile, double zoom, int size,
                                    short mode = kRasterCopy) {
    std::vector<uint32_t> band(size_t(size) * size, kUntouched);
    const Rect bounds{0, 0, short(size), short(size)};
    const int32_t origin[2] = {0, 0};
    RasterizeTile(mode, transform(zoom_view(zoom)), bounds, origin, tile.data(), Rect{0, 0, kSide, kSide},
                  kSide, Rect{0, 0, kSide, kSide}, band.data(), bounds, nullptr, {}, nullptr,
                  zoom_fixed(zoom));
    return band;
  }
};

TEST_F(AveragingTest, HalfSizeAveragesBlocksOfTwo) {
  // Each 2 x 2 block holds grey 0, 0 (upper row) and 255, 255: (0 + 0 + 255 + 255) / 4 = 127.
  const auto tile = make_tile([](int r, int) { return grey(r % 2 ? 255 : 0); });
  EXPECT_EQ(show(tile, 0.5, 120), std::vector<uint32_t>(120 * 120, grey(127)));
}

TEST_F(AveragingTest, WithAveragingOffHalfSizeDropsEveryOtherRow) {
  ScopedHook<bool> off(rasterizer_settings().area_averaging, false);
  const auto tile = make_tile([](int r, int) { return grey(r % 2 ? 255 : 0); });
  EXPECT_EQ(show(tile, 0.5, 120), std::vector<uint32_t>(120 * 120, grey(0)));
}

TEST_F(AveragingTest, SixtyPercentReducesThreePixelsToTwo) {
  // Columns repeat grey 0, 90, 180. Each 3 x 3 block becomes the means of its overlapping 2 x 2
  // windows: (0 + 90) / 2 = 45 on the left, (90 + 180) / 2 = 135 on the right. The reduced tile
  // is sampled with the view's step divided by 1.5.
  const auto tile = make_tile([](int, int c) { return grey(uint32_t(c % 3) * 90); });
  const auto band = show(tile, 0.6, 100);
  const int32_t step = int32_t(std::lround(65536.0 / 0.6));
  const int32_t reduced_step = int32_t(double(step) / 98304.0 * 65536.0);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      const int column = int((int64_t(x) * reduced_step) >> 16);
      ASSERT_EQ(band[size_t(y * 100 + x)], grey(column % 2 ? 135 : 45)) << x << "," << y;
    }
  }
}

TEST_F(AveragingTest, SeventyPercentIsNotReduced) {
  // A zoom-out ratio of 1.43 is below 1.5: the tile is sampled as it is.
  const auto tile = make_tile([](int, int c) { return grey(uint32_t(c % 3) * 90); });
  const auto band = show(tile, 0.7, 100);
  const View v = zoom_view(0.7);
  const auto want = expected_band(std::vector<uint32_t>(band.size(), kUntouched), Rect{0, 0, 100, 100},
                                  Rect{0, 0, 100, 100}, v, 0, 0, kSide * kOne, kSide * kOne,
                                  [&](uint32_t, int r, int c) { return tile[size_t(r) * kSide + c]; });
  EXPECT_EQ(band, want);
}

TEST_F(AveragingTest, FivePercentUsesBlocksOfSixteen) {
  // Grey (column mod 16) x 17: a block of 16 columns holds 0, 17 .. 255 and averages to
  // 17 x 120 / 16 = 127.5, truncated to 127; a block of any other width would not be uniform.
  const auto tile = make_tile([](int, int c) { return grey(uint32_t(c % 16) * 17); });
  // The reduced tile is 15 pixels wide, stepped 1.25 per window pixel: 12 pixels are covered.
  const auto band = show(tile, 0.05, 14);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 14; ++x)
      EXPECT_EQ(band[size_t(y * 14 + x)], x < 12 && y < 12 ? grey(127) : kUntouched) << x << "," << y;
}

TEST_F(AveragingTest, ReductionWeighsColourByOpacityAndRescalesTheWalk) {
  // Column pairs: 0-1 fully clear; 2-3 two opaque grey 200 over two clear pixels; 4-5 opaque.
  auto tile = make_tile([](int r, int c) -> uint32_t {
    if (c % 6 < 2) return 0xFF123456;
    if (c % 6 < 4) return r % 2 ? 0xFF000000 : 0x00C8C8C8;
    return 0x00102030;
  });
  std::vector<uint8_t> mask(size_t(4) * kSide * kSide, 0);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c)
      mask[size_t(r) * 4 * kSide + c] = uint8_t(r * 2 + c == 3 ? 255 : (r * 2 + c) * 100);
  uint8_t const* mask_src = mask.data();
  int32_t scale = kOne / 2, a = 2 * kOne, b = 0, c = 0, d = 2 * kOne, x = 10 * kOne, y = -6 * kOne;
  int32_t bottom = kSide * kOne, right = kSide * kOne;
  short stride = kSide;
  uint32_t const* reduced =
      adjust_tb(tile.data(), mask_src, scale, stride, a, b, c, d, x, y, bottom, right, false);
  ASSERT_NE(reduced, tile.data());
  EXPECT_EQ(scale, 2 * kOne);
  EXPECT_EQ(reduced[0], 0xFFFFFFFFu);
  EXPECT_EQ(reduced[1], 0x7FC8C8C8u);  // top (2 x 255) / 4, colour from the opaque pair only
  EXPECT_EQ(reduced[2], 0x00102030u);
  // The mask's block: (0 + 100 + 200 + 255) / 4 = 138; its rows are 4 x 120 bytes apart.
  ASSERT_NE(mask_src, mask.data());
  EXPECT_EQ(mask_src[0], 138);
  EXPECT_EQ(stride, 120);
  EXPECT_EQ(a, kOne);
  EXPECT_EQ(d, kOne);
  EXPECT_EQ(x, 5 * kOne);
  EXPECT_EQ(y, -3 * kOne);
  EXPECT_EQ(bottom, 120 * kOne);
  EXPECT_EQ(right, 120 * kOne);
}

TEST_F(AveragingTest, NothingToReduceLeavesTheWalkAlone) {
  struct Case {
    const char* name;
    bool has_src;
    int32_t zoom;
  } const kCases[] = {{"no source", false, kOne / 4}, {"ratio below 1.5", true, kOne * 3 / 4}};
  const auto tile = make_tile([](int, int) { return 0u; });
  for (auto const& k : kCases) {
    uint8_t const* mask_src = nullptr;
    int32_t scale = k.zoom, a = 3, b = 4, c = 5, d = 6, x = 7, y = 8, bottom = 9, right = 10;
    short stride = kSide;
    uint32_t const* src = k.has_src ? tile.data() : nullptr;
    EXPECT_EQ(adjust_tb(src, mask_src, scale, stride, a, b, c, d, x, y, bottom, right, true), src) << k.name;
    EXPECT_EQ(scale, int32_t(65536.0 / k.zoom * 65536.0)) << k.name;
    EXPECT_EQ(stride, kSide) << k.name;
    EXPECT_EQ(a + b + c + d + x + y + bottom + right, 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10) << k.name;
  }
}

TEST_F(AveragingTest, ATileThatDoesNotDivideIntoBlocksIsSampledAsItIs) {
  std::vector<uint32_t> tile(size_t(100) * 100, grey(9));
  uint8_t const* mask_src = nullptr;
  int32_t scale = kOne / 2, a = 2 * kOne, b = 0, c = 0, d = 2 * kOne, x = 0, y = 0;
  int32_t bottom = 100 * kOne, right = 100 * kOne;
  short stride = 99;  // not a multiple of 2
  EXPECT_EQ(adjust_tb(tile.data(), mask_src, scale, stride, a, b, c, d, x, y, bottom, right, true),
            tile.data());
  EXPECT_EQ(a, 2 * kOne);
}

// A tile of mixed regions: opaque, a third clear, fully clear, and a top byte that changes from pixel
// to pixel, under colours that do.
uint32_t patchwork(int r, int c) {
  uint32_t h = uint32_t(r) * 73856093u ^ uint32_t(c) * 19349663u;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  static const uint32_t kTops[] = {0x00, 0x60, 0xFF};
  const int region = (r / 30 + c / 30) % 4;
  const uint32_t top = region < 3 ? kTops[region] : h >> 24;
  return top << 24 | (h & 0x00FFFFFFu);
}

// The n x n block at reduced (row, column) as its definition has it: colour weighed by opacity
// (every pixel alike when alpha is ignored), top byte the mean, all clear 0xFFFFFFFF.
uint32_t block_mean(std::vector<uint32_t> const& tile, int n, int row, int column, bool ignore_alpha) {
  uint64_t tops = 0, weights = 0, sums[3] = {};
  for (int r = row * n; r < row * n + n; ++r) {
    for (int c = column * n; c < column * n + n; ++c) {
      const uint32_t p = tile[size_t(r) * kSide + c], t = p >> 24, w = ignore_alpha ? 255 : 255 - t;
      tops += t;
      weights += w;
      for (int k = 0; k < 3; ++k) sums[k] += (p >> (16 - 8 * k) & 0xFF) * w;
    }
  }
  if (weights == 0) return 0xFFFFFFFFu;
  return uint32_t(tops / uint64_t(n * n)) << 24 | uint32_t(sums[0] / weights) << 16 |
         uint32_t(sums[1] / weights) << 8 | uint32_t(sums[2] / weights);
}

struct Reduced {
  std::vector<uint32_t> pixels;
  int32_t a, b, c, d, x, y, bottom, right;
  short stride;
};

Reduced reduce(std::vector<uint32_t> const& tile, View v, int32_t zoom, int32_t x, int32_t y,
               bool ignore_alpha, SampledExtent const* extent) {
  uint8_t const* mask_src = nullptr;
  Reduced out{{}, v.a, v.b, v.c, v.d, x, y, kSide * kOne, kSide * kOne, kSide};
  int32_t scale = zoom;
  uint32_t const* reduced = adjust_tb(tile.data(), mask_src, scale, out.stride, out.a, out.b, out.c, out.d,
                                      out.x, out.y, out.bottom, out.right, ignore_alpha, extent);
  EXPECT_NE(reduced, tile.data());
  if (reduced != tile.data()) out.pixels.assign(reduced, reduced + size_t(out.stride) * out.stride);
  return out;
}

TEST_F(AveragingTest, APartOfTheTileReducesAsTheWholeTileDoes) {
  // A band shows a strip of the tile: the reduction of what its walk samples must be the blocks'
  // means wherever the walk lands, whatever the block size, the turn and the start.
  const auto tile = make_tile(patchwork);
  struct Case {
    const char* name;
    double zoom, degrees;
    double x, y;  // the walk's first sample in the tile, pixels
    SampledExtent extent;
    int block;  // 0: three to two
  } const kCases[] = {
      {"half size, a thin strip", 0.5, 0, 37.3, 101.7, {50, 9}, 2},
      {"half size, from outside the tile", 0.5, 0, -20.0, -7.5, {90, 40}, 2},
      {"a third", 0.3, 0, 11.0, 58.2, {40, 12}, 3},
      {"a quarter", 0.25, 0, 3.9, 150.0, {30, 7}, 4},
      {"a fifth", 0.2, 0, 0.0, 0.0, {20, 20}, 5},
      {"blocks of six", 0.16, 0, 100.5, 10.0, {15, 3}, 6},
      {"blocks of ten", 0.1, 0, 60.0, 60.0, {12, 5}, 10},
      {"blocks of twelve", 0.08, 0, 5.0, 200.0, {19, 4}, 12},
      {"blocks of sixteen", 0.05, 0, 0.0, 31.0, {12, 8}, 16},
      {"half size, turned", 0.5, 30, 120.0, 20.0, {60, 25}, 2},
      {"a quarter, turned back", 0.25, -50, 40.0, 200.0, {50, 30}, 4},
      {"three to two", 0.6, 0, 45.0, 70.4, {70, 11}, 0},
      {"three to two, turned", 0.6, 20, 100.0, 3.0, {40, 40}, 0},
  };
  for (auto const& k : kCases) {
    for (bool ignore_alpha : {false, true}) {
      const View v = zoom_view(k.zoom, k.degrees);
      const int32_t zoom = zoom_fixed(k.zoom), x = int32_t(k.x * kOne), y = int32_t(k.y * kOne);
      const Reduced whole = reduce(tile, v, zoom, x, y, ignore_alpha, nullptr);
      const Reduced part = reduce(tile, v, zoom, x, y, ignore_alpha, &k.extent);
      ASSERT_EQ(part.pixels.size(), whole.pixels.size()) << k.name;
      int sampled = 0;
      for (int j = 0; j < k.extent.rows; ++j) {
        for (int i = 0; i < k.extent.columns; ++i) {
          const int64_t px = part.x + int64_t(i) * part.a + int64_t(j) * part.c;
          const int64_t py = part.y + int64_t(i) * part.b + int64_t(j) * part.d;
          if (px < 0 || py < 0 || px >= part.right || py >= part.bottom) continue;
          const int row = int(py >> 16), column = int(px >> 16);
          const uint32_t got = part.pixels[size_t(row) * part.stride + column];
          ++sampled;
          ASSERT_EQ(got, whole.pixels[size_t(row) * part.stride + column])
              << k.name << " alpha ignored " << ignore_alpha << " at " << row << "," << column;
          if (k.block) {
            ASSERT_EQ(got, block_mean(tile, k.block, row, column, ignore_alpha))
                << k.name << " alpha ignored " << ignore_alpha << " at " << row << "," << column;
          }
        }
      }
      EXPECT_GT(sampled, 0) << k.name;
    }
  }
}

TEST(AveragingPixelsTest, TwoByTwoMeans) {
  struct Case {
    uint32_t p[4];
    bool ignore_alpha;
    uint32_t want;
  } const kCases[] = {
      {{grey(0), grey(0), grey(255), grey(255)}, false, grey(127)},
      {{0xFF112233, 0xFF445566, 0xFF000000, 0xFFFFFFFF}, false, 0xFFFFFFFF},  // all clear
      // Ignoring alpha weighs clear pixels like opaque ones; the top byte is still the mean.
      {{0xFF646464, 0xFF646464, 0xFF646464, 0xFF646464}, true, 0xFF646464},
      // Weights 255, 127 for red 200 and 100: (200 x 255 + 100 x 127) / 382 = 166.7 -> 166; top
      // (0 + 128 + 255 + 255) / 4 = 159.
      {{0x00C80000, 0x80640000, 0xFF000000, 0xFF000000}, false, 0x9FA60000},
  };
  for (auto const& k : kCases) {
    const uint32_t block[4] = {k.p[0], k.p[1], k.p[2], k.p[3]};
    EXPECT_EQ(a2x2(block, 2, k.ignore_alpha), k.want) << std::hex << k.want;
  }
  const uint8_t bytes[4] = {1, 2, 3, 4};
  EXPECT_EQ(a2x2(bytes, 2), 2);  // 10 / 4
}

TEST(AveragingRectTest, WidensToWholeBlocks) {
  struct Case {
    const char* name;
    bool on;
    double zoom;
    Rect in, want;
  } const kCases[] = {
      {"half size", true, 0.5, Rect{-3, 1, 7, 5}, Rect{-4, 0, 8, 6}},
      {"sixty percent", true, 0.6, Rect{4, -1, 9, 10}, Rect{3, -3, 9, 12}},
      {"quarter size", true, 0.25, Rect{5, 6, 6, 8}, Rect{4, 4, 8, 8}},
      {"full size", true, 1.0, Rect{-3, 1, 7, 5}, Rect{-3, 1, 7, 5}},
      {"averaging off", false, 0.5, Rect{-3, 1, 7, 5}, Rect{-3, 1, 7, 5}},
  };
  for (auto const& k : kCases) {
    ScopedHook<bool> setting(rasterizer_settings().area_averaging, k.on);
    Rect r = k.in;
    adjust_rect_for_areaav(r, zoom_fixed(k.zoom));
    EXPECT_EQ(r.top, k.want.top) << k.name;
    EXPECT_EQ(r.left, k.want.left) << k.name;
    EXPECT_EQ(r.bottom, k.want.bottom) << k.name;
    EXPECT_EQ(r.right, k.want.right) << k.name;
  }
}

TEST(AveragingBuffersTest, BuffersAreGrabbedOnFirstUseAndGivenBack) {
  release_averaging_buffers();
  EXPECT_FALSE(aguard.Holds(0));
  ASSERT_NE(aguard.Get(0), nullptr);
  EXPECT_TRUE(aguard.Holds(0));
  EXPECT_FALSE(aguard.Holds(1));
  EXPECT_EQ(aguard.Get(0), aguard.Get(0));
  release_averaging_buffers();
  EXPECT_FALSE(aguard.Holds(0));
}

}  // namespace
