// Selection feedback drawn by exclusive-or over a document window: an outline drawn twice leaves
// the window as it was, short outlines thin to their ends, only rendered paths are drawn, and the
// selected paths' hot spots come and go with their display.
#include <gtest/gtest.h>

#include "docwindow/document_fixture.h"
#include "docwindow/selectiontools/FrisketXor.h"
#include "docwindow/selectiontools/PathAdjuster.h"
#include "picture/records/Frisket.h"
#include "platform/windows/Window.h"
#include "platform/windows/XorOverlay.h"
#include "selection/frisket_test_support.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"

namespace {

using frisket_test::Outline;

class FrisketXor : public OpenDocument {
 protected:
  platform::XorOverlay& overlay() { return area->GetWindow()->overlay(); }
  std::size_t inverted() { return overlay().pixels().size(); }
};

TEST_F(FrisketXor, AnOutlineDrawnTwiceLeavesTheWindowAsItWas) {
  frisket* f = Outline({{20, 20}, {80, 20}, {80, 60}, {20, 60}});
  xor_frisket(*area, f, 0, 0);
  EXPECT_GT(inverted(), 100u);
  xor_frisket(*area, f, 0, 0);
  EXPECT_TRUE(overlay().empty());
  // Moved by (1.5, 0) pixels the rectangle rounds to 2 and is drawn again whole.
  Rect const r{10, 10, 30, 40};
  xor_frisket_rect(*area, r, 0x18000, 0);
  EXPECT_GT(inverted(), 50u);
  xor_frisket_rect(*area, r, 0x18000, 0);
  EXPECT_TRUE(overlay().empty());
  freefrisket(f);
}

TEST_F(FrisketXor, ShortOutlinesThinToOneDotAndUnrenderedPathsAreNotDrawn) {
  struct Case {
    const char* what;
    frisket* f;
    std::size_t pixels;
  } const cases[] = {
      {"every point within 5 pixels of the first: one dot", Outline({{50, 50}, {52, 50}, {52, 52}}), 1},
      {"an unrendered path", Outline({{20, 20}, {80, 20}, {80, 60}}, 0), 0},
  };
  for (auto const& c : cases) {
    xor_frisket(*area, c.f, 0, 0);
    EXPECT_EQ(inverted(), c.pixels) << c.what;
    overlay().clear();
    freefrisket(c.f);
  }
}

TEST_F(FrisketXor, TheSelectedPathsHotSpotsComeAndGoWithTheirDisplay) {
  frisket* picked =
      Outline({{100, 100}, {200, 100}, {200, 150}, {100, 150}}, kFrisketRendered | kFrisketSelected);
  frisket* other = Outline({{300, 100}, {350, 100}, {350, 150}, {300, 150}});
  for (frisket* f : {picked, other}) {
    frisket_bounds(f);
    insqueue(doc->friskets.prev, f);
  }
  set_frisket_hotspot_display(area, true);
  EXPECT_TRUE(frisket_hotspots_shown());
  EXPECT_EQ(inverted(), 8u * 25u) << "eight 5 x 5 squares for the one selected path";
  set_frisket_hotspot_display(area, true);
  EXPECT_EQ(inverted(), 8u * 25u) << "shown once";
  EXPECT_EQ(rt_frisket_hotspots(area, Point{125, 200}), 5) << "right, middle (v, h)";
  EXPECT_EQ(rt_frisket_hotspots(area, Point{100, 300}), -1) << "the unselected path has none";
  set_frisket_hotspot_display(area, false);
  EXPECT_FALSE(frisket_hotspots_shown());
  EXPECT_TRUE(overlay().empty());
  free_frisket_queue(&doc->friskets);
}

}  // namespace
