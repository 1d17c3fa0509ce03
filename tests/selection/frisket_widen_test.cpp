// Widening, contracting and bordering paths: the mitred offset of a square, contractions that
// fold the whole outline away, the border's two paths and band, a hole moving with its outline,
// the cut of a self-crossing loop, the removal of near-coincident points, and the command's amount
// dialog and undo step.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "ScopedRestore.h"
#include "frisket_test_support.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/hooks/SelectionShapeHooks.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketRendering.h"
#include "selection/paths/FrisketWiden.h"
#include "shapes/FrisketBezier.h"

namespace {

using namespace frisket_test;

// Exercises path widening at two levels: widen_frisket, trim_self_intersections and
// compress_degenerates on single outlines, then widen_queue and do_widen on the selected paths of
// a small document. Single outlines sit in Owned, which frees them at the end of the scope even
// when an assertion leaves early. The document tests share the WidenQueue fixture; their amounts
// live in the global widen_state, and the dialog and curve fitting are reached through hook
// tables. Results are read back as points, as bounds, or as mask pixels after rendering.
struct Owned {
  frisket* f;
  ~Owned() { freefrisket(f); }
};

// The corners run (x0, y0), (x1, y0), (x1, y1), (x0, y1). Tests compare points index by index, so
// the starting corner and the direction matter to them.
frisket* Square(double x0, double y0, double x1, double y1, uint32_t flags = kFrisketRendered) {
  return Outline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, flags);
}

// Converts to pixels and includes the stored closing point, hence the loop up to and including
// npoints: a square gives five pairs, the last equal to the first.
std::vector<std::pair<double, double>> Points(frisket const* f) {
  std::vector<std::pair<double, double>> out;
  for (int i = 0; i <= f->npoints; ++i)
    out.emplace_back(f->points[2 * i] / 65536.0, f->points[2 * i + 1] / 65536.0);
  return out;
}

using Pts = std::vector<std::pair<double, double>>;

TEST(FrisketWiden, OffsetsOfTheSquare) {
  struct Case {
    char const* what;
    // In pixels; a positive distance grows the outline and a negative one shrinks it. At 10 the
    // corner (0, 0) moves by 10 on both axes, to (-10, -10).
    double distance;
    // 0 when the outline was offset, -2 when nothing would be left. At -60 a side of 100 would
    // come out as 100 - 120 = -20, so the points must stay untouched.
    int result;
    Pts points;  // closing point included
  };
  Case const cases[] = {
      {"widened by 10: mitred corners, same centre",
       10,
       0,
       {{-10, -10}, {110, -10}, {110, 110}, {-10, 110}, {-10, -10}}},
      {"contracted by 10", -10, 0, {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10}}},
      {"contracted by 60: every segment reverses, the square stays",
       -60,
       -2,
       {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Owned sq{Square(0, 0, 100, 100)};
    EXPECT_EQ(widen_frisket(sq.f, Fx(c.distance)), c.result);
    Pts const got = Points(sq.f);
    // A fatal check, since the loop below indexes both lists by the size of one.
    ASSERT_EQ(got.size(), c.points.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].first, c.points[i].first, 1.0 / 256) << i;
      EXPECT_NEAR(got[i].second, c.points[i].second, 1.0 / 256) << i;
    }
  }
}

TEST(FrisketWiden, AHoleMovesIntoItselfAsTheOutlineWidens) {
  Owned sq{WithHole(Square(0, 0, 100, 100), Square(30, 30, 70, 70))};
  // Square gives the outline and its hole the same point order, so the path is oriented before it
  // is widened.
  orient_frisket(sq.f, false);
  // The filled area grows at both edges: the outline goes from 0..100 to -5..105 while the hole
  // shrinks from 30..70 to 35..65.
  ASSERT_EQ(widen_frisket(sq.f, Fx(5)), 0);
  frisket_bounds(sq.f);
  frisket* hole = static_cast<frisket*>(sq.f->holes.next);
  frisket_bounds(hole);
  auto near = [](int32_t v, double want) { return std::abs(v / 65536.0 - want) < 1.0 / 256; };
  EXPECT_TRUE(near(sq.f->bounds.min_a, -5) && near(sq.f->bounds.max_a, 105)) << sq.f->bounds.min_a;
  EXPECT_TRUE(near(hole->bounds.min_a, 35) && near(hole->bounds.max_a, 65)) << hole->bounds.min_a;
  EXPECT_TRUE(near(hole->bounds.min_b, 35) && near(hole->bounds.max_b, 65)) << hole->bounds.min_b;
  // A hole that a contraction would swallow goes, and its outline stays.
  Owned thin{WithHole(Square(0, 0, 100, 100), Square(45, 45, 55, 55))};
  orient_frisket(thin.f, false);
  // Moving each side of the 45..55 hole by 10 would put its left edge at 55 and its right at 45,
  // so the hole is removed. The result is still 0, because the outline itself was widened.
  EXPECT_EQ(widen_frisket(thin.f, Fx(10)), 0);
  EXPECT_TRUE(emptyqueue(&thin.f->holes));
}

TEST(FrisketWiden, ASelfCrossingLoopIsCutKeepingTheLongerPart) {
  // The small loop below the bottom edge crosses it at (60, 100).
  Owned f{Outline({{0, 0}, {100, 0}, {100, 100}, {50, 100}, {50, 110}, {60, 110}, {60, 90}, {0, 90}})};
  trim_self_intersections(f.f);
  // The points (50, 100), (50, 110) and (60, 110) give way to the single crossing at (60, 100), so
  // eight points become six plus the closing one.
  Pts const want{{0, 0}, {100, 0}, {100, 100}, {60, 100}, {60, 90}, {0, 90}, {0, 0}};
  EXPECT_EQ(Points(f.f), want);
  // The same figure seen from the loop's side: the loop is the longer part and stays alone.
  Owned g{Outline({{50, 100}, {50, 110}, {60, 110}, {60, 90}, {0, 90}, {0, 95}, {100, 95}, {100, 100}})};
  trim_self_intersections(g.f);
  for (auto const& p : Points(g.f)) EXPECT_GE(p.second, 90) << p.first;
  EXPECT_LT(g.f->npoints, 8);
}

TEST(FrisketWiden, PointsWithinAQuarterOfAPixelByteGoFirst) {
  Owned f{Outline({{0, 0}, {100, 0}, {100 + 1.0 / 512, 1.0 / 512}, {100, 100}, {0, 100}})};
  // The second and third points lie 1/512 of a pixel, or 128 units, apart on each axis and are
  // merged, which turns five points into four.
  compress_degenerates(f.f);
  ASSERT_EQ(f.f->npoints, 4);
  EXPECT_EQ(f.f->points[2 * 1], Fx(100 + 1.0 / 512)) << "the later of the two is kept";
  // After the merge the closing point sits at index 2 * 4 = 8, one place earlier than before, and
  // must still repeat the first point.
  EXPECT_EQ(f.f->points[8], f.f->points[0]);
  EXPECT_EQ(f.f->points[9], f.f->points[1]);
}

class WidenQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    widen_state = WidenState{};
    alerts.clear();
    picture_hooks().stop_alert = [](short id) { alerts.push_back(id); };
    doc = new canvas;
    doc->is_document = true;
    doc->height = kSize;
    doc->width = kSize;
    doc->bounds = {0, 0, kSize, kSize};
    // The top byte of a pixel is its selection mask, and 255 there means unselected, so the
    // document starts with nothing selected.
    ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0xFF000000, kTileDataColour));
    init_edges(doc);
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    free_frisket_queue(&doc->friskets);
    cleanup_edges(doc);
    delete doc;
  }
  // Appends at the tail, so Queue() gives paths back in the order they were added. The queue then
  // owns the path, and TearDown frees it.
  frisket* Add(frisket* f) {
    insqueue(doc->friskets.prev, f);
    return f;
  }
  // Walks the circular list until it is back at the head. The result holds bare pointers, so it
  // has to be taken again after a call that may replace or free paths.
  std::vector<frisket*> Queue() {
    std::vector<frisket*> out;
    for (queue* q = doc->friskets.next; q != &doc->friskets; q = q->next)
      out.push_back(static_cast<frisket*>(q));
    return out;
  }
  // Takes x before y, while pb_get wants the row first. The result is 0 inside the selection and
  // 255 outside.
  int Mask(int x, int y) {
    uint32_t p = 0;
    doc->color_db->pb_get(y, x, 1, &p);
    return int(p >> 24);
  }
  static constexpr short kSize = 160;
  // Static so that the captureless lambda in SetUp can reach it. It outlives a single test, which
  // is why SetUp clears it.
  static inline std::vector<short> alerts;
  // These members take their copies when the fixture is constructed, before SetUp changes the
  // globals, and put them back when it is destroyed, after TearDown.
  ScopedRestore<canvas*> current{canvas::main_buffer};
  ScopedRestore<PictureHooks> hooks{picture_hooks()};
  ScopedRestore<SelectionViewHooks> view{selection_view_hooks()};
  ScopedRestore<SelectionShapeHooks> shapes{selection_shape_hooks()};
  canvas* doc = nullptr;
};

TEST_F(WidenQueue, TheBorderKeepsTheOutlineInvertedInsideItsWidenedCopy) {
  Add(Square(30, 30, 130, 130, kFrisketRendered | kFrisketSelected));
  widen_queue(&doc->friskets, false, kBorder);
  std::vector<frisket*> const q = Queue();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0]->bounds.min_a, Fx(20)) << "the 120 x 120 copy comes first";
  EXPECT_EQ(q[0]->bounds.max_a, Fx(140));
  EXPECT_FALSE(q[0]->flags & kFrisketInverted);
  EXPECT_TRUE(q[1]->flags & kFrisketInverted);
  frisket_bounds(q[1]);
  EXPECT_EQ(q[1]->bounds.min_a, Fx(30));
  Rect changed{};
  // The copy selects 20..139 and the inverted path behind it takes 30..129 out again, which leaves
  // a band ten pixels wide on each side. Right edges are exclusive: 139 is selected, 140 is not.
  ASSERT_TRUE(render_frisket_queue(doc, &doc->friskets, &changed));
  // Along the middle row: outside, the 10-pixel band, the inside left out, the band, outside.
  struct Probe {
    int x, mask;
  } const probes[] = {{19, 255},  {20, 0},  {29, 0},  {30, 255}, {80, 255},
                      {129, 255}, {130, 0}, {139, 0}, {140, 255}};
  for (Probe const& p : probes) EXPECT_EQ(Mask(p.x, 80), p.mask) << p.x;
}

TEST_F(WidenQueue, OnlyTheSelectedPathsChangeAndAFailureLeavesThePath) {
  Add(Square(10, 10, 50, 50, kFrisketRendered | kFrisketSelected));
  Add(Square(100, 100, 120, 120, kFrisketRendered));
  Add(Square(60, 60, 80, 80, kFrisketRendered | kFrisketSelected));
  widen_state.contract_amount = Fx(15);  // vanishes the 20 x 20 square only
  // The first square goes from 10..50 to 25..35. The third would go from 60..80 to 75..65, so it
  // is kept unchanged, and that does not count as a memory failure.
  widen_queue(&doc->friskets, false, kContract);
  std::vector<frisket*> q = Queue();
  ASSERT_EQ(q.size(), 3u);
  for (frisket* f : q) frisket_bounds(f);
  EXPECT_EQ(q[0]->bounds.min_a, Fx(25));
  EXPECT_EQ(q[1]->bounds.min_a, Fx(100)) << "not selected";
  EXPECT_EQ(q[2]->bounds.min_a, Fx(60)) << "contracted away: left as it was";
  EXPECT_FALSE(widen_state.memory_failed);
}

TEST_F(WidenQueue, TheFittedFormFollowsTheWidenedOutline) {
  // With the fit installed the copy's outline comes back from its new form, not from the old one.
  selection_shape_hooks().bezier_to_frisket = bezier_to_frisket;
  selection_shape_hooks().frisket_to_bezier = [](frisket* f, canvas* d) { frisket_to_bezier(f, d, false); };
  frisket* sq = Add(Square(30, 30, 130, 130, kFrisketRendered | kFrisketSelected));
  // The path gets a fitted form of its old shape first. If the widened outline were rebuilt from
  // that form, its left edge would be 30 instead of 20.
  frisket_to_bezier(sq, doc, false);
  ASSERT_GT(sq->nbez, 0);
  widen_queue(&doc->friskets, false, kWiden);
  std::vector<frisket*> const q = Queue();
  ASSERT_EQ(q.size(), 1u);
  // Half a pixel of tolerance, because the outline has gone through a fitted curve.
  EXPECT_NEAR(q[0]->bounds.min_a / 65536.0, 20, 0.5);
  EXPECT_NEAR(q[0]->bounds.max_b / 65536.0, 140, 0.5);
}

TEST_F(WidenQueue, TheCommandAsksTheAmountAndSavesTheStep) {
  struct Case {
    short kind;
    bool accept;
    long typed;
    double left;  // the path's left edge afterwards
    long shown;   // what the dialog shows first: 10, then the kind's last amount
  } const cases[] = {
      {kWiden, true, 5, 25, 10},
      {kContract, true, 20, 50, 10},
      {kWiden, false, 7, 30, 5},
  };
  // The rows depend on their order. The first stores 5 for widening, the second shows 10 because
  // contracting keeps an amount of its own, and the third shows the stored 5; being cancelled, it
  // leaves the edge at 30.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.kind);
    free_frisket_queue(&doc->friskets);
    Add(Square(30, 30, 130, 130, kFrisketRendered | kFrisketSelected));
    // Static because the hook's lambda captures nothing; the current row must be set before
    // do_widen calls the hook.
    static Case const* now;
    static long shown, most;
    now = &c;
    selection_view_hooks().ask_widen_amount = [](short, long* amount, long top) {
      shown = *amount;
      most = top;
      *amount = now->typed;
      return now->accept;
    };
    EXPECT_EQ(do_widen(c.kind, true), c.accept);
    EXPECT_EQ(shown, c.shown);
    // The largest amount offered equals the document's side, 160.
    EXPECT_EQ(most, kSize);
    frisket* f = Queue().front();
    frisket_bounds(f);
    EXPECT_EQ(f->bounds.min_a, Fx(c.left));
  }
  // Without selected paths nothing is asked.
  free_frisket_queue(&doc->friskets);
  selection_view_hooks().ask_widen_amount = [](short, long*, long) -> bool {
    ADD_FAILURE();
    return false;
  };
  Add(Square(30, 30, 130, 130, 0));
  EXPECT_FALSE(do_widen(kWiden, true));
}

}  // namespace
