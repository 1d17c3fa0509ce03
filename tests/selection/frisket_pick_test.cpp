// Picking the nearest edge or point of a path tree: vertices, edge middles and the closing point,
// nothing in reach leaving the caller's values, the top path of open and closed groups and of
// holes, and a path drawn by control points searched along its bezier form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "frisket_test_support.h"
#include "picture/records/Frisket.h"
#include "selection/paths/FrisketPick.h"
#include "selection/paths/FrisketQueues.h"
#include "shapes/FrisketBezier.h"

namespace {

using namespace frisket_test;

struct Owned {
  frisket* f;
  ~Owned() { freefrisket(f); }
};

// What one pick reported; the sentinels stay where nothing was found.
struct Pick {
  int32_t best;
  frisket* top = reinterpret_cast<frisket*>(1);
  frisket* found = reinterpret_cast<frisket*>(1);
  int16_t point = -7;
  int32_t fraction = -7;
};

Pick PickAt(frisket* f, double x, double y, double reach) {
  Pick p{Fx(reach)};
  int32_t const at[2] = {Fx(x), Fx(y)};
  pick_a_frisket(at, f, f, FrisketPickResult{&p.best, &p.top, &p.found, &p.point, &p.fraction});
  return p;
}

frisket* Square() { return Outline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}); }

TEST(FrisketPick, VerticesEdgesAndTheClosingPoint) {
  Owned sq{Square()};
  struct Case {
    char const* what;
    double x, y;
    int16_t point;
    int32_t fraction;
    double distance;
  } const cases[] = {
      {"on a vertex", 100, 0, 1, 0, 0},
      {"on the first vertex", 0, 0, 0, 0, 0},
      {"near the middle of the top edge", 50, 2, 0, 32768, 2},
      {"a quarter along the right edge", 103, 25, 1, 16384, 3},
      {"beyond the end of the last edge", 0, -2, 0, 0, 2},
      {"off a corner, nearest the vertex", 102, 102, 2, 0, 2.8284271},
  };
  for (Case const& c : cases) {
    Pick const p = PickAt(sq.f, c.x, c.y, 5);
    EXPECT_EQ(p.found, sq.f) << c.what;
    EXPECT_EQ(p.top, sq.f) << c.what;
    EXPECT_EQ(p.point, c.point) << c.what;
    EXPECT_NEAR(p.fraction, c.fraction, 1) << c.what;
    EXPECT_NEAR(p.best / 65536.0, c.distance, 1e-4) << c.what;
  }
}

TEST(FrisketPick, NothingInReachLeavesTheCallersValues) {
  Owned sq{Square()};
  for (double reach : {1.0, 2.0}) {
    Pick const p = PickAt(sq.f, 50, 2, reach);  // exactly 2 away: equal does not count
    EXPECT_EQ(p.best, Fx(reach));
    EXPECT_EQ(p.point, -7);
    EXPECT_EQ(p.fraction, -7);
    EXPECT_EQ(p.found, reinterpret_cast<frisket*>(1));
    EXPECT_EQ(p.top, reinterpret_cast<frisket*>(1));
  }
  Owned empty{new frisket};
  EXPECT_EQ(PickAt(empty.f, 0, 0, 5).point, -7) << "a path without points has nothing to pick";
}

// Members of an open group are their own top path; a closed group is the top of its members, and
// an outline of its holes.
TEST(FrisketPick, TopPathsOfGroupsAndHoles) {
  frisket* a = Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  frisket* b = Outline({{50, 0}, {60, 0}, {60, 10}, {50, 10}});
  Owned group{Group({a, b})};
  for (bool open : {true, false}) {
    group.f->open = open;
    Pick const p = PickAt(group.f, 55, 11, 5);
    EXPECT_EQ(p.found, b) << open;
    EXPECT_EQ(p.top, open ? b : group.f) << open;
    EXPECT_EQ(p.point, 2) << open;
  }
  frisket* hole = Outline({{40, 40}, {40, 60}, {60, 60}, {60, 40}});
  Owned outer{WithHole(Square(), hole)};
  Pick const p = PickAt(outer.f, 41, 50, 5);
  EXPECT_EQ(p.found, hole);
  EXPECT_EQ(p.top, outer.f);
  EXPECT_EQ(p.point, 0);
  EXPECT_NEAR(p.fraction, 32768, 1);
}

// The outline of a control-point path may lag behind its bezier form: the form is searched.
TEST(FrisketPick, ControlPointPathsArePickedAlongTheirCurves) {
  Owned f{Outline({{500, 500}, {600, 500}, {600, 600}})};
  f.f->flags |= kFrisketControlPoints | kFrisketBezierClosed;
  int32_t const anchors[4][2] = {{0, 0}, {Fx(100), 0}, {Fx(100), Fx(100)}, {0, Fx(100)}};
  f.f->nbez = 4;
  f.f->bez = static_cast<uint8_t*>(std::calloc(4, kBezierRecordBytes));
  for (int i = 0; i < 4; ++i) {
    int32_t const* p = anchors[i];
    int32_t const* q = anchors[(i + 1) % 4];
    int32_t const rec[7] = {int32_t(kBezierSegment), p[0], p[1], p[0], p[1], q[0], q[1]};
    std::memcpy(f.f->bez + kBezierRecordBytes * std::size_t(i), rec, sizeof rec);
  }
  Pick const p = PickAt(f.f, 50, 3, 5);
  EXPECT_EQ(p.found, f.f);
  EXPECT_NEAR(p.best / 65536.0, 3, 1e-3);
  EXPECT_EQ(PickAt(f.f, 550, 501, 5).point, -7) << "the stale outline is not searched";
}

}  // namespace
