// The tessellation's quad-edge subdivision: the orientation its predicates share, the walk that
// finds a site's triangle (and gives up on a damaged subdivision), and Delaunay insertion with its
// refusals: a site on a vertex, a table about to run out, and a site on an edge, which that edge
// gives way to.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "effects/paint/QuadEdge.h"
#include "mosaic/RecordTable.h"

namespace {

class QuadEdgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table = init_vlrtab(64 * 1024, 64);
    ASSERT_NE(table, nullptr);
    s = init_subdivision(table, a, b, c);
    ASSERT_NE(s, nullptr);
  }
  void TearDown() override { term_vlrtab(table); }
  int Edges() const { return countqueue(&s->edges); }
  // The edges with x at one end.
  int Degree(Point2 x) const {
    int n = 0;
    for (queue* q = s->edges.next; q != &s->edges; q = q->next) {
      _Edge* e = &reinterpret_cast<_QuadEdge*>(q)->e[0];
      n += points_close(Org(e), x) || points_close(Dest(e), x);
    }
    return n;
  }

  // Counter-clockwise on the screen (y down): TriArea(a, b, c) > 0.
  Point2 const a{0, 0}, b{0, 300}, c{300, 0};
  vlr_tab* table = nullptr;
  Subdivision* s = nullptr;
};

TEST_F(QuadEdgeTest, PredicatesShareOneOrientationAndTheCircleIsStrict) {
  EXPECT_GT(TriArea(a, b, c), 0);
  EXPECT_TRUE(ccw(a, b, c));
  EXPECT_FALSE(ccw(a, c, b)) << "clockwise";
  EXPECT_FALSE(ccw(a, b, Point2{0, 150})) << "in a line";
  struct Case {
    const char* name;
    Point2 d;
    bool inside;
  } const cases[] = {
      {"centre", {150, 150}, true},
      {"on the circle", {300, 300}, false},
      {"outside", {301, 301}, false},
      {"just inside", {299.9, 299.9}, true},
  };
  for (Case const& k : cases) EXPECT_EQ(InCircle(a, b, c, k.d), k.inside) << k.name;
  Point2 centre;
  circumcenter(a, b, c, &centre);
  EXPECT_NEAR(centre.x, 150, 1e-9);
  EXPECT_NEAR(centre.y, 150, 1e-9);
  gravitycenter(a, b, c, &centre);
  EXPECT_NEAR(centre.x, 100, 1e-12);
}

TEST_F(QuadEdgeTest, LocateFindsAnEdgeWithTheSiteToItsLeft) {
  for (Point2 x : {Point2{10, 10}, Point2{100, 150}, Point2{5, 280}, Point2{280, 5}}) {
    _Edge* e = Locate(s, x);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(RightOf(x, e)) << x.x << "," << x.y;
    EXPECT_TRUE(ccw(Org(e), Dest(e), Dest(Lnext(e)))) << "the left face is the triangle";
  }
}

TEST_F(QuadEdgeTest, ADamagedSubdivisionEndsTheWalkInsteadOfHanging) {
  _Edge* ea = s->startingEdge;
  // Sym(ea) now turns onto ea, and its dual onto itself: a walk from the wrong side cycles.
  Sym(ea)->next = ea;
  ea->owner->e[1].next = &ea->owner->e[3];
  EXPECT_EQ(Locate(s, Point2{-50, 50}), nullptr);
}

TEST_F(QuadEdgeTest, InsertionRefusesNearDuplicatesAndAFullTableBeforeChangingAnything) {
  ASSERT_TRUE(InsertSite(s, Point2{100, 100}));
  int const edges = Edges();
  EXPECT_EQ(edges, 6);
  EXPECT_FALSE(InsertSite(s, Point2{100 + 1e-7, 100}));
  EXPECT_FALSE(InsertSite(s, a));
  EXPECT_EQ(Edges(), edges);
  table->fail_after = 2;  // two records, then none: the four reserved cannot all be had
  EXPECT_FALSE(InsertSite(s, Point2{50, 60}));
  EXPECT_EQ(Edges(), edges);
  table->fail_after = -1;
  EXPECT_TRUE(InsertSite(s, Point2{50, 60}));
  EXPECT_EQ(Edges(), edges + 3);
}

TEST_F(QuadEdgeTest, ASiteOnAnEdgeReplacesItAndIsJoinedToFourCorners) {
  ASSERT_TRUE(InsertSite(s, Point2{100, 100}));
  Point2 const x{50, 50 + 1e-9};  // on the line from a to (100, 100)
  ASSERT_TRUE(InsertSite(s, x));
  EXPECT_EQ(Degree(x), 4);
  EXPECT_EQ(Degree(a), 3) << "a lost its edge to (100, 100) and gained one to x";
  EXPECT_EQ(Edges(), 6 + 3);
}

TEST_F(QuadEdgeTest, ManySitesMakeADelaunayTriangulation) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> at(1, 140);
  int added = 0;
  for (int i = 0; i < 300; ++i) added += InsertSite(s, Point2{at(random), at(random)});
  EXPECT_EQ(added, 300);
  EXPECT_EQ(Edges(), 3 + 3 * added) << "each site inside a triangle adds three edges";
  int checked = 0;
  for (queue* q = s->edges.next; q != &s->edges; q = q->next) {
    _Edge* e = &reinterpret_cast<_QuadEdge*>(q)->e[0];
    Point2 const p = Org(e), r = Dest(e), left = Dest(Lnext(e)), right = Dest(Lnext(Sym(e)));
    if (!ccw(p, r, left) || !ccw(r, p, right)) continue;  // an edge of the outer triangle
    EXPECT_FALSE(InCircle(p, r, left, right)) << "the far corner lies outside the circle";
    ++checked;
  }
  EXPECT_GT(checked, 800);
}

}  // namespace
