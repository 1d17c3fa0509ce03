// Drawing a document small: the longer side fills the thumbnail at the scale 64 / that side, the
// picture keeps its orientation, and what the document does not cover keeps its white.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "documents/thumbnails/Thumbnail.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"

namespace {

// Each test paints a document, draws it through draw_thumbnail into a 64 x 64 buffer that starts
// white, and judges the result by the pixels alone. The map handed to the call points straight at
// the test's vector, so whatever was drawn can be read from there afterwards. The refusal test
// shares the same buffer setup and checks that the white survives.
constexpr int kSide = 64;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kLeftColour = 0x00C03020, kRightColour = 0x002040E0;

// Compares the three low bytes and ignores the top one, so 0x00C03020 matches 0xFFC03020. A
// difference of 1 per colour byte passes, which leaves room for rounding.
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1) return false;
  return true;
}

TEST(Thumbnail, TheLongerSideFillsItAndTheRestStaysWhite) {
  ASSERT_TRUE(RIP_init());
  struct Case {
    short height, width;
    int covered_rows, covered_columns;  // whole rows and columns the document covers
  } const cases[] = {
      {100, 200, 31, 63},  // scale 64/200: 100 rows become 31.99
      {200, 100, 63, 31},
      {64, 64, 64, 64},
      {30, 300, 6, 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    canvas* doc = make_picture(c.height, c.width, "thumbnail", kLeftColour, false);
    ASSERT_NE(doc, nullptr);
    // The right half another colour, so that the scale and the orientation show.
    std::vector<std::uint32_t> right(std::size_t(c.width - c.width / 2), kRightColour);
    for (int v = 0; v < c.height; ++v)
      ASSERT_TRUE(doc->plane(kColourPlane)->pb_put(v, c.width / 2, int(right.size()), right.data()));
    std::vector<std::uint32_t> pixels(kSide * kSide, kWhite);
    ThumbnailMap map{pixels.data(), kSide, kSide, kSide};
    const int longer = c.width > c.height ? c.width : c.height;
    // 16.16 fixed point, cut downwards: 4194304 / 200 gives 20971, so 200 columns cover 63.998 and
    // just 63 of them are whole.
    const std::int32_t scale = std::int32_t((std::int64_t(kSide) << 16) / longer);
    EXPECT_TRUE(draw_thumbnail(doc, Rect{0, 0, kSide, kSide}, map, scale));
    const int middle = c.covered_columns / 2;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const std::uint32_t p = pixels[std::size_t(y * kSide + x)];
        // Pixels next to an edge or to the colour change may be blends and go unchecked. With 31
        // covered rows, rows 0 to 29 must show the colours, 30 and 31 are free, and white is
        // required from 32 on.
        if (y >= c.covered_rows + 1 || x >= c.covered_columns + 1) {
          ASSERT_EQ(p, kWhite) << x << ", " << y << ": not covered";
        } else if (y < c.covered_rows - 1 && x < middle - 1) {
          ASSERT_TRUE(Near(p, kLeftColour)) << x << ", " << y << ": " << std::hex << p;
        } else if (y < c.covered_rows - 1 && x > middle + 1 && x < c.covered_columns - 1) {
          ASSERT_TRUE(Near(p, kRightColour)) << x << ", " << y << ": " << std::hex << p;
        }
      }
    dispose_picture(doc);
  }
}

TEST(Thumbnail, NothingToDrawIsRefused) {
  std::vector<std::uint32_t> pixels(kSide * kSide, kWhite);
  ThumbnailMap map{pixels.data(), kSide, kSide, kSide};
  EXPECT_FALSE(draw_thumbnail(nullptr, Rect{0, 0, kSide, kSide}, map, 0x10000));
  ThumbnailMap none{};
  canvas* doc = make_picture(10, 10, "thumbnail", kLeftColour, false);
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(draw_thumbnail(doc, Rect{0, 0, kSide, kSide}, none, 0x10000));
  EXPECT_FALSE(draw_thumbnail(doc, Rect{0, 0, kSide, kSide}, map, 0));
  dispose_picture(doc);
  // The calls with a null document and with scale 0 were given a usable map, so a refusal must
  // come before anything is written.
  for (std::uint32_t p : pixels) ASSERT_EQ(p, kWhite);
}

}  // namespace
