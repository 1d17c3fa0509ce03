// Shape snapping: which shape a stroke follows, where its points land and when they are dropped.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "docwindow/brushtool/DrawPointProcessor.h"
#include "docwindow/brushtool/SnapToShape.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "base/Clock.h"
#include "raster/Queue.h"
#include "raster/RIP.h"
#include "shapes/ShapeDistance.h"
#include "shapes/shape_fixture.h"

using shapetest::px;
using Vonti::Tessary::Tools::DrawPointProcessor;
using Vonti::Tessary::Tools::snap_prefs_hooks;
using Vonti::Tessary::Tools::SnapPrefsHooks;
using Vonti::Tessary::Tools::SnapToShape;

namespace {

BrushSavePnt pnt(double x, double y) {
  BrushSavePnt p;
  p.x = px(x);
  p.y = px(y);
  p.pressure = 0x8000;
  p.ticks = 77;
  return p;
}

canvas* focused = nullptr;

class SnapToShapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    doc = new canvas;
    doc->is_document = true;
    doc->height = doc->width = 400;
    doc->bounds = {0, 0, 400, 400};
    doc->zoom = 0x10000;
    canvas::main_buffer = doc;
    focused = doc;
    Reset();
  }
  void TearDown() override {
    Reset();
    canvas::main_buffer = nullptr;
    focused = nullptr;
    delete doc;
  }
  static void Reset() {
    SnapToShape::m_pShape = nullptr;
    SnapToShape::m_pPreferredShape = nullptr;
    SnapToShape::m_nCurrentPoint = -1;
    SnapToShape::m_nLastTimeShapeUsage = 0;
    SnapToShape::m_bNeedDrawStart = false;
  }
  template <typename T>
  T* Add(cruiser_group* group, T* item) {
    insqueue(group->members.prev, item);
    return item;
  }
  // The square with corners (0, 0) and (100, 100): anchors down the left side, along the bottom,
  // up the right side and (closed) back along the top.
  shape* Square(double left = 0, bool open = false) {
    return Add(
        doc, shapetest::polygon(
                 {{px(left), px(0)}, {px(left), px(100)}, {px(left + 100), px(100)}, {px(left + 100), px(0)}},
                 open));
  }

  canvas* doc = nullptr;
  platform::FakeClock clock{100000};
  platform::ClockOverride clock_override{clock};
  ScopedHook<canvas* (*)()> focus{layer_command_hooks().edit_area_document, [] { return focused; }};
  ScopedHook<cruiser* (*)(cruiser*, Point)> finder{layer_ops_hooks().shape_hit_at, shape_hit_at};
  // A reach of 20 pixels.
  ScopedHook<SnapPrefsHooks> prefs{snap_prefs_hooks(),
                                   SnapPrefsHooks{[] { return int32_t(0x140000); }, [] { return false; }}};
};

TEST_F(SnapToShapeTest, GetDistanceRoundsToTheNearestFixedUnit) {
  struct Case {
    int32_t ax, ay, bx, by, distance;
  };
  Case const cases[] = {
      {0, 0, 0, 0, 0},
      {0, 0, px(3), px(4), px(5)},
      {px(-3), px(-4), 0, 0, px(5)},
      {0, 0, 1, 1, 1},          // 1.414
      {0, 0, 1, 2, 2},          // 2.236
      {0, 0, 2, 3, 4},          // 3.606
      {5, 5, 5 + 3, 5 + 3, 4},  // 4.243
      {px(200), px(100), px(200) + 7, px(100), 7},
  };
  for (Case const& c : cases) {
    BrushSavePnt a, b;
    a.x = c.ax, a.y = c.ay, b.x = c.bx, b.y = c.by;
    EXPECT_EQ(SnapToShape::GetDistance(a, b), c.distance)
        << c.ax << "," << c.ay << " " << c.bx << "," << c.by;
    EXPECT_EQ(SnapToShape::GetDistance(b, a), c.distance);
  }
}

TEST_F(SnapToShapeTest, GetClosestPointSegmentStaysOnTheSegment) {
  struct Case {
    double ax, ay, bx, by, x, y, qx, qy;
  };
  Case const cases[] = {
      {0, 10, 20, 10, 5, 3, 5, 10},      // horizontal
      {0, 10, 20, 10, -4, 0, 0, 10},     // beyond an end
      {20, 10, 0, 10, 30, 12, 20, 10},   // ends the other way round
      {10, 0, 10, 20, 3, 5, 10, 5},      // vertical
      {10, 0, 10, 20, 3, -5, 10, 0},     //
      {0, 0, 10, 10, 10, 0, 5, 5},       // diagonal
      {0, 0, 10, 10, -5, -20, 0, 0},     //
      {0, 0, 10, 10, 30, 31, 10, 10},    //
      {7, 7, 7, 7, 0, 0, 7, 7},          // both ends at one point: that point
      {7.5, 3, 7.5, 3, 7.5, 3, 7.5, 3},  //
  };
  for (Case const& c : cases) {
    BrushSavePnt const q =
        SnapToShape::GetClosestPointSegment(pnt(c.ax, c.ay), pnt(c.bx, c.by), pnt(c.x, c.y));
    EXPECT_EQ(q.x, px(c.qx)) << c.ax << "," << c.ay << "-" << c.bx << "," << c.by << " at " << c.x << ","
                             << c.y;
    EXPECT_EQ(q.y, px(c.qy)) << c.ax << "," << c.ay << "-" << c.bx << "," << c.by << " at " << c.x << ","
                             << c.y;
  }
}

TEST_F(SnapToShapeTest, GetClosestPointBezierFollowsTheCurve) {
  // A quarter circle from (100, 0) to (0, 100) about (0, 0), radius 100. Pieces of its flattening
  // shorter than the reach offer only their ends, so the point lands within half a piece (at most
  // 10 pixels here) of the nearest point.
  double const k = 0.5523 * 100;
  control_point const a = shapetest::record({px(100), px(0)}, {px(100), px(k)}, {px(k), px(100)});
  control_point const b = shapetest::record({px(0), px(100)}, {px(0), px(100)}, {px(0), px(100)});
  for (double angle : {0.1, 0.5, 0.785, 1.2, 1.5}) {
    BrushSavePnt const p = pnt(110 * std::cos(angle), 110 * std::sin(angle));
    BrushSavePnt const q = SnapToShape::GetClosestPointBezier(a, b, p);
    double const r = std::hypot(q.x / 65536.0, q.y / 65536.0);
    EXPECT_NEAR(r, 100, 1.0) << angle;
    EXPECT_NEAR(std::atan2(q.y / 65536.0, q.x / 65536.0), angle, 0.1) << angle;
  }
  // A segment whose wings lie on its ends is straight; a degenerate one is its point.
  control_point const c = shapetest::record({px(5), px(5)}, {px(5), px(5)}, {px(5), px(5)});
  BrushSavePnt const q = SnapToShape::GetClosestPointBezier(c, c, pnt(40, 40));
  EXPECT_EQ(q.x, px(5));
  EXPECT_EQ(q.y, px(5));
}

TEST_F(SnapToShapeTest, AdjustControlPointIndexWraps) {
  SnapToShape::m_pShape = Square();
  struct Case {
    int index, adjusted;
  };
  for (Case c : {Case{-1, 3}, Case{0, 0}, Case{3, 3}, Case{4, 0}, Case{5, 1}, Case{-2, 2}})
    EXPECT_EQ(SnapToShape::AdjustControlPointIndex(c.index), c.adjusted) << c.index;
}

TEST_F(SnapToShapeTest, WithoutSnapEveryPointIsDrawnUnmoved) {
  Square();
  BrushSavePnt p = pnt(2, 50);
  EXPECT_TRUE(SnapToShape::Begin(p, false));
  EXPECT_TRUE(SnapToShape::Move(p, false));
  EXPECT_TRUE(SnapToShape::End(p, false));
  EXPECT_EQ(p.x, px(2));
  EXPECT_EQ(SnapToShape::m_pShape, nullptr);
}

TEST_F(SnapToShapeTest, TheShapeUnderThePointerIsFollowed) {
  shape* square = Square();
  BrushSavePnt p = pnt(102, 50);
  ASSERT_TRUE(SnapToShape::Begin(p, true));
  EXPECT_EQ(SnapToShape::m_pShape, square);
  EXPECT_EQ(SnapToShape::m_pPreferredShape, square);
  EXPECT_EQ(SnapToShape::m_nCurrentPoint, 2);
  EXPECT_EQ(p.x, px(100));
  EXPECT_EQ(p.y, px(50));
  EXPECT_EQ(p.pressure, 0x8000) << "only x and y move";
  EXPECT_EQ(p.ticks, 77);

  BrushSavePnt q = pnt(93, 60);
  ASSERT_TRUE(SnapToShape::Move(q, true));
  EXPECT_EQ(q.x, px(100));
  EXPECT_EQ(q.y, px(60));

  BrushSavePnt end = pnt(101, 70);
  ASSERT_TRUE(SnapToShape::End(end, true));
  EXPECT_EQ(end.x, px(100));
  EXPECT_EQ(SnapToShape::m_pShape, nullptr) << "the stroke's end forgets the snap shape";
  EXPECT_EQ(SnapToShape::m_pPreferredShape, square) << "and keeps the preferred one";
}

TEST_F(SnapToShapeTest, NoShapeNearTheStartDropsThePoint) {
  Square();
  BrushSavePnt p = pnt(200, 200);
  EXPECT_FALSE(SnapToShape::Begin(p, true));
  EXPECT_EQ(p.x, px(200));
  EXPECT_EQ(SnapToShape::m_pShape, nullptr);
  BrushSavePnt q = pnt(210, 200);
  EXPECT_FALSE(SnapToShape::Move(q, true));
}

// The brush tool's use: an accepted point starts a new stroke when the points before it were
// dropped. Far from the shape nothing is drawn; back within reach the stroke restarts.
struct Drawn {
  bool first;
  double x, y;
  bool operator==(Drawn const&) const = default;
};
std::vector<Drawn> drawn;

TEST_F(SnapToShapeTest, PointsOutOfReachAreDroppedAndTheStrokeRestarts) {
  Square();
  drawn.clear();
  DrawPointProcessor& proc = DrawPointProcessor::Instance();
  auto const saved_sink = proc.GetSink();
  proc.SetSink({[](BrushSavePnt* p) {
                  drawn.push_back({true, p->x / 65536.0, p->y / 65536.0});
                },
                [](BrushSavePnt* p) {
                  drawn.push_back({false, p->x / 65536.0, p->y / 65536.0});
                }});
  auto queue = [&](BrushSavePnt& p, bool accepted) {
    if (!accepted) return;
    if (SnapToShape::m_bNeedDrawStart) {
      SnapToShape::m_bNeedDrawStart = false;
      proc.QueueFirst(&p);
    } else {
      proc.QueueNext(&p);
    }
  };
  BrushSavePnt stroke[] = {pnt(102, 50), pnt(102, 60), pnt(150, 60),
                           pnt(160, 62), pnt(105, 70), pnt(103, 80)};
  bool accepted[std::size(stroke)];
  BrushSavePnt& start = stroke[0];
  accepted[0] = SnapToShape::Begin(start, true);
  if (accepted[0]) proc.QueueFirst(&start);
  for (size_t i = 1; i < std::size(stroke); ++i) {
    accepted[i] = SnapToShape::Move(stroke[i], true);
    queue(stroke[i], accepted[i]);
  }
  BrushSavePnt end = pnt(101, 90);
  queue(end, SnapToShape::End(end, true));
  proc.DrawRemaining();
  proc.SetSink(saved_sink);

  bool const expected[] = {true, true, false, false, true, true};
  for (size_t i = 0; i < std::size(stroke); ++i) EXPECT_EQ(accepted[i], expected[i]) << "point " << i;
  // The run held at (100, 60) is drawn before the restart; every drawn point lies on the shape.
  ASSERT_GE(drawn.size(), 4u);
  EXPECT_EQ(drawn[0], (Drawn{true, 100, 50}));
  EXPECT_EQ(drawn[1], (Drawn{false, 100, 60}));
  EXPECT_EQ(drawn[2], (Drawn{true, 100, 70}));
  EXPECT_EQ(drawn.back(), (Drawn{false, 100, 90}));
  for (size_t i = 3; i < drawn.size(); ++i) EXPECT_FALSE(drawn[i].first);
  for (Drawn const& d : drawn) EXPECT_EQ(d.x, 100);
}

// One stroke along a closed square and along the same anchors as an open path (no top side):
// the closed outline is followed through its closing point, the open one stops at its end.
TEST_F(SnapToShapeTest, ClosedShapesWrapAndOpenPathsStopAtTheirEnds) {
  struct Step {
    double x, y;
  };
  struct Landed {
    bool accepted;
    double x, y;
  };
  struct Case {
    char const* name;
    bool open;
    std::vector<Step> stroke;
    std::vector<Landed> landed;
  };
  Case const cases[] = {
      {"closed, through the closing point",
       false,
       {{50, -2}, {10, -2}, {-2, 10}, {-2, 50}},
       {{true, 50, 0}, {true, 10, 0}, {true, 0, 10}, {true, 0, 50}}},
      {"open, no side there",
       true,
       {{50, -2}, {10, -2}, {-2, 10}, {-2, 50}},
       {{false, 50, -2}, {false, 10, -2}, {true, 0, 10}, {true, 0, 50}}},
      {"closed, round the corner",
       false,
       {{102, 50}, {102, 5}, {90, -2}, {60, -2}},
       {{true, 100, 50}, {true, 100, 5}, {true, 90, 0}, {true, 60, 0}}},
      {"open, past its end",
       true,
       {{102, 50}, {102, 5}, {90, -2}, {60, -2}},
       {{true, 100, 50}, {true, 100, 5}, {true, 100, 0}, {false, 60, -2}}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    shape* s = Square(0, c.open);
    for (size_t i = 0; i < c.stroke.size(); ++i) {
      BrushSavePnt p = pnt(c.stroke[i].x, c.stroke[i].y);
      bool const accepted = i == 0 ? SnapToShape::Begin(p, true) : SnapToShape::Move(p, true);
      EXPECT_EQ(accepted, c.landed[i].accepted) << "point " << i;
      EXPECT_EQ(p.x, px(c.landed[i].x)) << "point " << i;
      EXPECT_EQ(p.y, px(c.landed[i].y)) << "point " << i;
    }
    remqueue(s);
    delete s;
  }
}

// The preferred shape is tried first while it is in reach, but not after five seconds unused nor
// once it has left the document or is hidden: the shape under the pointer is looked up again.
TEST_F(SnapToShapeTest, ThePreferredShapeIsForgottenAfter300Ticks) {
  struct Case {
    char const* name;
    uint64_t ticks;
    bool in_document, hidden, preferred_wins;
  };
  Case const cases[] = {
      {"fresh", 0, true, false, true},        {"300 ticks", 300, true, false, true},
      {"301 ticks", 301, true, false, false}, {"left the document", 0, false, false, false},
      {"hidden", 0, true, true, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    // The point (106, 50) is 6 pixels from the preferred square's right side, within reach but
    // not under the pointer; 4 pixels from the other's left side.
    shape* preferred = c.in_document
                           ? Square(0)
                           : shapetest::polygon({{0, 0}, {0, px(100)}, {px(100), px(100)}, {px(100), 0}});
    shape* other = Square(110);
    if (c.hidden) preferred->flags |= kCruiserHidden;
    SnapToShape::SetPreferredShape(preferred);
    clock.advance(platform::millisecondsFromTicks(c.ticks));

    BrushSavePnt p = pnt(106, 50);
    EXPECT_TRUE(SnapToShape::Begin(p, true));
    EXPECT_EQ(SnapToShape::m_pShape, c.preferred_wins ? preferred : other);
    EXPECT_EQ(SnapToShape::m_pPreferredShape, c.preferred_wins ? preferred : other);
    EXPECT_EQ(p.x, px(c.preferred_wins ? 100 : 110));

    Reset();
    if (c.in_document) remqueue(preferred);
    remqueue(other);
    delete preferred;
    delete other;
  }
}

TEST_F(SnapToShapeTest, TheCurrentShapeLayerBecomesPreferred) {
  shape* square = Square();
  doc->current_layer = square;
  SnapToShape::set_preferred_snap_path();
  EXPECT_EQ(SnapToShape::m_pPreferredShape, square);
  EXPECT_EQ(SnapToShape::m_nLastTimeShapeUsage, platform::clock().ticks());

  Reset();
  doc->current_layer = nullptr;
  SnapToShape::set_preferred_snap_path();
  EXPECT_EQ(SnapToShape::m_pPreferredShape, nullptr);
}

TEST_F(SnapToShapeTest, CheckCruiserValidSearchesGroups) {
  auto* group = Add(doc, new cruiser_group);
  group->kind = kCruiserGroup;
  shape* inner = Add(group, shapetest::rectangle(0, 0, px(10), px(10)));
  shape* top = Square();
  std::unique_ptr<shape> stray(shapetest::rectangle(0, 0, px(10), px(10)));
  EXPECT_TRUE(SnapToShape::CheckCruiserValid(inner));
  EXPECT_TRUE(SnapToShape::CheckCruiserValid(top));
  EXPECT_FALSE(SnapToShape::CheckCruiserValid(stray.get()));
  EXPECT_FALSE(SnapToShape::CheckCruiserValid(nullptr));
  canvas::main_buffer = nullptr;
  EXPECT_FALSE(SnapToShape::CheckCruiserValid(top)) << "no current document";
}

}  // namespace
