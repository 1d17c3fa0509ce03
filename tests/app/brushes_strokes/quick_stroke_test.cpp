// Quick strokes, on the program started in process: a real mouse sends points 10 to 30 pixels
// apart at speed, and the paint must still reach the point where the button came up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "BrushDrawer.h"
#include "InProcessProgram.h"
#include "UnsavedMark.h"
#include "brushlibrary/BrushVariables.h"

namespace {

using namespace inprocess;

class QuickStroke : public ::testing::Test {
 protected:
  QuickStroke() : program(1000, 700) {}
  Program program;
};

// How far a screen pixel lies from the polyline through `points` (screen points).
double DistanceToPolyline(double x, double y, const std::vector<platform::Point>& points) {
  double best = 1e9;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const double ax = points[i].x, ay = points[i].y;
    const double dx = points[i + 1].x - ax, dy = points[i + 1].y - ay;
    const double length = dx * dx + dy * dy;
    const double t = length > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(x - (ax + t * dx), y - (ay + t * dy)));
  }
  return best;
}

TEST_F(QuickStroke, PaintsUpToWhereTheButtonCameUpAndNoFarther) {
  ASSERT_TRUE(program.started) << program.failure;
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> points;  // the press, the moves; the release at the last
    bool straight = true;                           // the points lie on a line, which the paint keeps to
  };
  std::vector<Case> cases = {
      {"19 moves 25 px apart", {}},
      {"2 moves over 450 px", {{100, 200}, {325, 200}, {550, 200}}},
      {"3 moves over 600 px", {{100, 200}, {300, 200}, {500, 200}, {700, 200}}},
      {"1 move", {{150, 200}, {600, 200}}},
      // A curve through the points bulges off their polyline at the bends.
      {"a flick that bends", {{100, 100}, {250, 120}, {380, 180}, {470, 290}}, false},
  };
  for (int i = 0; i <= 19; ++i) cases[0].points.push_back({221 + 25 * i, 200});
  const platform::Point a = program.ScreenPoint(0, 0), b = program.ScreenPoint(100, 0);
  // The dab's radius on the screen, and two pixels of soft edge.
  const double reach =
      bdef.radius * std::max({1.0f, bdef.max_x_squeeze, bdef.max_y_squeeze}) * (b.x - a.x) / 100.0 + 2;
  for (const Case& c : cases) {
    std::vector<Sample> path;
    std::vector<platform::Point> onScreen;
    for (const auto& [h, v] : c.points) {
      path.push_back({h, v, 1});
      onScreen.push_back(program.ScreenPoint(h, v));
    }
    const platform::Surface before = program.Screen();
    program.Stroke(StrokeEvents(program, path, false));
    // The page's close box takes the unsaved mark and the brush drawer's strip the brush at the
    // first stroke: only the page is looked at.
    const platform::Surface after = brushdrawer::BesideDrawer(
        unsavedmark::WithBoxOf(program.Screen(), before, program.PageCloseBox()), before);
    const platform::Point press = onScreen.front(), release = onScreen.back();
    EXPECT_NE(after.pixel(press.x, press.y), before.pixel(press.x, press.y))
        << c.name << ": paint at the press";
    EXPECT_NE(after.pixel(release.x, release.y), before.pixel(release.x, release.y))
        << c.name << ": paint where the button came up";
    // Along the line and no farther: nothing beyond the dab's reach of it.
    int beyond = 0, painted = 0;
    for (int y = 0; y < after.height(); ++y)
      for (int x = 0; x < after.width(); ++x) {
        if (after.pixel(x, y) == before.pixel(x, y)) continue;
        ++painted;
        if (DistanceToPolyline(x, y, onScreen) > reach) ++beyond;
      }
    if (c.straight) {
      EXPECT_EQ(beyond, 0) << c.name << ": of " << painted << " pixels painted";
    }
    program.Key('z', platform::kControl);
  }
}

}  // namespace
