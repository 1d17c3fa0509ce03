// The quick curve's fit and its commands: coincident and collinear points thinned, a straight
// drag as one segment and a terminal anchor, ends within 4 pixels closing the curve and 5 pixels
// leaving it open, a bent drag split into segments that follow it; closing open curves (not one
// anchor, not a closed one); Home, End, Page Up and Page Down on the one selected point; the
// close step's text.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "picture/model/Canvas.h"
#include "picture/undo_test_support.h"
#include "scripting/script_stream_support.h"
#include "shape_fixture.h"
#include "shapes/QuickCurveClose.h"
#include "shapes/QuickCurveFit.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapeBounds.h"

namespace {

using namespace shapetest;

// Coordinates are fixed point with 16 fraction bits, so 1.5 pixels would be 0x18000.
constexpr int32_t kOnePixel = 0x10000;

// The result is flat: point i has its x at 2i and its y at 2i + 1, so the number of points is half
// the vector's size.
std::vector<int32_t> line_points(std::vector<std::pair<double, double>> const& at) {
  std::vector<int32_t> out;
  for (auto const& [x, y] : at) out.push_back(px(x)), out.push_back(px(y));
  return out;
}

// Points every 3 pixels round part of a circle of radius 60 about (200, 200).
std::vector<int32_t> arc(double from_degrees, double to_degrees) {
  std::vector<std::pair<double, double>> at;
  // An angle in radians is arc length over radius, so 3 pixels on a radius of 60 is 0.05.
  double const step = 3.0 / 60.0;
  double const a0 = from_degrees * M_PI / 180, a1 = to_degrees * M_PI / 180;
  // The slack admits the end angle when summed rounding carries a just past a1. If the range is no
  // multiple of the step, the last point falls short: 180 degrees gives 63 points, ending at 3.10
  // radians.
  for (double a = a0; a <= a1 + 1e-9; a += step)
    at.push_back({200 + 60 * std::cos(a), 200 + 60 * std::sin(a)});
  return line_points(at);
}

class QuickCurve : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    ASSERT_TRUE(init_shape_defaults());
    // The close command and the point keys take no document argument, so the fixture's document is
    // made the main buffer before any test runs them.
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    term_shape_defaults();
    UndoTest::TearDown();
  }
  // The points come by value, so the fit works on a copy and the caller's vector stays as it was.
  // Each point gets the same pressure, which leaves the path alone to shape the result.
  shape* Fit(std::vector<int32_t> points) {
    std::vector<int32_t> pressures(points.size() / 2, 0x10000);
    return points2shape(doc, kOnePixel, points.data(), pressures.data(), int(points.size() / 2));
  }
};

TEST_F(QuickCurve, CoincidentAndCollinearPointsAreThinned) {
  struct Case {
    char const* name;
    std::vector<std::pair<double, double>> points;
    int kept;
  } const cases[] = {
      {"a straight run keeps its ends", {{0, 0}, {10, 0}, {20, 0}, {35, 0}}, 2},
      {"1/16 pixel apart is one point", {{0, 0}, {0.0625, 0.0625}, {10, 5}}, 2},
      {"more than 1/16 stays", {{0, 0}, {0.07, 0}, {10, 5}}, 3},
      {"a corner stays", {{0, 0}, {10, 0}, {10, 10}}, 3},
  };
  for (Case const& k : cases) {
    // The 1/16 pixel limit is inclusive and works per axis: the second case lies about 0.088 away
    // on the diagonal and still merges, while 0.07 along one axis stays.
    std::vector<int32_t> points = line_points(k.points);
    std::vector<int32_t> pressures(k.points.size());
    // Each pressure is its point's original index, so after thinning it tells which point
    // survived. The straight run of four must end with pressure 3, which fails if the pressures
    // aren't moved along with their points.
    for (std::size_t i = 0; i < pressures.size(); ++i) pressures[i] = int32_t(i);
    int const n = remove_coincident_points(points.data(), pressures.data(), int(k.points.size()));
    EXPECT_EQ(n, k.kept) << k.name;
    EXPECT_EQ(pressures[std::size_t(n - 1)], int32_t(k.points.size() - 1))
        << k.name << ": the last point's pressure";
  }
}

TEST_F(QuickCurve, AStraightDragIsOneSegmentAndATerminalAnchor) {
  shape* s = Fit(line_points({{10, 10}, {40, 10}, {70, 10}, {100, 10}}));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(doc->members.prev, s) << "the shape is last in the layer list";
  EXPECT_TRUE(s->is_open_path());
  ASSERT_EQ(s->point_count, 2);
  control_point const& end = s->points[1];
  // Kind 0 marks an anchor that no segment leaves, and both its wings rest on the anchor itself.
  EXPECT_EQ(end.flags & kSegmentKindMask, 0u);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(end.wing1[k], end.anchor[k]);
    EXPECT_EQ(end.wing2[k], end.anchor[k]);
  }
  EXPECT_EQ(end.anchor[0], px(100));
  // The line runs from 10 to 100, so a third is 30 and the outgoing wing lands at 10 + 30 = 40.
  EXPECT_EQ(s->points[0].wing1[0], px(40)) << "an arm of a third";
}

TEST_F(QuickCurve, EndsWithinFourPixelsCloseTheCurve) {
  struct Case {
    double gap;  // pixels between the last point and the first, across
    bool closed;
  } const cases[] = {{3.9, true}, {5, false}};
  for (Case const& k : cases) {
    std::vector<int32_t> points = arc(0, 330);
    // The added point shares the first point's y, so the distance between the ends is exactly the
    // gap, whatever the arc's own last point is.
    points.push_back(points[0] + px(k.gap));
    points.push_back(points[1]);
    shape* s = Fit(points);
    ASSERT_NE(s, nullptr) << k.gap;
    EXPECT_EQ(!s->is_open_path(), k.closed) << k.gap;
    // On a closed shape the count leaves out the closing copy, which sits at points[n]. On an open
    // one the last anchor is at n - 1.
    int const n = s->point_count;
    ASSERT_GE(n, 2);
    if (k.closed) {
      // The closing segment ends on the first anchor.
      EXPECT_EQ(s->points[std::size_t(n)].anchor[0], s->points[0].anchor[0]);
    } else {
      EXPECT_EQ(s->points[std::size_t(n - 1)].flags & kSegmentKindMask, 0u) << "a terminal anchor";
    }
  }
}

TEST_F(QuickCurve, ABentDragIsSplitIntoSegmentsThatFollowIt) {
  shape* s = Fit(arc(0, 180));
  ASSERT_NE(s, nullptr);
  ASSERT_GE(s->point_count, 3) << "split at the extremum of the half circle";
  // Every fitted segment stays within a pixel of the circle at its middle.
  for (int i = 0; i + 1 < s->point_count; ++i) {
    control_point const& a = s->points[std::size_t(i)];
    control_point const& b = s->points[std::size_t(i + 1)];
    double x = 0, y = 0;
    for (int k = 0; k < 2; ++k) {
      // This is the cubic Bezier at t = 1/2, with weights 1, 3, 3, 1 over 8. Both control points
      // come from the record of the starting anchor: wing1 leaves it, and wing2 arrives at the
      // next anchor.
      double const v = (a.anchor[k] + 3.0 * a.wing1[k] + 3.0 * a.wing2[k] + b.anchor[k]) / 8 / 65536.0;
      (k == 0 ? x : y) = v;
    }
    EXPECT_NEAR(std::hypot(x - 200, y - 200), 60.0, 1.0) << "segment " << i;
  }
}

TEST_F(QuickCurve, ClosingTakesOpenCurvesOfTwoAnchorsOrMore) {
  shape* one = polygon({{px(5), px(5)}}, true);
  shape* open = polygon({{px(10), px(10)}, {px(50), px(10)}, {px(50), px(50)}}, true);
  shape* closed = rectangle(px(60), px(60), px(90), px(90));
  for (shape* s : {one, open, closed}) {
    // All three shapes are selected, so the two that must not change are passed over for their
    // form and not for lack of selection.
    s->selected = true;
    recompute_shape_bounds(s);
    insqueue(doc->members.prev, s);
  }
  script_handler const handlers[] = {proc_quick_curve_close};
  ASSERT_TRUE(initialize_scripts(handlers));
  // The writer has to be open before the command runs, or the step would not be recorded.
  auto recording = open_memory_writer(true);
  quick_curve_close();
  EXPECT_TRUE(one->is_open_path()) << "one anchor stays open";
  EXPECT_FALSE(open->is_open_path());
  control_point const& last = open->points[2];
  EXPECT_EQ(last.flags & kSegmentKindMask, kSegmentBezier);
  EXPECT_EQ(last.wing1[0], last.anchor[0]);
  EXPECT_EQ(last.wing2[0], px(10)) << "a straight segment to the first anchor";
  EXPECT_EQ(open->points[3].anchor[0], px(10)) << "the closing copy";
  EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*recording)), "quick_curve_close\n")
      << "one step for the one shape closed";
  recording.reset();
  terminate_scripts();
}

TEST_F(QuickCurve, HomeEndAndThePageKeysStepTheOneSelectedPoint) {
  shape* s = polygon({{0, 0}, {px(10), 0}, {px(10), px(10)}, {0, px(10)}}, true);
  insqueue(doc->members.prev, s);
  auto selected = [s] {
    std::vector<int> at;
    for (int i = 0; i < s->point_count; ++i)
      if (s->points[std::size_t(i)].flags & kAnchorSelected) at.push_back(i);
    return at;
  };
  s->points[1].flags |= kAnchorSelected;
  struct Step {
    void (*key)();
    int to;
  } const steps[] = {{quick_curve_end_point, 3},   {quick_curve_next_point, 3}, {quick_curve_prev_point, 2},
                     {quick_curve_start_point, 0}, {quick_curve_prev_point, 0}, {quick_curve_next_point, 1}};
  // Each key starts from where the last one left the selection: 1, 3, 3, 2, 0, 0, 1. Next at the
  // last point and previous at the first stay put and don't wrap round. Comparing the whole list
  // also shows that the old point was deselected.
  for (Step const& k : steps) {
    k.key();
    EXPECT_EQ(selected(), std::vector<int>{k.to});
  }
  // The steps above ended on point 1, so this makes points 1 and 3 the selected pair.
  s->points[3].flags |= kAnchorSelected;
  quick_curve_start_point();
  EXPECT_EQ(selected(), (std::vector<int>{1, 3})) << "two selected: nothing moves";
}

}  // namespace
