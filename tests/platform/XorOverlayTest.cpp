// The exclusive-or overlay of a window: an outline drawn twice is gone, shared corners are not
// lost, drawing is clipped, and the composed screen shows the overlay inverted over the window
// (not where another window stands in front) while the window's own pixels stay as they were.
#include <gtest/gtest.h>

#include <vector>

#include "platform/windows/Screen.h"
#include "platform/windows/Window.h"
#include "platform/windows/XorOverlay.h"

namespace platform {
namespace {

TEST(XorOverlay, TheSameOutlineTwiceTakesItAway) {
  XorOverlay o;
  o.resize(20, 20);
  const std::vector<Point> square = {{2, 2}, {10, 2}, {10, 8}, {2, 8}};
  const Rect all{0, 0, 20, 20};
  o.drawPolyline(square, true, all);
  // The frame of 9 x 7 pixels: 2 * 9 + 2 * 5 pixels, each corner once.
  EXPECT_EQ(o.pixels().size(), 28u);
  for (Point corner : square) EXPECT_TRUE(o.at(corner.x, corner.y)) << corner.x << "," << corner.y;
  EXPECT_FALSE(o.at(5, 5)) << "inside is untouched";
  o.drawPolyline(square, true, all);
  EXPECT_TRUE(o.empty());

  // Overlapping outlines: the shared pixels cancel, the rest stays.
  o.drawPolyline({{0, 0}, {5, 0}}, false, all);
  o.drawPolyline({{3, 0}, {8, 0}}, false, all);
  EXPECT_EQ(o.pixels().size(), 6u) << "0-2 and 6-8";
  EXPECT_FALSE(o.at(4, 0));
  o.clear();
  EXPECT_TRUE(o.empty());

  o.drawPolyline(square, true, Rect{0, 0, 6, 20});
  for (Point p : o.pixels()) EXPECT_LT(p.x, 6) << "clipped";
  o.resize(30, 30);
  EXPECT_TRUE(o.empty()) << "a new size clears it";
}

TEST(XorOverlay, AGreyPenInvertsTheCheckerboardHalfAnchoredAtItsOrigin) {
  XorOverlay o;
  o.resize(20, 20);
  const std::vector<Point> square = {{2, 2}, {10, 2}, {10, 8}, {2, 8}};
  const Rect all{0, 0, 20, 20};
  for (Point origin : {Point{0, 0}, Point{1, 0}, Point{7, 4}}) {
    o.drawPolyline(square, true, all, XorPen{true, origin});
    const std::vector<Point> lit = o.pixels();
    EXPECT_EQ(lit.size(), 14u) << "half of the 28 pixels of the frame";
    for (Point p : lit) EXPECT_EQ((p.x - origin.x + p.y - origin.y) % 2, 0) << p.x << "," << p.y;
    o.drawPolyline(square, true, all, XorPen{true, origin});
    EXPECT_TRUE(o.empty()) << "drawn again it is gone";
  }
}

TEST(XorOverlay, TheScreenShowsItInvertedOverItsWindowOnly) {
  Screen screen(40, 30);
  Window& back = screen.createWindow(WindowLayer::Document, "back", Rect{0, 0, 40, 30}, true);
  back.surface().fill(0xFFFFFFFFu);
  Window& front = screen.createWindow(WindowLayer::Floating, "front", Rect{20, 0, 20, 30}, true);
  front.surface().fill(0xFF102030u);
  back.overlay().drawPolyline({{5, 10}, {30, 10}}, false, Rect{0, 0, 40, 30});
  screen.compose();
  EXPECT_EQ(screen.surface().pixel(5, 10), 0xFF000000u) << "white inverted";
  EXPECT_EQ(screen.surface().pixel(5, 11), 0xFFFFFFFFu);
  EXPECT_EQ(screen.surface().pixel(25, 10), 0xFF102030u) << "the window in front is not inverted";
  EXPECT_EQ(back.surface().pixel(5, 10), 0xFFFFFFFFu) << "the window's own pixels stay";
  back.overlay().drawPolyline({{5, 10}, {30, 10}}, false, Rect{0, 0, 40, 30});
  screen.compose(Rect{0, 0, 40, 30});
  EXPECT_EQ(screen.surface().pixel(5, 10), 0xFFFFFFFFu) << "drawn again: gone";
}

}  // namespace
}  // namespace platform
