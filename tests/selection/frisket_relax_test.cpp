// Smoothing paths: a square's corners round off within the relax radius while the middles of its
// sides stay straight and thin out; a second pass rounds further; a path without points stays.
#include <gtest/gtest.h>

#include <cmath>

#include "frisket_test_support.h"
#include "picture/records/Frisket.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketRelax.h"

namespace {

using namespace frisket_test;

struct Owned {
  frisket* f;
  ~Owned() { freefrisket(f); }
};

// The farthest any point comes to the corner (0, 0), and the points on the top side's middle.
struct Shape {
  double nearest_corner = 1e9;
  int top_middle = 0;
};

Shape Measure(frisket const* f) {
  Shape s;
  for (int i = 0; i < f->npoints; ++i) {
    double const x = f->points[2 * i] / 65536.0, y = f->points[2 * i + 1] / 65536.0;
    s.nearest_corner = std::min(s.nearest_corner, std::hypot(x, y));
    if (x > 20 && x < 80 && std::abs(y) < 0.5) ++s.top_middle;
  }
  return s;
}

TEST(FrisketRelax, TheSquareRoundsAtItsCornersOnly) {
  Owned sq{Outline({{0, 0}, {100, 0}, {100, 100}, {0, 100}})};
  ASSERT_EQ(relax_frisket(sq.f), 0);
  Shape const once = Measure(sq.f);
  EXPECT_GT(once.nearest_corner, 1.0) << "the corner is cut";
  EXPECT_LT(once.nearest_corner, 10.0) << "within the radius of the corner";
  EXPECT_LE(once.top_middle, 2) << "the straight middle is thinned away";
  EXPECT_EQ(sq.f->points[2 * sq.f->npoints], sq.f->points[0]) << "still closed";
  // The bounds follow: the sides themselves do not move.
  EXPECT_NEAR(sq.f->bounds.min_b / 65536.0, 0, 0.5);
  EXPECT_NEAR(sq.f->bounds.max_a / 65536.0, 100, 0.5);
  relax_frisket(sq.f);
  EXPECT_GT(Measure(sq.f).nearest_corner, once.nearest_corner) << "a second pass rounds further";
}

TEST(FrisketRelax, APathWithoutPointsStays) {
  Owned empty{new frisket};
  EXPECT_EQ(relax_frisket(empty.f), 0);
  EXPECT_EQ(empty.f->npoints, 0);
  EXPECT_EQ(empty.f->points, nullptr);
}

}  // namespace
