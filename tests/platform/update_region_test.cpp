#include "platform/windows/UpdateRegion.h"
#include "platform/windows/Window.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace platform {
namespace {

// Which pixels of a w x h grid the region covers, as a string of '#' and '.' rows.
std::string coverage(const UpdateRegion& region, int w, int h) {
  std::string out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool in = false;
      for (const Rect& r : region.rects()) in = in || r.contains(Point{x, y});
      out += in ? '#' : '.';
    }
    out += '\n';
  }
  return out;
}

TEST(UpdateRegion, AddKeepsNoRectangleInsideAnother) {
  UpdateRegion region;
  region.add({2, 2, 3, 3});
  region.add({3, 3, 1, 1});  // inside: not kept
  EXPECT_EQ(region.rects().size(), 1u);
  region.add({0, 0, 8, 8});  // swallows the first
  ASSERT_EQ(region.rects().size(), 1u);
  EXPECT_EQ(region.rects()[0], (Rect{0, 0, 8, 8}));
  region.add({0, 0, 0, 5});  // empty: ignored
  EXPECT_EQ(region.rects().size(), 1u);
}

TEST(UpdateRegion, ManyPiecesCollapseIntoTheirBounds) {
  UpdateRegion region;
  for (int i = 0; i <= int(UpdateRegion::kMostRects); ++i) region.add({i * 3, 0, 1, 1});
  ASSERT_EQ(region.rects().size(), 1u);
  EXPECT_EQ(region.rects()[0], (Rect{0, 0, 3 * int(UpdateRegion::kMostRects) + 1, 1}));
}

TEST(UpdateRegion, SubtractLeavesTheFrameAroundAHole) {
  UpdateRegion region;
  region.add({0, 0, 5, 4});
  region.subtract({1, 1, 3, 2});
  EXPECT_EQ(coverage(region, 5, 4),
            "#####\n"
            "#...#\n"
            "#...#\n"
            "#####\n");
}

TEST(UpdateRegion, OffsetWithinMovesOnlyWhatLiesInsideAndClipsIt) {
  UpdateRegion region;
  region.add({0, 0, 2, 2});  // inside the clip
  region.add({6, 0, 1, 1});  // outside: stays
  region.offsetWithin({0, 0, 4, 4}, 3, 1);
  EXPECT_EQ(coverage(region, 7, 4),
            "......#\n"
            "...#...\n"
            "...#...\n"
            ".......\n");
}

// A window's surface with each pixel holding its own (x, y) so that moves are visible.
void stamp(Window& w) {
  for (int y = 0; y < w.bounds().height; ++y)
    for (int x = 0; x < w.bounds().width; ++x) w.surface().row(y)[x] = std::uint32_t(y * 256 + x);
  w.surface().markDirty();
}

TEST(WindowScroll, PixelsMoveTheVacatedPartIsInvalidatedAndPendingPartsFollow) {
  struct Case {
    const char* name;
    int dx, dy;
  };
  const Case cases[] = {{"down", 0, 2}, {"up", 0, -2}, {"right", 3, 0}, {"left", -3, 0}, {"diagonal", 2, -1}};
  for (const Case& c : cases) {
    Window w(1, WindowLayer::Document, "w", {0, 0, 12, 10}, false);
    stamp(w);
    const Rect area{2, 1, 8, 7};
    w.invalidate({4, 4, 1, 1});   // pending inside the area: moves with the pixels
    w.invalidate({11, 9, 1, 1});  // pending outside: stays
    w.scrollRect(area, c.dx, c.dy);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x) {
        const Point p{x, y};
        const bool inArea = area.contains(p);
        const Point from{x - c.dx, y - c.dy};
        const bool filled = inArea && area.contains(from);
        const std::uint32_t expected =
            filled ? std::uint32_t(from.y * 256 + from.x) : std::uint32_t(y * 256 + x);
        if (inArea && !filled) {
          EXPECT_TRUE(w.updateRegion().intersects({x, y, 1, 1})) << c.name << " vacated " << x << "," << y;
        } else {
          EXPECT_EQ(w.surface().pixel(x, y), expected) << c.name << " at " << x << "," << y;
        }
      }
    // The pending pixel moved with the scroll; scrolled out of the area it is no longer pending.
    const Point moved{4 + c.dx, 4 + c.dy};
    EXPECT_EQ(w.updateRegion().intersects({moved.x, moved.y, 1, 1}), area.contains(moved)) << c.name;
    EXPECT_TRUE(w.updateRegion().intersects({11, 9, 1, 1})) << c.name;
    // The old place of the pending pixel is not pending unless the scroll vacated it.
    const bool vacated = !area.contains(Point{4 - c.dx, 4 - c.dy});
    EXPECT_EQ(w.updateRegion().intersects({4, 4, 1, 1}), vacated) << c.name;
  }
}

TEST(WindowScroll, ResizeForgetsOldPiecesAndAsksForTheWhole) {
  Window w(1, WindowLayer::Document, "w", {0, 0, 10, 10}, false);
  EXPECT_FALSE(w.needsUpdate());
  w.invalidate({2, 2, 3, 3});
  w.resize(4, 4);
  ASSERT_EQ(w.updateRegion().rects().size(), 1u);
  EXPECT_EQ(w.updateRegion().rects()[0], (Rect{0, 0, 4, 4}));
  w.validate({0, 0, 4, 2});
  EXPECT_EQ(w.updateRegion().bounds(), (Rect{0, 2, 4, 2}));
}

TEST(WindowControls, TheTopMostShownControlTakesThePoint) {
  Window w(1, WindowLayer::Document, "w", {0, 0, 100, 100}, true);
  Control& below = w.addControl(std::make_unique<Control>(Rect{0, 0, 50, 50}));
  Control& above = w.addControl(std::make_unique<Control>(Rect{25, 25, 50, 50}));
  EXPECT_EQ(w.controlAt({30, 30}), &above);
  EXPECT_EQ(w.controlAt({10, 10}), &below);
  EXPECT_EQ(w.controlAt({75, 75}), nullptr);  // right and bottom edges are outside
  above.setShown(false);
  EXPECT_EQ(w.controlAt({30, 30}), &below);
  w.removeControl(&below);
  EXPECT_EQ(w.controlAt({10, 10}), nullptr);
  EXPECT_EQ(w.controls().size(), 1u);
}

}  // namespace
}  // namespace platform
