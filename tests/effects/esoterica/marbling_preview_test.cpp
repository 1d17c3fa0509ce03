// The marbling dialog's preview: the area fitted into the box (wide areas centred vertically, tall
// and square ones horizontally), the rows and columns it samples including an area one pixel wide
// or high, the rake's lines and a wavelength of 0 drawing straight ones, and the dash patterns
// one pixel further on each.
#include <gtest/gtest.h>

#include "effects/effect_document.h"
#include "effects/esoterica/MarblingPreview.h"

namespace effecttest {
namespace {

TEST(MarblingPreview, TheAreaFitsTheBoxCentredTheShortWay) {
  const Rect box{10, 20, 10 + 120, 20 + 200};  // 200 wide, 120 high
  struct Case {
    const char* what;
    int w, h;
    Rect expected;
  } const cases[] = {
      {"wide: as wide as the box, centred vertically", 400, 100, Rect{45, 20, 95, 220}},
      {"tall: as tall as the box, centred horizontally", 100, 400, Rect{10, 105, 130, 135}},
      {"square: as tall as the box", 50, 50, Rect{10, 60, 130, 180}},
      {"one pixel high: a row of the preview", 300, 1, Rect{69, 20, 70, 220}},
      {"one pixel wide: a column", 1, 300, Rect{10, 119, 130, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rect r = marble_preview_rect(box, c.w, c.h);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.bottom, c.expected.bottom);
    EXPECT_EQ(r.right, c.expected.right);
  }
}

class MarblingPreviewPixels : public EffectDocument {};

TEST_F(MarblingPreviewPixels, TheCornersShowTheAreasCornersAndASinglePixelSideItsOnlyRow) {
  Paint();
  const Rect area{5, 7, 5 + 20, 7 + 30};
  const std::vector<uint32_t> px = mb_sample_pixmap(doc, area, 12, 8);
  ASSERT_EQ(px.size(), 96u);
  EXPECT_EQ(px.front(), At(7, 5));
  EXPECT_EQ(px[11], At(36, 5));
  EXPECT_EQ(px[7 * 12], At(7, 24));
  EXPECT_EQ(px.back(), At(36, 24));
  // An area one pixel high sampled into a preview one pixel high: its one row, no division by 0.
  const Rect row{9, 0, 10, kWidth};
  const std::vector<uint32_t> line = mb_sample_pixmap(doc, row, 20, 1);
  ASSERT_EQ(line.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(line[size_t(i)], At(marble_sample_index(i, 20, kWidth), 9));
  EXPECT_EQ(marble_sample_index(0, 1, 7), 3) << "a preview one pixel wide shows the middle";
}

TEST(MarblingRake, LinesEverySpacingAndAWavelengthOfZeroDrawsThemStraight) {
  // Spacing a quarter of 100 pixels, offset 0: lines at 0, 25, 50, 75 (16.16).
  const MarbleRake flat = marble_rake(0x4000, 0, 0, 0x4000, 0, 80, 100);
  ASSERT_EQ(flat.lines.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(flat.lines[i], std::int64_t(25 * i) << 16);
  const MarbleRake noWave = marble_rake(0x4000, 0, 0x8000, 0, 0, 80, 100);
  for (std::int32_t o : noWave.offsets) EXPECT_EQ(o, 0);
  const MarbleRake wavy = marble_rake(0x4000, 0, 0x8000, 0x4000, 0, 80, 100);
  ASSERT_EQ(wavy.offsets.size(), 80u);
  const auto [lo, hi] = std::minmax_element(wavy.offsets.begin(), wavy.offsets.end());
  EXPECT_NEAR(*hi / 65536.0, 12.5, 0.1) << "half the spacing";
  EXPECT_NEAR(*lo / 65536.0, -12.5, 0.1);
  EXPECT_LE(wavy.lines.front() - (25 << 16) + *hi, 0)
      << "the line before the first lies wholly above the top";
  EXPECT_GT(wavy.lines.front() + *hi, 0);
}

TEST(MarblingRake, EachPatternIsOnePixelFurtherAlongThePull) {
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const MarblePattern& now = marble_dash_pattern(kMarbleLeftToRight, k);
    const MarblePattern& next = marble_dash_pattern(kMarbleLeftToRight, k + 1);
    EXPECT_EQ(next[0], std::uint8_t(now[0] >> 1 | now[0] << 7)) << "one bit to the right";
    const MarblePattern& back = marble_dash_pattern(kMarbleRightToLeft, k + 1);
    EXPECT_EQ(back[0], std::uint8_t(marble_dash_pattern(kMarbleRightToLeft, k)[0] << 1 |
                                    marble_dash_pattern(kMarbleRightToLeft, k)[0] >> 7));
    const MarblePattern& down = marble_dash_pattern(kMarbleTopToBottom, k);
    const MarblePattern& downNext = marble_dash_pattern(kMarbleTopToBottom, k + 1);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(downNext[size_t((r + 1) % 8)], down[size_t(r)]) << "one row down";
  }
}

}  // namespace
}  // namespace effecttest
