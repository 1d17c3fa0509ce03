// A stroke painted end to end: the program started in process (InProcessProgram.h), a pen and a
// mouse stroke injected sample by sample, the screen compared with reviewed references, and the
// stroke taken back and forth with Ctrl+Z and Ctrl+Shift+Z.
// Run with JOT_WRITE_REFERENCES=1 to write the references anew (then look at them before keeping
// them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EventBuilders.h"
#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "StrokePath.h"
#include "TestPaths.h"
#include "TempDataHome.h"
#include "UnsavedMark.h"
#include "app/base/AppContext.h"
#include "app/MainDispatcher.h"
#include "app/Quit.h"
#include "app/base/ShellGlobals.h"
#include "app/Startup.h"
#include "app/Subsystems.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "docwindow/input/EditPointer.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "base/Clock.h"

namespace {

using namespace inprocess;
// Premultiplied channels may differ this much from the reference: rounding in the dab's
// coverage, not a misplaced or missing dab.
constexpr int kTolerance = 8;

// The pixels of `after` that differ from `before` farther than `reach` from the path.
int ChangedBeyond(const platform::Surface& before, const platform::Surface& after,
                  const std::vector<Sample>& path, double reach) {
  int beyond = 0;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (after.pixel(x, y) != before.pixel(x, y) && strokepath::DistanceToPath(x, y, path) > reach) ++beyond;
  return beyond;
}

// Only the stroke changed the page, and the close box took the unsaved mark.
void ExpectOnlyTheStrokeAndTheMark(const platform::Surface& before, const platform::Surface& after,
                                   const std::vector<Sample>& path, double reach, platform::Rect closeBox) {
  EXPECT_FALSE(unsavedmark::ShowsMark(before, closeBox)) << "a new page has no unsaved mark";
  EXPECT_TRUE(unsavedmark::ShowsMark(after, closeBox)) << "the stroke marks the page unsaved";
  EXPECT_EQ(ChangedBeyond(before, unsavedmark::WithBoxOf(after, before, closeBox), path, reach), 0);
}

// The ink within `reach` of the path's first `samples` samples: how much darker than white.
long InkNearStart(const platform::Surface& screen, const std::vector<Sample>& path, std::size_t samples,
                  double reach) {
  const std::vector<Sample> start(path.begin(), path.begin() + long(samples));
  long ink = 0;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x)
      if (strokepath::DistanceToPath(x, y, start) <= reach)
        ink += 255 - long((screen.pixel(x, y) >> 16) & 0xFF);
  return ink;
}

int Differing(const platform::Surface& a, const platform::Surface& b, int tolerance = 0) {
  return int(platform::countDifferingPixels(a, b, tolerance));
}

void ExpectLikeReference(const platform::Surface& screen, const std::string& name) {
  referencescreens::ExpectLikeReference(screen, name, kTolerance);
}

class StrokeEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr) << "start-up opens a page in an edit window";
  }
  // How far a dab may reach on the screen: the variant's radius at the view's scale, and two
  // pixels of soft edge.
  // The dab's radius on the screen, plus 2: a squeezed dab (the pencil's) reaches its radius times
  // its largest squeeze.
  double Reach() {
    const platform::Point a = program.ScreenPoint(0, 0), b = program.ScreenPoint(100, 0);
    const double squeeze = std::max({1.0f, bdef.max_x_squeeze, bdef.max_y_squeeze});
    return bdef.radius * squeeze * (b.x - a.x) / 100.0 + 2;
  }

  Program program;
};

TEST_F(StrokeEndToEnd, StartsOnABlankPageWithTheDefaultVariant) {
  // The page at 100 % where the stroke's screen points put it.
  std::vector<Sample> points = strokepath::Path();
  points.push_back({0, 0, 1});
  for (const Sample& s : points) {
    const platform::Point p = program.ScreenPoint(s.h, s.v);
    EXPECT_EQ(p.x, strokepath::ScreenX(s.h)) << s.h;
    EXPECT_EQ(p.y, strokepath::ScreenY(s.v)) << s.v;
  }
  EXPECT_EQ(installed_category, "Scrivelle");
  EXPECT_EQ(installed_variant, "Pencil");
  EXPECT_GT(bdef.radius, 0);
  EXPECT_EQ(CToolSelector::CurrentTool(), 1) << "the brush";
  const platform::Surface screen = program.Screen();
  const platform::Point middle =
      program.ScreenPoint(canvas::main_buffer->width / 2.0, canvas::main_buffer->height / 2.0);
  EXPECT_EQ(screen.pixel(middle.x, middle.y), 0xFFFFFFFFu);
  // Nothing to undo or redo: the keys change nothing.
  program.Key('z', platform::kControl);
  program.Key('Z', platform::kControl | platform::kShift);
  EXPECT_EQ(Differing(screen, program.Screen()), 0);
}

TEST_F(StrokeEndToEnd, APenStrokeShowsWhilePaintingAndUndoesExactly) {
  program.backend().events().postProximity(PenProximity(true));
  program.Settle();
  const platform::Surface before = program.Screen();
  const std::vector<Sample> path = strokepath::Path();
  const std::vector<Event> samples = StrokeEvents(program, path, true);
  program.Stroke(samples);
  program.backend().events().postProximity(PenProximity(false));
  program.Settle();
  // Shown while it paints, again and again before the pen lifts, not only at the release: presents
  // noted while the samples were being handed over, the first of them in the stroke's first half.
  const std::vector<int>& at = program.backend().presentsAt();
  const int last = int(samples.size());
  const auto during = std::count_if(at.begin(), at.end(), [&](int n) { return n > 1 && n < last; });
  EXPECT_GE(during, 5);
  ASSERT_FALSE(at.empty());
  EXPECT_LT(at.front(), last / 2);

  const platform::Surface stroke = program.Screen();
  EXPECT_GT(Differing(before, stroke), 200) << "the stroke paints";
  ExpectOnlyTheStrokeAndTheMark(before, stroke, path, Reach(), program.PageCloseBox());
  ExpectLikeReference(stroke, "pen-stroke.png");
  // Pressed lightly at first, the pencil lays less there than the mouse does.
  std::string error;
  const platform::Surface mouse = platform::readPng(TestDataDir() + "/mouse-stroke.png", error);
  ASSERT_FALSE(mouse.empty()) << error;
  EXPECT_LT(InkNearStart(stroke, path, 4, Reach()), InkNearStart(mouse, path, 4, Reach()) * 9 / 10);

  program.Key('z', platform::kControl);
  EXPECT_TRUE(unsavedmark::UndoneExactly(before, program.Screen(), program.PageCloseBox()));
  program.Key('Z', platform::kControl | platform::kShift);
  EXPECT_EQ(Differing(stroke, program.Screen()), 0) << "redone exactly";
}

TEST_F(StrokeEndToEnd, AMouseStrokeMatchesItsReferenceAndUndoesExactly) {
  const platform::Surface before = program.Screen();
  const std::vector<Sample> path = strokepath::Path();
  program.Stroke(StrokeEvents(program, path, false));
  const platform::Surface stroke = program.Screen();
  EXPECT_GT(Differing(before, stroke), 200) << "the stroke paints";
  ExpectOnlyTheStrokeAndTheMark(before, stroke, path, Reach(), program.PageCloseBox());
  ExpectLikeReference(stroke, "mouse-stroke.png");
  program.Key('z', platform::kControl);
  EXPECT_TRUE(unsavedmark::UndoneExactly(before, program.Screen(), program.PageCloseBox()));
}

}  // namespace
