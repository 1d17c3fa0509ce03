// The surface's own pixel access: fill (both of its ways), what cairo drew seen through row(),
// and pixels and sizes kept by moves and clones.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "platform/surfaces/Surface.h"

namespace {

using platform::CairoContext;
using platform::Surface;

void ExpectEvery(const Surface& s, std::uint32_t value) {
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) ASSERT_EQ(s.pixel(x, y), value) << x << "," << y;
}

TEST(SurfacePixels, FillSetsEveryPixelOfEveryShape) {
  struct Case {
    int width, height;
    std::uint32_t value;
  } const cases[] = {
      {1, 1, 0xFF336699},  {3, 5, 0x00000000},  {3, 5, 0xFFFFFFFF},  // four equal bytes
      {17, 2, 0x80402010}, {17, 2, 0x7F7F7F7F}, {64, 33, 0xFF000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " 0x" << std::hex << c.value);
    Surface s(c.width, c.height);
    s.fill(0x12345678);
    s.fill(c.value);
    ExpectEvery(s, c.value);
  }
}

TEST(SurfacePixels, DrawingThroughAContextShowsInRowsOnceItGoes) {
  Surface s(8, 4);
  s.fill(0xFF0000FF);
  {
    CairoContext cr(s);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_rectangle(cr, 2, 1, 3, 2);
    cairo_fill(cr);
  }
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
      EXPECT_EQ(s.pixel(x, y), inside ? 0xFFFFFFFFu : 0xFF0000FFu) << x << "," << y;
    }
  // Written through row(): cairo sees it after markDirty.
  s.row(0)[0] = 0xFF00FF00;
  s.markDirty();
  Surface copy = s.clone();
  EXPECT_EQ(copy.pixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(copy.pixel(3, 2), 0xFFFFFFFFu);
}

TEST(SurfacePixels, MovesKeepPixelsAndSizesAndLeaveTheSourceEmpty) {
  Surface a(5, 3);
  a.fill(0xFFABCDEF);
  Surface b(std::move(a));
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(a.width(), 0);
  EXPECT_EQ(b.width(), 5);
  EXPECT_EQ(b.height(), 3);
  EXPECT_GE(b.strideBytes(), 20);
  ExpectEvery(b, 0xFFABCDEF);
  Surface c(2, 2);
  c = std::move(b);
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(c.width(), 5);
  ExpectEvery(c, 0xFFABCDEF);
  c.fill(0);
  ExpectEvery(c, 0);
}

// Surfaces of some megabytes have memory of their own (in huge pages where the system gives them):
// below, at and past a whole huge page, and the size of a screen. Each starts transparent to its
// last pixel, takes drawing there, and copies like a small one.
TEST(SurfacePixels, LargeSurfacesStartClearAndDrawToTheirLastPixel) {
  struct Case {
    int width, height;
  } const cases[] = {{1024, 511}, {1024, 512}, {1024, 513}, {1280, 800}, {1000, 1001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Surface s(c.width, c.height);
    ExpectEvery(s, 0);
    {
      CairoContext cr(s);
      cairo_set_source_rgba(cr, 1, 1, 1, 1);
      cairo_rectangle(cr, c.width - 2, c.height - 1, 2, 1);
      cairo_fill(cr);
    }
    EXPECT_EQ(s.pixel(c.width - 1, c.height - 1), 0xFFFFFFFFu);
    EXPECT_EQ(s.pixel(c.width - 3, c.height - 1), 0u);
    const Surface copy = s.clone();
    EXPECT_EQ(copy.pixel(c.width - 2, c.height - 1), 0xFFFFFFFFu);
    EXPECT_EQ(copy.pixel(0, 0), 0u);
  }
}

}  // namespace
