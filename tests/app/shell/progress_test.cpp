// The progress window: shown only for operations that last, the marker that
// only moves forward, cancelling, suppression and nesting. Time is a fake clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/Progress.h"
#include "base/Clock.h"

namespace {

// Stands in for the real progress window and keeps what it is told, so a test can read back each
// marker position and fraction in the order reported.
struct FakeWindow : ProgressWindow {
  explicit FakeWindow(std::string t) : title(std::move(t)) {}
  // Left edge that the expected marker positions are built on: half way is 10 + 5 + 100 = 115, the
  // end 10 + 5 + 200 = 215.
  int barLeft() const override { return 10; }
  void moveMarker(int, int toX, std::uint16_t fraction, bool) override {
    markers.push_back(toX);
    fractions.push_back(fraction);
  }
  void refresh() override {}
  std::string title;
  std::vector<int> markers;
  std::vector<std::uint16_t> fractions;
};

struct FakeUi : ProgressUi {
  ProgressWindow* open(const std::string& title) override {
    // A null window stands for one that could not be opened; it is not counted in opened.
    if (!canOpen) return nullptr;
    windows.push_back(std::make_unique<FakeWindow>(title));
    ++opened;
    return windows.back().get();
  }
  // Counts the call but keeps the window in the list, so a reference taken from last() can still
  // be read after wk_done().
  void close(ProgressWindow*) override { ++closed; }
  void showBusyCursor(int frame) override { cursors.push_back(frame); }
  // Reading the flag does not clear it: a cancel stays pending until the test resets it.
  bool cancelPending() override { return cancel; }

  // Needs at least one opened window, since back() on an empty vector is undefined.
  FakeWindow& last() { return *windows.back(); }
  std::vector<std::unique_ptr<FakeWindow>> windows;
  std::vector<int> cursors;
  int opened = 0, closed = 0;
  bool canOpen = true, cancel = false;
};

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgressUi(&ui);
    wk_suppress_progress = false;
    g_abortOperationIsAllowed = true;
  }
  // Sessions left open by a failed assertion are ended first, while the fake is still installed;
  // the fake is then detached before it is destroyed with the fixture.
  void TearDown() override {
    while (ProgressDepth() > 0) wk_done();
    SetProgressUi(nullptr);
    g_abortOperationIsAllowed = false;
    wk_suppress_progress = false;
  }
  void advanceTicks(std::uint64_t ticks) { clock.advance(platform::millisecondsFromTicks(ticks)); }

  platform::FakeClock clock{1000};
  // Declared after the clock it refers to, so it is also destroyed before it.
  platform::ClockOverride useClock{clock};
  FakeUi ui;
};

TEST_F(ProgressTest, TheWindowWaitsForTheDelayAndForgoesNearlyDoneOperations) {
  struct Case {
    std::uint64_t ticks;  // since the start
    float fraction;
    bool shown;
  } cases[] = {
      {0, 0.5f, false},                       // at once
      {89, 0.5f, false},                      // still within 1.5 s
      {90, 0.5f, false},                      // exactly 90 ticks is not more than 90
      {91, 0.8f, false},                      // later, but past three quarters
      {91, 0.7f, true},  {600, 0.75f, true},  // 0xBFFF is still below three quarters of 65535 + 1
  };
  // Each round starts its own session, so the ticks count from that wk_start() although the clock
  // itself runs on.
  for (const Case& c : cases) {
    wk_start("Working");
    advanceTicks(c.ticks);
    wk_fraction(c.fraction, true);
    EXPECT_EQ(ProgressWindowShown(), c.shown) << c.ticks << " " << c.fraction;
    wk_done();
    EXPECT_FALSE(ProgressWindowShown());
  }
  // Two rows expect a window, and each of those windows is closed again by its wk_done().
  EXPECT_EQ(ui.opened, 2);
  EXPECT_EQ(ui.closed, 2);
}

TEST_F(ProgressTest, TheMarkerOnlyMovesForward) {
  wk_start_heap("At once", false);
  ASSERT_TRUE(ProgressWindowShown());
  FakeWindow& w = ui.last();
  EXPECT_EQ(w.title, "At once");
  wk_fraction(0.5f, true);
  wk_fraction(0.3f, true);  // backwards: nothing
  wk_fraction(0.5f, true);  // the same: nothing
  EXPECT_EQ(w.markers, (std::vector<int>{10 + 5 + 100}));
  wk_done();  // reports the end first
  EXPECT_EQ(w.markers.back(), 10 + 5 + 200);
}

// The scale is 65535: 0.5 gives 32767.5, reported as 32768, and 0.01 gives 655.35, reported as
// 655.
TEST_F(ProgressTest, FloatFractionsAreClampedAndRounded) {
  struct Case {
    float fraction;
    std::uint16_t reported;
  } cases[] = {{1.7f, 65535}, {1.0f, 65535}, {0.5f, 32768}, {0.25f, 16384}, {0.01f, 655}};
  for (const Case& c : cases) {
    wk_start_heap("Scale", false);
    wk_fraction(c.fraction, false);
    ASSERT_FALSE(ui.last().fractions.empty()) << c.fraction;
    // The first report is the one checked, read before wk_done() adds the end position.
    EXPECT_EQ(ui.last().fractions.front(), c.reported) << c.fraction;
    wk_done();
  }
  wk_start_heap("Negative", false);
  wk_fraction(-0.2f, false);
  EXPECT_TRUE(ui.last().fractions.empty());  // 0: no move from the start
  wk_done();
}

TEST_F(ProgressTest, ACancelWaitingIsSeenOnlyWhereAbortingIsAllowed) {
  wk_start("Cancellable");
  ui.cancel = true;
  EXPECT_FALSE(wk_fraction(0.1f, false));
  EXPECT_FALSE(g_lastOperationWasAborted);
  // The clock has not moved, so no window is up: a cancel is noticed without one.
  EXPECT_TRUE(wk_fraction(0.1f, true));
  EXPECT_TRUE(g_lastOperationWasAborted);
  ui.cancel = false;
  EXPECT_TRUE(wk_fraction(0.2f, true));  // remembered once seen
  wk_done();

  wk_start("Next");  // a new start forgets it
  EXPECT_FALSE(g_lastOperationWasAborted);
  EXPECT_FALSE(wk_fraction(0.2f, true));
  wk_done();

  // The global switch outranks the argument, so even a call that passes true ignores the waiting
  // cancel.
  g_abortOperationIsAllowed = false;  // still starting up
  ui.cancel = true;
  wk_start("Start-up");
  EXPECT_FALSE(wk_fraction(0.2f, true));
  wk_done();
}

TEST_F(ProgressTest, SuppressedProgressDoesNothing) {
  wk_suppress_progress = true;
  ui.cancel = true;
  // Without suppression this call opens its window at once, so a count of zero opened shows that
  // suppression held it back.
  wk_start_heap("Hidden", false);
  EXPECT_EQ(ProgressDepth(), 0);
  EXPECT_FALSE(wk_fraction(0.5f, true));
  wk_done();
  EXPECT_EQ(ui.opened, 0);
}

TEST_F(ProgressTest, DoneWithoutAStartDoesNothing) {
  wk_done();
  EXPECT_EQ(ProgressDepth(), 0);
  EXPECT_EQ(ui.closed, 0);
}

TEST_F(ProgressTest, NestedSessionsRestoreTheOuterOne) {
  wk_start("Outer");
  // 100 ticks is past the 90-tick delay, and 0.2 is well below three quarters, so the next report
  // opens the outer window.
  advanceTicks(100);
  wk_fraction(0.2f, true);
  ASSERT_TRUE(ProgressWindowShown());
  wk_start("Inner");
  EXPECT_EQ(ProgressDepth(), 2);
  EXPECT_FALSE(ProgressWindowShown());  // the inner one waits for its own delay
  // The title is looked up in the fourth parameter text, which must follow the innermost session
  // and return to "Outer" when that one ends.
  EXPECT_EQ(CurrentParamTexts()[3], "Inner");
  wk_done();
  EXPECT_EQ(ProgressDepth(), 1);
  EXPECT_TRUE(ProgressWindowShown());
  EXPECT_EQ(CurrentParamTexts()[3], "Outer");
  wk_done();
  EXPECT_EQ(ProgressDepth(), 0);
}

TEST_F(ProgressTest, WithoutAWindowTheOperationStillRuns) {
  ui.canOpen = false;
  wk_start("No window");
  advanceTicks(100);
  // False means go on: failing to open a window must not look like a cancel.
  EXPECT_FALSE(wk_fraction(0.5f, true));
  EXPECT_FALSE(ProgressWindowShown());
  wk_done();
  EXPECT_EQ(ProgressDepth(), 0);
}

TEST_F(ProgressTest, TheBusyCursorTurnsEverySevenTicks) {
  wk_start("Spinning");
  for (int i = 0; i < 3; ++i) {
    advanceTicks(7);
    wk_fraction(0.0f, false);
  }
  // 7 + 7 + 7 + 3 = 24 ticks hold three full periods of seven, which fits frame 0 and three steps
  // after it. It is also under 90, so no window opens.
  advanceTicks(3);
  wk_fraction(0.0f, false);
  EXPECT_EQ(ui.cursors, (std::vector<int>{0, 1, 2, 3}));
  wk_done();
}

}  // namespace
