// Presses in the rulers: a guide dragged out of a ruler lands where it is released and shows the
// guides, one dropped off the picture goes, a locked guide stays put, and the corner box's drag
// moves the origin.
#include <gtest/gtest.h>

#include "EventBuilders.h"
#include "base/Clock.h"
#include "app/windows/RulerPress.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/document_fixture.h"
#include "docwindow/grids/GridToggles.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/view/Guides.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/hooks/ViewAbort.h"
#include "platform/windows/Frame.h"

namespace {

class RulerPress : public OpenDocument {
 protected:
  // What other cases of the program left installed does not reach these.
  ScopedHook<ViewAbortHooks> abortHooks{view_abort_hooks(), ViewAbortHooks{}};
  ScopedHook<DocWindowHooks> windowHooks{docwindow_hooks(), DocWindowHooks{}};
  void SetUp() override {
    OpenDocument::SetUp();
    toggle_rulers();
    ASSERT_EQ(doc->rulers->shown, 1);
    doc->rulers->unit = 1;
  }
  // The window point showing picture point (x, y).
  WinPoint Window(int x, int y) {
    int32_t at[2] = {x * 65536, y * 65536};
    Point w;
    area->picture_fixed_to_window_point(at, &w);
    return WinPoint(w.h, w.v);
  }
  // A press at window point `from` dragged to `to` and released there.
  void Drag(WinPoint from, WinPoint to) {
    DocEvent const press(area->GetWindow(), from, true, 0);
    DocEvent const release(area->GetWindow(), to, true, 0);
    testevents::PressQueuingRelease(backend.events(), {press.globalPoint.x, press.globalPoint.y},
                                    {release.globalPoint.x, release.globalPoint.y});
    ruler_hit(press);
  }
  Rect Content() { return area->GetContentRect(); }
};

TEST_F(RulerPress, AGuideDraggedOutOfTheTopRulerLandsWhereItIsReleased) {
  ASSERT_TRUE(emptyqueue(&doc->guides->vertical));
  ASSERT_EQ(doc->guides->shown, 0);
  WinPoint const drop = Window(120, 50);
  Drag(WinPoint(drop.x, Content().top + 5), drop);
  ASSERT_FALSE(emptyqueue(&doc->guides->vertical));
  auto* g = static_cast<one_guide_rec*>(doc->guides->vertical.next);
  EXPECT_EQ(g->position, 120 * 65536);
  EXPECT_EQ(doc->guides->shown, 1);  // the first guide shows the guides
  EXPECT_TRUE(doc->changed);
  // From the left ruler, a horizontal one.
  WinPoint const row = Window(50, 70);
  Drag(WinPoint(Content().left + 5, row.y), row);
  ASSERT_FALSE(emptyqueue(&doc->guides->horizontal));
  EXPECT_EQ(static_cast<one_guide_rec*>(doc->guides->horizontal.next)->position, 70 * 65536);
}

TEST_F(RulerPress, AGuideDroppedOffThePictureGoesAndALockedOneStaysPut) {
  // Released left of the picture: no guide.
  WinPoint const off = Window(-20, 50);
  Drag(WinPoint(Window(30, 0).x, Content().top + 5), off);
  EXPECT_TRUE(emptyqueue(&doc->guides->vertical));
  // A locked guide's marker drags nothing.
  one_guide_rec* g = add_guide_direct(doc, 200 * 65536, true);
  ASSERT_NE(g, nullptr);
  g->locked = 1;
  doc->guides->shown = 1;
  Drag(WinPoint(Window(200, 0).x, Content().top + 5), Window(260, 50));
  EXPECT_EQ(g->position, 200 * 65536);
  EXPECT_EQ(static_cast<one_guide_rec*>(doc->guides->vertical.next), g);
  EXPECT_EQ(doc->guides->vertical.next->next, &doc->guides->vertical);  // and added none
  // Unlocked, a drag from its marker moves it (pressed 4 pixels aside: at once on the same point
  // it would be a double click, which opens the guide's dialog).
  g->locked = 0;
  Drag(WinPoint(Window(200, 0).x + 4, Content().top + 5), Window(260, 50));
  EXPECT_EQ(g->position, 260 * 65536);
}

// A clock that moves on by `step` milliseconds each time it is read: the drag takes its time.
class RunningClock final : public platform::Clock {
 public:
  // `start` far from another case's clock keeps a press from pairing, as a double click, with a
  // press an earlier case left at the same point.
  explicit RunningClock(std::uint64_t step, std::uint64_t start = 1000) : now_(start), step_(step) {}
  std::uint64_t milliseconds() const override { return now_ += step_; }
  void sleep(std::uint64_t ms, int) override { now_ += ms; }

 private:
  mutable std::uint64_t now_;
  std::uint64_t step_;
};

TEST_F(RulerPress, TheCornerBoxMovesTheOriginWithoutMarkingTheDocument) {
  RunningClock clock(300, 1000000);  // half a second between the press and the move
  platform::ClockOverride slow(clock);
  doc->changed = false;
  Drag(WinPoint(Content().left + 5, Content().top + 5), Window(40, 30));
  EXPECT_EQ(doc->rulers->origin_h, 40 * 65536);
  EXPECT_EQ(doc->rulers->origin_v, 30 * 65536);
  EXPECT_FALSE(doc->changed);
}

TEST_F(RulerPress, AQuickDragFromTheCornerBoxLeavesTheOrigin) {
  RunningClock clock(0);  // the move comes within the same tick as the press
  platform::ClockOverride quick(clock);
  Drag(WinPoint(Content().left + 5, Content().top + 5), Window(40, 30));
  EXPECT_EQ(doc->rulers->origin_h, 0);
  EXPECT_EQ(doc->rulers->origin_v, 0);
}

}  // namespace
