// Pictures as pic buffers of a given size, and the thumbnail frame: which pixels it inverts, and
// that drawing it twice leaves the surface as it was.
#include <gtest/gtest.h>

#include <vector>

#include "brushlibrary/variants/IconPictures.h"
#include "documents/pict/PictDecoder.h"
#include "platform/surfaces/Surface.h"
#include "raster/MemoryHelpers.h"

namespace {

// A version 2 picture of the frame's size that draws nothing: white all over.
pict::Picture blank_picture(int height, int width) {
  std::vector<uint8_t> b;
  // Words are stored high byte first, whatever the byte order of the machine.
  auto u16 = [&](unsigned v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
  };
  // The frame goes in twice with the same numbers, in the order top, left, bottom, right: a 64 x
  // 65 picture gives 0, 0, 64, 65.
  auto frame = [&] {
    for (int v : {0, 0, height, width}) u16(unsigned(v));
  };
  u16(0);
  frame();
  u16(0x0011);
  u16(0x02FF);
  u16(0x0C00);
  u16(0xFFFE);
  u16(0);
  for (unsigned v : {0x0048u, 0u, 0x0048u, 0u}) u16(v);
  frame();
  u16(0);
  u16(0);
  u16(0x00FF);
  auto picture = pict::Picture::parse(b);
  EXPECT_TRUE(picture.has_value());
  return *picture;
}

TEST(IconPictures, PicturesBecomePicBuffersOfTheAskedSize) {
  struct Case {
    int height, width;
    short rows, columns;
  } const cases[] = {{64, 65, 64, 65}, {64, 65, 30, 30}, {2, 3, 30, 30}};
  // The cases keep the picture's size, shrink it and enlarge it. White scales to white, so a pixel
  // left unwritten shows in the loop below.
  for (auto const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << "x" << c.width << " -> " << c.rows << "x" << c.columns);
    pict::Picture const picture = blank_picture(c.height, c.width);
    char** pic = PICT_to_icon_pic(picture, c.rows, c.columns);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic_rows(pic), c.rows);
    EXPECT_EQ(pic_columns(pic), c.columns);
    uint32_t const* px = pic_pixels(pic);
    for (int i = 0; i < c.rows * c.columns; ++i) ASSERT_EQ(px[i], pict::kWhite) << i;
    // The buffer belongs to the caller and has to be disposed of here.
    FullDisposeHandle(pic);
  }
  char** own = PICT_to_PIKT(blank_picture(64, 65));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(pic_rows(own), 64);
  EXPECT_EQ(pic_columns(own), 65);
  FullDisposeHandle(own);
}

std::vector<uint32_t> snapshot(platform::Surface const& s) {
  std::vector<uint32_t> out;
  // Copied row by row at exactly the surface's width, so pixel x, y is found at y * width + x.
  for (int y = 0; y < s.height(); ++y) out.insert(out.end(), s.row(y), s.row(y) + s.width());
  return out;
}

// Four strips, two pixels thick, run round the outside like a pinwheel, each taking one corner.
// With top 4, left 5, bottom 10 and right 12, the left strip covers x 3 to 4 and y 4 to 11, and
// the bottom strip x 5 to 13 and y 10 to 11.
bool in_frame(int x, int y, Rect const& r) {
  bool const left = x >= r.left - 2 && x < r.left && y >= r.top && y < r.bottom + 2;
  bool const bottom = x >= r.left && x < r.right + 2 && y >= r.bottom && y < r.bottom + 2;
  bool const right = x >= r.right && x < r.right + 2 && y >= r.top - 2 && y < r.bottom;
  bool const top = x >= r.left - 2 && x < r.right && y >= r.top - 2 && y < r.top;
  // Exactly one strip may hold the pixel, as a second inversion would cancel the first.
  return left + bottom + right + top == 1;
}

TEST(IconPictures, SelectInvertFramesTheRectangleAndTwiceErasesIt) {
  // One rectangle lies inside, two touch the surface's edges so that part of the frame falls
  // outside, and an empty one still gets a frame: a 4 x 4 block around its point.
  Rect const cases[] = {{4, 5, 10, 12}, {0, 0, 6, 6}, {15, 18, 20, 20}, {3, 3, 3, 3}};
  for (Rect const& r : cases) {
    SCOPED_TRACE(testing::Message() << r.top << "," << r.left << "," << r.bottom << "," << r.right);
    platform::Surface s(20, 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) s.setPixel(x, y, 0xFF000000u | uint32_t(x * 10) << 8 | uint32_t(y * 10));
    std::vector<uint32_t> const before = snapshot(s);
    select_invert(s, r);
    std::vector<uint32_t> const framed = snapshot(s);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        uint32_t const was = before[size_t(y * 20 + x)];
        uint32_t const now = framed[size_t(y * 20 + x)];
        // The mask leaves the alpha byte alone, and applying it twice restores the colour.
        uint32_t const expected = in_frame(x, y, r) ? (was ^ 0x00FFFFFFu) : was;
        ASSERT_EQ(now, expected) << x << "," << y;
      }
    select_invert(s, r);
    EXPECT_EQ(snapshot(s), before);
  }
}

}  // namespace
