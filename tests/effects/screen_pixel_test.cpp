// The display's conversion between raster pixels (straight colour under a transparency byte) and
// window surface pixels (premultiplied) agrees with the platform's own.
#include <gtest/gtest.h>

#include "picture/display/RasterizeScreenPixel.h"
#include "platform/surfaces/Pixel.h"

namespace {

// Sweeps packed pixels through the display's converters and compares each result with the
// platform's arithmetic or a fixed value. Raster top bytes count transparency, so the expected
// side flips them first: t = 64 becomes opacity 191 before premultiplying.
TEST(ScreenPixelTest, RasterToScreenIsThePlatformsPremultiplyOfTheOpacity) {
  for (uint32_t t = 0; t < 256; ++t) {
    for (uint32_t c = 0; c < 256; c += 5) {
      const uint32_t raster = t << 24 | c << 16 | (255 - c) << 8 | (c * 7 & 0xFF);
      const uint32_t straight = (255 - t) << 24 | (raster & 0x00FFFFFF);
      ASSERT_EQ(screen_from_raster_pixel(raster), platform::premultiply(straight)) << std::hex << raster;
    }
  }
}

TEST(ScreenPixelTest, ScreenToRasterIsThePlatformsUnpremultiply) {
  for (uint32_t a = 1; a < 256; ++a) {
    // Colour stops at alpha because a premultiplied channel can't exceed it; a - c and c / 2 stay
    // within it too.
    for (uint32_t c = 0; c <= a; c += 3) {
      const uint32_t screen = a << 24 | c << 16 | (a - c) << 8 | (c / 2);
      const uint32_t straight = platform::unpremultiply(screen);
      ASSERT_EQ(raster_from_screen_pixel(screen), (255 - a) << 24 | (straight & 0x00FFFFFF))
          << std::hex << screen;
    }
  }
  EXPECT_EQ(raster_from_screen_pixel(0), 0xFF000000u);  // clear stays clear
}

TEST(ScreenPixelTest, BandPixelsShowOpaqueWhateverTheirTopByte) {
  struct Case {
    uint32_t band, screen;
  } const kCases[] = {{0x00123456, 0xFF123456}, {0xFF123456, 0xFF123456}, {0x80FFFFFF, 0xFFFFFFFF}};
  for (auto const& k : kCases) EXPECT_EQ(screen_from_band_pixel(k.band), k.screen) << std::hex << k.band;
}

TEST(ScreenPixelTest, OpaquePixelsSurviveTheRoundTrip) {
  // Adding 0x10101 raises all three channels together, giving the 256 greys from black to
  // 0xFFFFFF, each with top byte 0, which is opaque here.
  for (uint32_t c = 0; c < 0x1000000; c += 0x10101) {
    ASSERT_EQ(raster_from_screen_pixel(screen_from_raster_pixel(c)), c);
  }
}

}  // namespace
