// The screens windows go on: a rectangle that lies partly or wholly off the screen is moved back
// onto it.
#include <gtest/gtest.h>

#include "docwindow/Documents.h"
#include "palettes/WindowObjects.h"
#include "platform/backends/HeadlessBackend.h"

namespace {

TEST(Monitors, EnsureVisibleMovesARectangleOntoTheScreen) {
  platform::HeadlessBackend backend{400, 300};
  ScopedWindowObjectHooks host{{.backend = &backend}};
  const struct {
    Rect in;
    bool moves;
    Rect out;  // top, left, bottom, right
  } cases[] = {
      {{10, 10, 110, 210}, false, {10, 10, 110, 210}},
      {{0, 0, 300, 400}, false, {0, 0, 300, 400}},         // exactly the screen
      {{-50, 20, 50, 120}, true, {0, 20, 100, 120}},       // above it
      {{250, 350, 350, 450}, true, {200, 300, 300, 400}},  // past the bottom right corner
      {{-500, -500, -400, -300}, true, {0, 0, 100, 200}},  // wholly off it
      {{-20, -20, 400, 500}, true, {0, 0, 420, 520}},      // larger than it: its top-left shows
      {{280, 10, 420, 50}, true, {160, 10, 300, 50}},
  };
  for (const auto& c : cases) {
    Rect r = c.in;
    EXPECT_EQ(Monitors::instance().ensureVisible(r, false), c.moves) << c.in.top << "," << c.in.left;
    EXPECT_EQ(r.top, c.out.top) << c.in.top << "," << c.in.left;
    EXPECT_EQ(r.left, c.out.left) << c.in.top << "," << c.in.left;
    EXPECT_EQ(r.bottom - r.top, c.in.bottom - c.in.top);  // the size stays
    EXPECT_EQ(r.right - r.left, c.in.right - c.in.left);
  }
}

TEST(Monitors, WithoutAScreenNothingMoves) {
  ScopedWindowObjectHooks host{{}};
  Rect r{-50, -50, 10, 10};
  EXPECT_FALSE(Monitors::instance().ensureVisible(r, false));
  EXPECT_EQ(r.top, -50);
}

}  // namespace
