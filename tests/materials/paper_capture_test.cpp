// Capturing a paper: the crossfade cut to the rectangle, the size kept, the grey of each pixel,
// and the blend that makes the first rows and columns continue the ones cut off.

#include <gtest/gtest.h>

#include <vector>

#include "materials/papers/PaperCapture.h"
#include "materials/papers/PaperItem.h"

namespace {

// A picture whose pixel (x, y) has red x, green y and blue x + y (low bytes).
std::vector<uint32_t> Picture(int w, int h) {
  std::vector<uint32_t> p(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p[size_t(y * w + x)] = uint32_t((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x + y) & 0xFF));
  return p;
}

TEST(PaperCapture, TheCrossfadeIsCutToTheRectangle) {
  struct Case {
    int w, h, crossfade, width, height;
  } cases[] = {
      {100, 60, 40, 70, 30},                       // cut to 30 by the height
      {100, 60, 0, 100, 60}, {10, 100, 8, 5, 95},  // cut to 5 by the width
      {3, 3, 200, 2, 2},     {1, 1, 5, 1, 1},
  };
  for (const Case& c : cases) {
    const std::vector<uint32_t> pixels = Picture(c.w, c.h);
    const std::vector<uint8_t> item =
        capture_texture(pixels.data(), c.w, Rect{0, 0, short(c.h), short(c.w)}, c.crossfade);
    PaperItemView view;
    ASSERT_TRUE(paper_item_view(item.data(), long(item.size()), false, view)) << c.w << "x" << c.h;
    EXPECT_EQ(view.width, c.width) << c.w << "x" << c.h << " with " << c.crossfade;
    EXPECT_EQ(view.height, c.height) << c.w << "x" << c.h << " with " << c.crossfade;
  }
}

TEST(PaperCapture, WithoutCrossfadeTheRectangleComesAsItsGrey) {
  const std::vector<uint32_t> pixels = Picture(20, 12);
  const Rect area{2, 3, 10, 15};
  const std::vector<uint8_t> item = capture_texture(pixels.data(), 20, area, 0);
  PaperItemView view;
  ASSERT_TRUE(paper_item_view(item.data(), long(item.size()), false, view));
  for (int y = 0; y < view.height; ++y)
    for (int x = 0; x < view.width; ++x)
      ASSERT_EQ(paper_item_grey(view, y, x), capture_grey(pixels[size_t((y + 2) * 20 + x + 3)]))
          << x << "," << y;
  EXPECT_EQ(capture_grey(0xFFFFFF), 255);
  EXPECT_EQ(capture_grey(0x000000), 0);
  EXPECT_EQ(capture_grey(0xFF0000), 77);  // (30 x 255 + 50) / 100
}

TEST(PaperCapture, TheFirstColumnsAndRowsContinueTheOnesCutOff) {
  const int w = 40, h = 30, o = 10;
  const std::vector<uint32_t> pixels = Picture(w, h);
  const std::vector<uint8_t> item = capture_texture(pixels.data(), w, Rect{0, 0, short(h), short(w)}, o);
  PaperItemView view;
  ASSERT_TRUE(paper_item_view(item.data(), long(item.size()), false, view));
  ASSERT_EQ(view.width, w - o);
  ASSERT_EQ(view.height, h - o);
  // Past the crossfade the pixels are untouched; at its start they are the cut-off ones'.
  EXPECT_EQ(paper_item_grey(view, 15, 15), capture_grey(pixels[15 * w + 15]));
  EXPECT_EQ(paper_item_grey(view, 15, 0), capture_grey(pixels[15 * w + (w - o)]));
  EXPECT_EQ(paper_item_grey(view, 0, 20), capture_grey(pixels[(h - o) * w + 20]));
  // Across the seam the grey changes no more than inside the picture.
  for (int y = o; y < view.height; ++y)
    EXPECT_LE(std::abs(int(paper_item_grey(view, y, view.width - 1)) - int(paper_item_grey(view, y, 0))), 3)
        << y;
}

}  // namespace
