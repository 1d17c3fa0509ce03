// The real program on a real X display: the in-process test's mouse stroke, painted by xdotool on
// jotterine's SDL window, reads back from the window like that test's reference; Ctrl+Z brings back
// the page as it was before the stroke, its close box keeping the unsaved mark.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramOnDisplay.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "app/support/StrokePath.h"
#include "TestPaths.h"
#include "UnsavedMark.h"

namespace {

using namespace ondisplay;
using namespace strokepath;

// As the in-process test: rounding in a dab's coverage, not a misplaced or missing dab.
constexpr int kTolerance = 8;
// A pointer resting between two samples longer than the brush tool waits makes it lay what it
// holds at once. xdotool's pauses are shorter, but on a loaded machine some may stretch so, and
// a few dabs then land a pixel away (about 80 of the stroke's 2000 pixels when every pause does);
// a missing, doubled or misplaced stroke differs in far more.
constexpr std::size_t kRestedDabPixels = 150;
const std::string kMouseReference = TestDataDir() + "/mouse-stroke.png";

class StrokeOnDisplay : public ProgramOnDisplay {
 protected:
  void SetUp() override { StartProgram(kScreenWidth, kScreenHeight); }
  std::string MoveTo(const Sample& s) { return ProgramOnDisplay::MoveTo(ScreenX(s.h), ScreenY(s.v)); }
};

TEST_F(StrokeOnDisplay, AMouseStrokeMatchesTheReferenceAndControlZTakesItBack) {
  std::string error;
  const platform::Surface reference = platform::readPng(kMouseReference, error);
  ASSERT_FALSE(reference.empty()) << error;
  const std::vector<Sample> path = Path();

  // The start page drawn and still: the pixels under the stroke's path are the page's white.
  platform::Surface before;
  GrabUntil([&](const platform::Surface& now) {
    const bool drawn = now.width() == kScreenWidth && now.height() == kScreenHeight &&
                       now.pixel(ScreenX(path[20].h), ScreenY(path[20].v)) == 0xFFFFFFFFu;
    const bool still = drawn && Same(now, before, 0);
    if (drawn) before = now.clone();
    return still;
  });
  ASSERT_EQ(before.width(), kScreenWidth) << "the window has the screen's size";
  ASSERT_EQ(before.height(), kScreenHeight);

  std::string stroke = MoveTo(path.front()) + "sleep 0.2 mousedown 1 ";
  for (std::size_t i = 1; i < path.size(); ++i) stroke += "sleep 0.02 " + MoveTo(path[i]);
  stroke += "sleep 0.1 mouseup 1 " + OffThePage();
  ASSERT_TRUE(Xdotool(stroke));
  // The program may still be reading the samples when xdotool is done: the reference, or a
  // stroke that no longer changes.
  platform::Surface painted;
  int unchanged = 0;
  GrabUntil([&](const platform::Surface& now) {
    unchanged = Same(now, painted, 0) && !Same(now, before, 0) ? unchanged + 1 : 0;
    painted = now.clone();
    return Same(now, reference, kTolerance) || unchanged == 5;
  });
  const std::size_t away = platform::countDifferingPixels(painted, reference, kTolerance);
  EXPECT_LE(away, kRestedDabPixels)
      << platform::compareWithReference(painted, kMouseReference, {kTolerance, ""}).message;

  EXPECT_FALSE(unsavedmark::ShowsMark(before, PageCloseBox())) << "the new page has no unsaved mark";
  EXPECT_TRUE(unsavedmark::ShowsMark(painted, PageCloseBox())) << "the stroke marks the page unsaved";

  ASSERT_TRUE(Xdotool("key ctrl+z"));
  const platform::Surface undone = GrabUntil([&](const platform::Surface& now) {
    return unsavedmark::DifferingBeside(now, before, PageCloseBox()) == 0;
  });
  EXPECT_TRUE(unsavedmark::UndoneExactly(before, undone, PageCloseBox()))
      << "Ctrl+Z brings the page back exactly";
}

}  // namespace
