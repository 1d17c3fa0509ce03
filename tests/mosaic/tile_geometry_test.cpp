// Outline geometry: the subtraction's cases and the chop built on it, area, the point test,
// offsets, reversal and the tile under a point.
#include <cmath>

#include "mosaic/TileGeometry.h"
#include "mosaic_test_support.h"
#include "picture/model/Picture.h"

using namespace mosaictest;

namespace {

using Pts = std::vector<std::pair<double, double>>;

Pts square(double left, double top, double side) {
  return {{left, top}, {left + side, top}, {left + side, top + side}, {left, top + side}};
}

double area_of(tile_boundary const* b) { return tile_boundary_area(b) / 131072.0; }

struct SubtractCase {
  char const* name;
  Pts a, b;
  std::size_t pieces;
  bool found;
  double first_area;              // of the first piece
  std::pair<double, double> cut;  // a point of A inside B, in no piece
};

TEST(TileSubtract, Cases) {
  SubtractCase const cases[] = {
      {"apart", square(0, 0, 10), square(20, 0, 10), 1, false, 100, {}},
      {"inside", square(0, 0, 20), square(5, 5, 4), 2, false, 400, {}},
      {"contains", square(5, 5, 4), square(0, 0, 20), 0, false, 0, {}},
      // One corner reaches into B: the piece is A without that corner (100 - 9).
      {"corner", square(0, 0, 10), square(7, 7, 10), 1, true, 91, {8.5, 8.5}},
      // B crosses A as a band: the two ends stay.
      {"band", square(0, 0, 10), Pts{{4, -2}, {6, -2}, {6, 12}, {4, 12}}, 2, true, 40, {5, 5}},
  };
  Noted noted;
  for (SubtractCase const& c : cases) {
    tile_boundary* a = outline(c.a);
    tile_boundary* b = outline(c.b);
    orient_tile_boundary(a, 1);
    orient_tile_boundary(b, 1);
    Pts b_before = points_of(b);
    queue out;
    initqueue(&out);
    bool found = true;
    ASSERT_TRUE(tile_subtract(a, b, &out, &found)) << c.name;
    EXPECT_EQ(found, c.found) << c.name;
    EXPECT_EQ(std::size_t(countqueue(&out)), c.pieces) << c.name;
    EXPECT_EQ(points_of(b), b_before) << c.name << ": B is given back as it was";
    if (c.pieces > 0) {
      EXPECT_NEAR(area_of(static_cast<tile_boundary*>(out.next)), c.first_area, 0.01) << c.name;
    }
    if (c.found) {
      for (queue* q = out.next; q != &out; q = q->next) {
        auto* piece = static_cast<tile_boundary*>(q);
        EXPECT_EQ(tile_boundary_ort(piece), 0) << c.name;
        EXPECT_FALSE(pt_in_tile_boundary({px(c.cut.first), px(c.cut.second)}, piece)) << c.name;
      }
    }
    while (!emptyqueue(&out)) {
      auto* piece = static_cast<tile_boundary*>(out.next);
      remqueue(piece);
      free_tile_boundary(piece);
    }
    free_tile_boundary(a);
    free_tile_boundary(b);
  }
  EXPECT_TRUE(noted.alerts.empty());
}

TEST(ChopTile, KeepsTheLargestPieceOrNone) {
  canvas* doc = make_document(40, 40, 0, 0);
  struct Case {
    char const* name;
    Pts fresh, existing;
    bool outline_left;
    double area;
  } const cases[] = {
      {"outset inside keeps the tile whole", square(0, 0, 20), square(5, 5, 4), true, 400},
      {"outset around drops the outline", square(5, 5, 4), square(0, 0, 20), false, 0},
      {"a corner in it is cut away", square(0, 0, 10), square(7, 7, 10), true, 91},
      // The wider end (6 of 10) stays.
      {"two pieces: the larger box", square(0, 0, 10), Pts{{2, -2}, {4, -2}, {4, 12}, {2, 12}}, true, 60},
  };
  for (Case const& c : cases) {
    mosaic_tile* fresh = alloc_mosaic_tile();
    fresh->outline = outline(c.fresh);
    mosaic_tile* existing = add_tile(doc, c.existing, 0xFF0000);
    chop_tile(fresh, existing);
    ASSERT_EQ(fresh->outline != nullptr, c.outline_left) << c.name;
    if (fresh->outline) {
      EXPECT_NEAR(area_of(fresh->outline), c.area, 0.01) << c.name;
    }
    remqueue(existing);
    free_mosaic_tile(existing);
    free_mosaic_tile(fresh);
  }
  dispose_document(doc);
}

TEST(TileArea, SmallOutlinesInFixedPointLargeOnesSaturate) {
  struct Case {
    Pts pts;
    int32_t twice_area;
  } const cases[] = {
      {square(0, 0, 10), 200 << 16},
      {Pts{{0, 0}, {4, 0}, {0, 3}}, 12 << 16},
      {square(0.5, 0.5, 1), 2 << 16},
      {Pts{{0, 0}, {200, 0}, {200, 0.5}, {0, 0.5}}, 200 << 16},  // wider than 128: in double
      {square(0, 0, 150), 0x7FFF0000},                           // 45000 saturates
      {square(0, 0, 127), 32258 << 16},
  };
  for (Case const& c : cases) {
    tile_boundary* b = outline(c.pts);
    EXPECT_EQ(tile_boundary_area(b), c.twice_area) << c.pts[1].first;
    reverse_tile_boundary(b);
    EXPECT_EQ(tile_boundary_area(b), c.twice_area) << "reversed " << c.pts[1].first;
    free_tile_boundary(b);
  }
}

TEST(PointInOutline, EdgesThroughThePointAreDecidedByTheOthers) {
  tile_boundary* b = outline(Pts{{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  struct Case {
    double x, y;
    int inside;
  } const cases[] = {
      {5, 5, 1},  {15, 5, 0}, {-1, 5, 0},
      {5, -1, 0}, {5, 0, 0},  // on the top edge (horizontal): the sides decide, their upper ends not counted
      {5, 10, 1},             // on the bottom edge: the right side's lower end counts
      {0, 5, 1},              // on the left edge's line: not counted there, the right edge counts
      {10, 5, 0},             // on the right edge's line
      {10, 0, 0}, {0, 0, 0},
  };
  for (Case const& c : cases)
    EXPECT_EQ(pt_in_tile_boundary({px(c.x), px(c.y)}, b), c.inside) << c.x << "," << c.y;
  EXPECT_EQ(findcrossing({0, 0}, {px(1), px(1)}, {px(1), px(-1)}), -1);
  EXPECT_EQ(findcrossing({0, 0}, {px(1), px(-1)}, {px(1), px(1)}), 1);
  EXPECT_EQ(findcrossing({0, 0}, {px(-1), px(-1)}, {px(-1), px(1)}), 0);
  free_tile_boundary(b);
}

TEST(WidenOutline, SquareGrowsOnEverySideAndAnAcuteCornerIsSquaredOff) {
  tile_boundary* sq = outline(square(0, 0, 10));
  orient_tile_boundary(sq, 0);
  tile_boundary* w = widen_tile_boundary(sq, px(2.0));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->n, 4);
  EXPECT_NEAR(w->bounds.left / 65536.0, -2, 1e-3);
  EXPECT_NEAR(w->bounds.top / 65536.0, -2, 1e-3);
  EXPECT_NEAR(w->bounds.right / 65536.0, 12, 1e-3);
  EXPECT_NEAR(w->bounds.bottom / 65536.0, 12, 1e-3);
  EXPECT_NEAR(area_of(w), 196, 0.01);
  free_tile_boundary(w);
  free_tile_boundary(sq);

  // A thin triangle: every corner under a right angle gets two points.
  tile_boundary* thin = outline(Pts{{0, 0}, {40, 2}, {0, 4}});
  orient_tile_boundary(thin, 0);
  tile_boundary* wt = widen_tile_boundary(thin, px(1.0));
  ASSERT_NE(wt, nullptr);
  EXPECT_EQ(wt->n, 6);
  // The tip's square end: 1 along the edge and 1 out from it, not the far mitre point.
  EXPECT_NEAR(wt->bounds.right / 65536.0, 41.048, 0.01);
  for (auto [x, y] : points_of(thin)) EXPECT_EQ(pt_in_tile_boundary({px(x), px(y)}, wt), 1) << x << "," << y;
  free_tile_boundary(wt);
  free_tile_boundary(thin);
}

TEST(TrimSelfIntersections, AFigureEightKeepsTheLoopAroundTheReference) {
  // A bow tie crossing at (5, 5): the left loop holds the reference box.
  tile_boundary* b = outline(Pts{{0, 0}, {10, 10}, {10, 0}, {0, 10}});
  tile_boundary* t = trim_self_intersections(b, fixed_bounds{px(0), px(2), px(2), px(8)});
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->n, 3);
  EXPECT_EQ(t->bounds.left, 0);
  EXPECT_EQ(t->bounds.right, px(5));
  free_tile_boundary(t);
}

TEST(ReverseOutline, TwiceRestoresItAndTheFirstPointStays) {
  for (Pts const& pts :
       {square(0, 0, 3), Pts{{0, 0}, {4, 0}, {0, 3}}, Pts{{0, 0}, {4, 0}, {5, 2}, {4, 4}, {0, 4}}}) {
    tile_boundary* b = outline(pts);
    int ort = tile_boundary_ort(b);
    reverse_tile_boundary(b);
    EXPECT_EQ(points_of(b)[0], pts[0]);
    EXPECT_NE(tile_boundary_ort(b), ort);
    EXPECT_EQ(b->pts()[b->n].x, b->pts()[0].x);
    reverse_tile_boundary(b);
    EXPECT_EQ(points_of(b), pts);
    free_tile_boundary(b);
  }
}

TEST(PickTile, TheFirstInListOrderUnderThePoint) {
  canvas* doc = make_document(40, 40, 0, 0);
  mosaic_tile* first = add_tile(doc, square(0, 0, 10), 1);
  mosaic_tile* second = add_tile(doc, square(5, 5, 10), 2);
  EXPECT_EQ(pick_tile(doc, {px(7), px(7)}), first);
  EXPECT_EQ(pick_tile(doc, {px(12), px(12)}), second);
  EXPECT_EQ(pick_tile(doc, {px(30), px(30)}), nullptr);
  remqueue(first);
  insqueue(tile_list(doc)->prev, first);
  EXPECT_EQ(pick_tile(doc, {px(7), px(7)}), second);
  dispose_document(doc);
}

TEST(ScaleAndTranslate, MoveEveryPointAndTheBounds) {
  tile_boundary* b = outline(square(2, 4, 10));
  scale_tile_boundary(b, 0x8000, 0x20000);
  EXPECT_EQ(points_of(b), (Pts{{1, 8}, {6, 8}, {6, 28}, {1, 28}}));
  EXPECT_EQ(b->bounds.right, px(6));
  translate_tile_boundary(b, px(-1), px(2));
  EXPECT_EQ(points_of(b)[0], (std::pair<double, double>{0, 10}));
  EXPECT_EQ(b->bounds.bottom, px(30));
  free_tile_boundary(b);
}

}  // namespace

namespace {

TEST(InsetOutline, ShrinksOnEverySideAndCollapsesWhenTooThin) {
  struct Case {
    char const* name;
    Pts pts;
    double d;
    int n;        // 0: collapses
    double area;  // the enclosed area in square pixels; 0: not checked
  } const cases[] = {
      {"square by 2", square(0, 0, 10), 2.0, 4, 36},
      {"square by 4.9", square(0, 0, 10), 4.9, 4, 0.04},
      {"square by 6 turns round", square(0, 0, 10), 6.0, 0, 0},
      // The short top of a steep trapezoid turns round: a triangle is left.
      {"steep trapezoid", Pts{{0, 0}, {20, 0}, {11, 10}, {9, 10}}, 3.0, 3, 0},
  };
  for (Case const& c : cases) {
    tile_boundary* b = outline(c.pts);
    orient_tile_boundary(b, 0);
    tile_boundary* in = inset_tile_boundary(b, px(c.d));
    if (c.n == 0) {
      EXPECT_EQ(in, nullptr) << c.name;
    } else {
      ASSERT_NE(in, nullptr) << c.name;
      EXPECT_LE(in->n, c.n) << c.name;
      if (c.area > 0) {
        EXPECT_NEAR(area_of(in), c.area, 0.05) << c.name;
      }
      EXPECT_GE(in->bounds.left, b->bounds.left + px(c.d) - 2) << c.name;
      free_tile_boundary(in);
    }
    free_tile_boundary(b);
  }
}

}  // namespace
