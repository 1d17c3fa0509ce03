// The clone points' markers: which one a press picks, where each number goes and the digits'
// strokes.
#include <gtest/gtest.h>

#include <vector>

#include "docwindow/view/ClonePointMarkers.h"

namespace {

Point At(int h, int v) { return Point{short(v), short(h)}; }

TEST(ClonePointMarkers, APressPicksTheNearestMarkerWithinTenPixelsTheLaterOfEqualOnes) {
  struct Case {
    const char* name;
    std::vector<Point> markers;
    Point press;
    int picked;
  } const cases[] = {
      {"exactly 10 pixels", {At(100, 100)}, At(110, 100), 0},
      {"11 pixels", {At(100, 100)}, At(111, 100), -1},
      {"10.9 pixels truncate to 10", {At(100, 100)}, At(106, 109), 0},
      {"a tie goes to the higher index", {At(90, 100), At(110, 100)}, At(100, 100), 1},
      {"the nearer wins over a later one", {At(95, 100), At(108, 100)}, At(100, 100), 0},
      {"no markers", {}, At(0, 0), -1},
  };
  for (auto const& c : cases) EXPECT_EQ(nearest_clone_marker(c.markers, c.press), c.picked) << c.name;
}

TEST(ClonePointMarkers, ANumberKeepsAwayFromItsNeighbours) {
  const std::vector<Point> one{At(100, 50)};
  const std::vector<Point> three{At(10, 10), At(50, 10), At(30, 40)};
  const std::vector<Point> vee{At(40, 60), At(50, 10), At(60, 60)};
  struct Case {
    const char* name;
    std::vector<Point> const* markers;
    std::size_t index;
    Point reference, origin;  // at s = 2
  } const cases[] = {
      // The only point: its number lies away from the window origin (to the right).
      {"a single point", &one, 0, At(0, 0), At(109, 49)},
      {"the first keeps from the next (left of it)", &three, 0, At(50, 10), At(1, 9)},
      {"an inner one from its neighbours' middle (above)", &vee, 1, At(50, 60), At(50, -2)},
      {"across wins over down (right)", &three, 1, At(20, 25), At(59, 9)},
      {"the last from the one before (below)", &three, 2, At(50, 10), At(30, 50)},
  };
  for (auto const& c : cases) {
    const Point ref = clone_label_reference(*c.markers, c.index);
    EXPECT_EQ(ref.h, c.reference.h) << c.name;
    EXPECT_EQ(ref.v, c.reference.v) << c.name;
    const Point o = clone_label_origin((*c.markers)[c.index], ref, 2);
    EXPECT_EQ(o.h, c.origin.h) << c.name;
    EXPECT_EQ(o.v, c.origin.v) << c.name;
  }
}

TEST(ClonePointMarkers, OnlyTheDigitsOneToFourAreDrawn) {
  for (int n : {0, 5, 6, -1}) EXPECT_TRUE(clone_digit_strokes(n, 2).empty()) << n;
  // 4 at s = 2: the left side down to the middle, the middle bar to s - 1, the right side whole.
  const std::vector<DigitStroke> four = clone_digit_strokes(4, 2);
  ASSERT_EQ(four.size(), 3u);
  EXPECT_EQ((std::vector<short>{four[1].h0, four[1].v0, four[1].h1, four[1].v1}),
            (std::vector<short>{-2, 0, 1, 0}));
  EXPECT_EQ((std::vector<short>{four[2].h0, four[2].v0, four[2].h1, four[2].v1}),
            (std::vector<short>{2, -4, 2, 4}));
  // Every digit stays within 2s across and 4s down.
  for (int n = 1; n <= 4; ++n)
    for (DigitStroke const& d : clone_digit_strokes(n, 3))
      for (short h : {d.h0, d.h1}) EXPECT_LE(std::abs(h), 3) << n;
}

}  // namespace
