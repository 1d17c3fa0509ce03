// The soft shadows: the falloff table's fixed-point values, the drop shadow's regions (full
// centre, faintest outer ring, corners darkened twice where they overlap), the inner shadow's
// falloff continuing under a clip, lightening when inverted and the shaped shadow of a mask.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "palettes/picturecontrols/SoftShadows.h"
#include "picture/pixels/PicConversions.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"

namespace {

using namespace palettes;

// A picture of rows × columns filled with one pixel, freed at the end of the case.
struct Canvas {
  Canvas(short rows_, short columns_, std::uint32_t fill) : rows(rows_), columns(columns_) {
    pic = make_new_pic(rows, columns);
    std::fill(pic_pixels(pic), pic_pixels(pic) + long(rows) * columns, fill);
  }
  ~Canvas() { FullDisposeHandle(pic); }
  std::uint32_t at(int y, int x) const { return pic_pixels(pic)[y * columns + x] & 0xFFFFFF; }
  int blue(int y, int x) const { return int(at(y, x) & 0xFF); }
  short rows, columns;
  char** pic;
};

constexpr std::uint32_t kWhite = 0xFFFFFF;

TEST(SoftShadows, TheFalloffTableHoldsTheCubicInFixedPoint) {
  compute_shadow_kernal_table();
  const std::uint16_t* k = arbshadow_kernal_table();
  ASSERT_NE(k, nullptr);
  const struct {
    int index;
    int value;
  } cases[] = {{0, 4096}, {100, 3688}, {256, 2048}, {400, 502}, {511, 0}};
  for (const auto& c : cases) EXPECT_EQ(k[c.index], c.value) << c.index;
  EXPECT_TRUE(std::is_sorted(k, k + kShadowKernelSize, std::greater<>())) << "it only falls";
  compute_shadow_kernal_table();
  EXPECT_EQ(arbshadow_kernal_table(), k) << "made once";
}

TEST(SoftShadows, TheDropShadowAreaIsTheMovedRectangleGrownByHalfTheWidth) {
  const struct {
    Rect r;
    short dh, dv, width;
    Rect area;
  } cases[] = {
      {{10, 10, 50, 50}, 0, 0, 8, {6, 6, 54, 54}},
      {{10, 10, 50, 50}, 3, 3, 6, {10, 10, 56, 56}},
      {{10, 10, 50, 50}, -2, 1, 7, {8, 5, 54, 51}},  // 7 / 2 grows by 3
  };
  for (const auto& c : cases) {
    Rect out{};
    get_outside_shadow_rect(&c.r, c.dh, c.dv, c.width, &out);
    EXPECT_EQ(std::tie(out.top, out.left, out.bottom, out.right),
              std::tie(c.area.top, c.area.left, c.area.bottom, c.area.right))
        << c.dh << "," << c.dv << " width " << c.width;
  }
}

TEST(SoftShadows, ADropShadowIsFullInItsCentreAndFaintestAtItsOuterRing) {
  // A 40 × 40 rectangle at (10, 10) with width 8: the shadow covers (6, 6)-(54, 54).
  Canvas c(60, 60, kWhite);
  const Rect r{10, 10, 50, 50}, clip{0, 0, 60, 60};
  render_outside_shadow(&r, 0, 0, 8, 65536, c.pic, &clip, false);
  for (int y = 14; y < 46; ++y)
    for (int x = 14; x < 46; ++x) ASSERT_EQ(c.at(y, x), 0u) << "centre " << x << "," << y;
  EXPECT_EQ(c.at(5, 30), kWhite) << "outside the shadow";
  EXPECT_EQ(c.at(30, 54), kWhite);
  // Across a band the falloff steps through the table from half a step in: 8 pixels, 64 entries
  // apart, starting at entry 32.
  const int band[] = {2, 23, 59, 103, 151, 195, 231, 252};
  for (int j = 0; j < 8; ++j) {
    EXPECT_EQ(c.blue(13 - j, 30), band[j]) << "top band, " << j << " out";
    EXPECT_EQ(c.blue(30, 46 + j), band[j]) << "right band, " << j << " out";
  }
  // Corners multiply both falloffs: next to the centre almost full, at the far corner nothing.
  EXPECT_EQ(c.blue(13, 13), 5);
  EXPECT_EQ(c.blue(13, 6), 252);
  EXPECT_EQ(c.at(6, 6), kWhite);
  // Going out from the centre, each ring is lighter than the one inside it.
  for (int y = 13; y > 6; --y) EXPECT_LT(c.blue(y, 30), c.blue(y - 1, 30)) << y;
  for (int x = 46; x < 53; ++x) EXPECT_LT(c.blue(30, x), c.blue(30, x + 1)) << x;
  // The outer ring is the lightest part of the shadow; corners are lighter still than edges.
  int outer_min = 255;
  for (int i = 6; i < 54; ++i)
    for (int v : {c.blue(6, i), c.blue(53, i), c.blue(i, 6), c.blue(i, 53)})
      outer_min = std::min(outer_min, v);
  for (int y = 7; y < 53; ++y)
    for (int x = 7; x < 53; ++x) ASSERT_LE(c.blue(y, x), outer_min) << x << "," << y;
  EXPECT_GT(c.blue(6, 6), c.blue(6, 30));
  // Symmetric about the middle.
  for (int i = 6; i < 54; ++i) EXPECT_EQ(c.at(i, 8), c.at(59 - i, 51)) << i;
}

TEST(SoftShadows, ANarrowDropShadowHasNoCentreAndItsOverlapIsDarkenedTwice) {
  // 2 wide with width 8: 10 wide, so the left and right corners and bands share columns 2 to 7.
  Canvas twice(40, 20, kWhite);
  const Rect r{10, 5, 30, 7}, clip{0, 0, 40, 20};
  render_outside_shadow(&r, 0, 0, 8, 65536, twice.pic, &clip, false);
  // The same column darkened by one side alone: a shadow wide enough not to overlap, seen
  // the same distance in from its left edge.
  const Rect wide{10, 5, 30, 25};
  Canvas wide_pic(40, 40, kWhite);
  const Rect wide_clip{0, 0, 40, 40};
  render_outside_shadow(&wide, 0, 0, 8, 65536, wide_pic.pic, &wide_clip, false);
  // Column 1 (S's second column) lies only in the left regions: as in the wide shadow.
  EXPECT_EQ(twice.at(20, 2), wide_pic.at(20, 2));
  // Column 5 lies in the left and right bands: darker than one band makes it.
  EXPECT_LT(twice.blue(20, 5), wide_pic.blue(20, 5));
  EXPECT_NE(twice.at(20, 5), 0u) << "no full-strength centre";
}

TEST(SoftShadows, StrengthZeroChangesNothingAndInvertLightensBlack) {
  Canvas plain(30, 30, 0x336699);
  const Rect r{8, 8, 20, 20}, clip{0, 0, 30, 30};
  render_outside_shadow(&r, 3, 3, 6, 0, plain.pic, &clip, false);
  render_inside_shadow(&r, 6, 0, plain.pic, &clip, false);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(plain.at(y, x), 0x336699u);
  Canvas white(30, 30, kWhite), black(30, 30, 0);
  render_outside_shadow(&r, 3, 3, 6, 0x8000, white.pic, &clip, false);
  render_outside_shadow(&r, 3, 3, 6, 0x8000, black.pic, &clip, true);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(black.at(y, x), white.at(y, x) ^ kWhite) << x << "," << y;
  EXPECT_GT(black.blue(15, 15), 0) << "lighter";
}

TEST(SoftShadows, AClippedInnerShadowKeepsTheFalloffOfTheRowsItCutOff) {
  const Rect r{10, 10, 30, 30};
  Canvas whole(20, 20, kWhite);
  const Rect whole_clip{10, 10, 30, 30};
  render_inside_shadow(&r, 6, 0x8000, whole.pic, &whole_clip, false);
  // The clip starts 3 rows below the top: its first row looks like the fourth row of the whole.
  Canvas cut(17, 20, kWhite);
  const Rect cut_clip{13, 10, 30, 30};
  render_inside_shadow(&r, 6, 0x8000, cut.pic, &cut_clip, false);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(cut.at(y, x), whole.at(y + 3, x)) << x << "," << y;
  // The top row fades downward; the corner is darkened by both bands.
  EXPECT_LT(whole.blue(0, 10), whole.blue(1, 10));
  EXPECT_EQ(whole.at(6, 10), kWhite) << "below the band";
  EXPECT_LT(whole.blue(0, 0), whole.blue(0, 10));
  EXPECT_EQ(whole.at(10, 10), kWhite) << "inside the bands";
}

TEST(SoftShadows, AWidthBelowOneOrAMissingPictureDrawsNothing) {
  Canvas c(10, 10, kWhite);
  const Rect r{2, 2, 8, 8}, clip{0, 0, 10, 10};
  render_outside_shadow(&r, 0, 0, 0, 65536, c.pic, &clip, false);
  render_inside_shadow(&r, 0, 65536, c.pic, &clip, false);
  render_outside_shadow(&r, 0, 0, 4, 65536, nullptr, &clip, false);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(c.at(y, x), kWhite);
  // A clip larger than the picture writes only the pixels the picture has.
  const Rect big{0, 0, 100, 100}, around{-20, -20, 120, 120};
  render_outside_shadow(&around, 0, 0, 4, 65536, c.pic, &big, false);
  EXPECT_EQ(c.at(9, 9), 0u);
}

TEST(SoftShadows, AShadowMaskDarkensThroughItsBytes) {
  char** mask = make_new_pic8(2, 2);
  std::uint8_t* m = pic8_pixels(mask);
  m[0] = 0, m[1] = 255, m[2] = 128, m[3] = 255;
  Canvas c(4, 4, kWhite);
  const Rect src{0, 0, 2, 2}, dst{1, 1, 3, 3};
  shadow_to_pic_general(mask, &src, c.pic, &dst, 65536);
  EXPECT_EQ(c.at(1, 1), kWhite);
  EXPECT_EQ(c.at(1, 2), 0u);
  EXPECT_NEAR(c.blue(2, 1), 127, 1) << "half a mask, half as dark";
  EXPECT_EQ(c.at(0, 0), kWhite);
  // Half strength under a full mask halves; a rectangle off the picture or of another size
  // changes nothing.
  Canvas half(4, 4, kWhite);
  shadow_to_pic_general(mask, &src, half.pic, &dst, 0x8000);
  EXPECT_EQ(half.blue(1, 2), 127);
  const Rect off{3, 3, 5, 5}, bigger{0, 0, 3, 3};
  Canvas untouched(4, 4, kWhite);
  shadow_to_pic_general(mask, &src, untouched.pic, &off, 65536);
  shadow_to_pic_general(mask, &src, untouched.pic, &bigger, 65536);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) ASSERT_EQ(untouched.at(y, x), kWhite);
  FullDisposeHandle(mask);
}

}  // namespace
