// The mouse-over tracker on its own: tracked objects that count what they are asked, a pointer
// set by hand, ticks called directly.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/MouseOverTracker.h"

namespace Vonti::Tessary::Framework {
namespace {

// Drives the mouse-over tracker without a screen or a clock. Tests register Tracked objects, give
// them regions, place HandTracker's pointer and call Tick, then read the counters. A Tracked
// object answers IsVisible and IsActivated from the flags its other methods change, so what one
// tick does to it bears on what the next tick decides.
class Tracked : public IMouseTrackedObject {
 public:
  bool IsVisible() const override { return visible; }
  bool IsActivated() const override { return activated; }
  void Hide() override {
    ++hides;
    visible = false;
  }
  void RestoreVisibility() override {
    ++restores;
    visible = true;
  }
  void Activate() override {
    ++activations;
    activated = true;
  }
  void Deactivate() override {
    ++deactivations;
    activated = false;
  }

  bool visible = true;
  bool activated = false;
  // The counters reveal a repeated call, which the flags alone would hide.
  int hides = 0, restores = 0, activations = 0, deactivations = 0;
};

// Replaces the two questions about the real mouse with members that a test sets, so a result
// depends on nothing outside it.
class HandTracker : public MouseOverTracker {
 public:
  Point GetMousePosition() const override { return pointer; }
  bool IsLeftMouseButtonDown() const override { return button; }
  Point pointer;
  bool button = false;
};

TEST(MouseOverTracker, RegionsCountTheirEdgesAsInside) {
  HandTracker tracker;
  // The far edges are 10 + 100 = 110 and 20 + 50 = 70, and both still count as inside; 111 and 71
  // are the first values out.
  const Rect region(10, 20, 100, 50);
  const struct {
    Point p;
    bool inside;
  } cases[] = {{{10, 20}, true}, {{110, 70}, true},  {{110, 20}, true}, {{60, 70}, true},
               {{9, 20}, false}, {{111, 70}, false}, {{60, 71}, false}, {{60, 19}, false}};
  for (const auto& c : cases)
    EXPECT_EQ(tracker.IsPointInRect(c.p, region), c.inside) << c.p.x << "," << c.p.y;
}

TEST(MouseOverTracker, AnUnplacedEntryHoldsOnlyTheOrigin) {
  HandTracker tracker;
  Tracked object;
  // No region is set, so the entry keeps an empty one at the origin. As edges count as inside, it
  // still holds the point (0, 0).
  tracker.Register(object);
  tracker.pointer = {1, 0};
  tracker.Tick();
  EXPECT_EQ(object.activations, 0);
  tracker.pointer = {0, 0};
  tracker.Tick();
  EXPECT_EQ(object.activations, 1);
}

TEST(MouseOverTracker, OverlappingPalettesAreActivatedOnePerTickInRegistrationOrder) {
  HandTracker tracker;
  Tracked first, second;
  tracker.Register(first);
  tracker.Register(second);
  tracker.SetOccupiedRegion(first, Rect(0, 0, 100, 100));
  tracker.SetOccupiedRegion(second, Rect(50, 50, 100, 100));
  // The regions overlap from 50 to 100 both ways, so this point lies in both.
  tracker.pointer = {75, 75};
  tracker.Tick();
  EXPECT_TRUE(first.activated);
  EXPECT_FALSE(second.activated);
  // The first object is active by now and is passed over, which lets the second have its turn.
  tracker.Tick();
  EXPECT_TRUE(second.activated);
  EXPECT_EQ(first.activations, 1) << "an active palette stays active";
  // Leaving both deactivates both in one tick.
  tracker.pointer = {400, 400};
  tracker.Tick();
  EXPECT_EQ(first.deactivations + second.deactivations, 2);
}

TEST(MouseOverTracker, InvisibleObjectsAreNeitherActivatedDeactivatedNorHidden) {
  HandTracker tracker;
  Tracked hidden;
  hidden.visible = false;
  // Marked active so that the point outside the region would call for a deactivation if the object
  // were visible.
  hidden.activated = true;
  tracker.Register(hidden);
  tracker.SetOccupiedRegion(hidden, Rect(0, 0, 50, 50));
  for (Point p : {Point(10, 10), Point(300, 300)}) {
    tracker.pointer = p;
    for (auto mode : {MouseOverTracker::kActivate, MouseOverTracker::kHide}) {
      tracker.SetMode(mode);
      tracker.Tick();
    }
  }
  EXPECT_EQ(hidden.activations + hidden.deactivations + hidden.hides, 0);
}

TEST(MouseOverTracker, HideModeHidesWhatThePointerPassesAndTheRestoreComesOnce) {
  HandTracker tracker;
  Tracked under, elsewhere;
  tracker.Register(under);
  tracker.Register(elsewhere);
  tracker.SetOccupiedRegion(under, Rect(0, 0, 50, 50));
  tracker.SetOccupiedRegion(elsewhere, Rect(200, 200, 50, 50));
  tracker.SetMode(MouseOverTracker::kHide);
  tracker.pointer = {25, 25};
  tracker.Tick();
  EXPECT_EQ(under.hides, 1);
  EXPECT_EQ(elsewhere.hides, 0);
  tracker.RestoreHiddenObjects();
  // The first call used up the record of what was hidden, so this one finds nothing to restore.
  tracker.RestoreHiddenObjects();
  EXPECT_EQ(under.restores, 1);
  EXPECT_EQ(elsewhere.restores, 0);
}

TEST(MouseOverTracker, RegistrationAndRegionsFollowTheFirstEntryOfAnObject) {
  HandTracker tracker;
  Tracked object, stranger;
  tracker.Register(object);
  // A second registration adds a second entry; setting a region and unregistering each act on the
  // first entry found. After one UnRegister, the entry without a region is left.
  tracker.Register(object);
  tracker.SetOccupiedRegion(object, Rect(5, 5, 10, 10));
  tracker.SetOccupiedRegion(stranger, Rect(1, 1, 1, 1));  // not registered: nothing
  ASSERT_EQ(tracker.GetTrackedObjects().size(), 2u);
  EXPECT_EQ(tracker.GetTrackedObjects().front().region, Rect(5, 5, 10, 10));
  EXPECT_EQ(tracker.GetTrackedObjects().back().region, Rect());
  tracker.UnRegister(object);
  tracker.UnRegister(stranger);
  ASSERT_EQ(tracker.GetTrackedObjects().size(), 1u);
  EXPECT_EQ(tracker.GetTrackedObjects().front().region, Rect());
}

TEST(MouseOverTracker, APressCountsOnAnyTrackedRegion) {
  HandTracker tracker;
  Tracked a, b;
  tracker.Register(a);
  tracker.Register(b);
  tracker.SetOccupiedRegion(a, Rect(0, 0, 10, 10));
  tracker.SetOccupiedRegion(b, Rect(100, 100, 10, 10));
  // The pointer is in b's region while the question names a.
  tracker.pointer = {105, 105};
  EXPECT_FALSE(tracker.IsMouseDownOnObject(a)) << "no button";
  tracker.button = true;
  EXPECT_TRUE(tracker.IsMouseDownOnObject(a)) << "the object named does not narrow it";
  tracker.pointer = {50, 50};
  EXPECT_FALSE(tracker.IsMouseDownOnObject(a));
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
