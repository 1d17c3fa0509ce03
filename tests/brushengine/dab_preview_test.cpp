// The brush previews: the dab drawn centred as grey, and the outline of the brush size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "DabTestSupport.h"

namespace {

constexpr uint32_t kUntouched = 0xDEADBEEF;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kBlack = 0;

// A preview image whose rows are `pad` pixels longer than its width, to show the stride is kept.
struct Preview {
  Preview(int rows, int cols, int pad = 3) : rows(rows), cols(cols), stride(cols + pad) {
    pixels.assign(size_t(rows) * stride, kUntouched);
  }
  uint32_t at(int row, int col) const { return pixels[size_t(row) * stride + col]; }
  int row_bytes() const { return stride * 4; }
  int rows, cols, stride;
  std::vector<uint32_t> pixels;
};

uint32_t Grey(int g) { return uint32_t(g) * 0x010101u; }

TEST(DabPreview, CircularDabIsCentredAsGrey) {
  DabHost host;
  host.bdef.profile = 6;
  Preview p(20, 20);
  display_brush_dab(nullptr, 4 * kOne, 0, p.pixels.data(), p.rows, p.cols, p.row_bytes());
  // The 12 x 12 dab goes to rows and columns 4 to 15.
  EXPECT_EQ(p.at(10, 10), kBlack);
  EXPECT_EQ(p.at(10, 12), kBlack);
  EXPECT_EQ(p.at(4, 4), kWhite);
  EXPECT_EQ(p.at(15, 15), kWhite);
  EXPECT_EQ(p.at(3, 10), kUntouched);
  EXPECT_EQ(p.at(10, 16), kUntouched);
  for (int row = 0; row < p.rows; ++row)
    for (int col = p.cols; col < p.stride; ++col) ASSERT_EQ(p.at(row, col), kUntouched);
}

TEST(DabPreview, ADabLargerThanTheImageLosesItsEdges) {
  DabHost host;
  host.bdef.profile = 6;
  Preview p(9, 10);
  display_brush_dab(nullptr, 20 * kOne, 0, p.pixels.data(), p.rows, p.cols, p.row_bytes());
  for (int row = 0; row < p.rows; ++row)
    for (int col = 0; col < p.cols; ++col) ASSERT_EQ(p.at(row, col), kBlack) << row << "," << col;
  for (int row = 0; row < p.rows; ++row) ASSERT_EQ(p.at(row, p.cols), kUntouched);
}

TEST(DabPreview, DabTypes) {
  DabHost host;
  struct Case {
    int dab_type;
    int black;  // pixels drawn black
    int drawn;  // pixels written at all
  } cases[] = {
      {1, 1, 1},     // the single pixel
      {13, 8, 100},  // a bar 2 x 4 pixels wide and 1 high, in its 10 x 10 square
      {28, 0, 0},    // beyond the last dab type: nothing
  };
  host.bdef.profile = 0;
  for (const Case& c : cases) {
    host.bdef.dab_type = c.dab_type;
    Preview p(16, 16, 0);
    display_brush_dab(nullptr, 4 * kOne, 0, p.pixels.data(), p.rows, p.cols, p.row_bytes());
    int black = 0, drawn = 0;
    for (uint32_t v : p.pixels) black += v == kBlack, drawn += v != kUntouched;
    EXPECT_EQ(black, c.black) << c.dab_type;
    EXPECT_EQ(drawn, c.drawn) << c.dab_type;
  }
  // A definition without thinness draws nothing.
  host.bdef.dab_type = 0;
  host.bdef.thinness = 0;
  Preview p(8, 8);
  display_brush_dab(nullptr, 2 * kOne, 0, p.pixels.data(), p.rows, p.cols, p.row_bytes());
  for (uint32_t v : p.pixels) ASSERT_EQ(v, kUntouched);
}

// The pencil profile is drawn only squeezed; its preview shows the pencil at rest, turned and
// thinned as the variant is, whatever matrix the last built pen left behind.
TEST(DabPreview, APencilShowsItsTipTurnedAndThinnedAsTheVariant) {
  DabHost host;
  host.bdef.profile = 13;
  host.bdef.max_x_squeeze = 1.5f, host.bdef.min_x_squeeze = 0.5f;
  // The painted pixels, their box, and how much darker the left half is than the right one
  // and the lower half than the upper one.
  struct Extent {
    int painted = 0, rows = 0, cols = 0;
    long left_heavier = 0, lower_heavier = 0;
  };
  auto preview = [&host](float thinness, int32_t angle) {
    host.bdef.thinness = thinness;
    Preview p(40, 40, 0);
    display_brush_dab(nullptr, 8 * kOne, angle, p.pixels.data(), p.rows, p.cols, p.row_bytes());
    Extent e;
    int top = p.rows, bottom = -1, left = p.cols, right = -1;
    for (int row = 0; row < p.rows; ++row)
      for (int col = 0; col < p.cols; ++col) {
        const uint32_t v = p.at(row, col);
        if (v == kUntouched || v == kWhite) continue;
        ++e.painted;
        top = std::min(top, row), bottom = std::max(bottom, row);
        left = std::min(left, col), right = std::max(right, col);
        const long dark = 255 - long(v & 0xFF);
        e.left_heavier += col < p.cols / 2 ? dark : -dark;
        e.lower_heavier += row >= p.rows / 2 ? dark : -dark;
      }
    if (e.painted) e.rows = bottom - top + 1, e.cols = right - left + 1;
    return e;
  };
  const Extent upright = preview(1, 0);
  ASSERT_GT(upright.painted, 20) << "the pencil draws its dab";
  EXPECT_GT(upright.left_heavier, 0) << "full at the tail, fading to the tip on the right";
  EXPECT_GT(upright.left_heavier, 2 * std::abs(upright.lower_heavier)) << "and even across";

  // A squeezed pen built last leaves its matrix; the preview is the same.
  DabHost::SetForwards(kOne, 0, 0, 4 * kOne);
  const Extent after_build = preview(1, 0);
  EXPECT_EQ(after_build.painted, upright.painted);
  EXPECT_EQ(after_build.left_heavier, upright.left_heavier);

  const Extent thin = preview(0.5f, 0);
  EXPECT_GT(thin.painted, 0);
  EXPECT_LT(thin.rows, upright.rows) << "thinned across";
  EXPECT_EQ(thin.cols, upright.cols);

  const Extent turned = preview(1, 102944);  // a quarter turn: the tail goes down
  EXPECT_GT(turned.lower_heavier, 2 * std::abs(turned.left_heavier));
}

TEST(DabPreview, SizeOutline) {
  DabHost host;
  host.bdef.radius = 4;
  struct Case {
    float min_fraction;
    int32_t f3;  // the forward matrix's vertical scale
    int x, y;
    uint32_t expected;
  } cases[] = {
      {1, kOne, 0, 0, kBlack},          // the centre
      {1, kOne, 2, 0, Grey(0)},         // inside
      {1, kOne, 4, 0, Grey(128)},       // on the edge: (0.5 * 127.5 / 0.5) rounded
      {1, kOne, 6, 0, kUntouched},      // outside
      {0.5f, kOne, 4, 0, Grey(192)},    // the outer edge of the band
      {0.5f, kOne, 3, 0, Grey(128)},    // the band between the radii
      {0.5f, kOne, 2, 0, Grey(64)},     // the inner edge
      {0.5f, kOne, 1, 0, Grey(0)},      // inside the least radius
      {1, 2 * kOne, 0, 2, Grey(128)},   // half as high: y 2 is at the edge
      {1, 2 * kOne, 0, 3, kUntouched},  // and y 3 outside
  };
  for (const Case& c : cases) {
    host.bdef.min_radius_fraction = c.min_fraction;
    DabHost::SetForwards(kOne, 0, 0, c.f3);
    Preview p(16, 16);
    brush_fpu(p.pixels.data(), p.rows, p.cols, p.row_bytes(), 1.0f);
    EXPECT_EQ(p.at(8 + c.y, 8 + c.x), c.expected) << c.min_fraction << " " << c.x << "," << c.y;
  }
}

}  // namespace
