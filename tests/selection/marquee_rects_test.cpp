// The rectangle arithmetic of the selection tools: corner points kept on the picture, and a
// dragged rectangle kept to a ratio near the picture's edges.
#include <gtest/gtest.h>

#include "picture/model/Picture.h"
#include "selection/marquee/MarqueeRects.h"

namespace {

// Points are given v first. The largest allowed coordinate is the picture's side less the size, so
// the whole square still fits: height 100 with size 2 gives 98, and width 200 with size 4 gives
// 196. Negative coordinates become 0.
TEST(MarqueeRects, ScissorKeepsASquareOfTheSizeOnThePicture) {
  picture p;
  p.width = 200;
  p.height = 100;
  struct Case {
    Point in;
    short size;
    Point out;
  } const cases[] = {
      {{40, 60}, 1, {40, 60}},    {{-5, -3}, 1, {0, 0}},
      {{150, 250}, 1, {99, 199}}, {{99, 199}, 2, {98, 198}},  // reduced to 50 %, one screen pixel covers two
      {{-1, 500}, 4, {0, 196}},
  };
  for (Case const& c : cases) {
    Point pt = c.in;
    scissor(&p, &pt, c.size);
    EXPECT_EQ(pt.v, c.out.v) << c.in.v << "," << c.in.h << " size " << c.size;
    EXPECT_EQ(pt.h, c.out.h) << c.in.v << "," << c.in.h << " size " << c.size;
  }
}

TEST(MarqueeRects, ConstrainRectKeepsTheRatioTowardsThePointerAndNearTheLimits) {
  Rect const limits{0, 0, 100, 200};
  // The side that allows less decides. From {10, 10} to {30, 50} is 20 high and 40 wide, so the
  // result is 20 x 20. The ratio is width over height: at 2.0 a drag of 10 x 10 keeps the width
  // and halves the height. Meeting a limit shrinks both sides: from row 5 upwards just 5 rows
  // remain, so the width becomes 5 too.
  struct Case {
    char const* what;
    Point anchor, current;
    double ratio;
    Rect out;
  } const cases[] = {
      {"wider than tall: the height decides", {10, 10}, {30, 50}, 1.0, {10, 10, 30, 30}},
      {"up and left: the width decides", {50, 50}, {20, 40}, 1.0, {40, 40, 50, 50}},
      {"pointer on the anchor", {20, 20}, {20, 20}, 1.0, {20, 20, 20, 20}},
      {"flat drag: no height, no width", {20, 20}, {20, 80}, 1.0, {20, 20, 20, 20}},
      {"past the right edge", {10, 190}, {90, 260}, 1.0, {10, 190, 21, 201}},
      {"past the top", {5, 50}, {-40, 100}, 1.0, {0, 50, 5, 55}},
      {"down and left past the bottom", {90, 100}, {150, 50}, 1.0, {90, 91, 99, 100}},
      {"down and right past the bottom", {90, 10}, {150, 100}, 1.0, {90, 10, 101, 21}},
      {"at the left edge going left", {10, 0}, {60, -50}, 1.0, {10, 0, 10, 0}},
      {"twice as wide as tall", {0, 0}, {10, 10}, 2.0, {0, 0, 5, 10}},
  };
  for (Case const& c : cases) {
    // Starts with impossible values, so a side the function fails to write shows up.
    Rect out{-1, -1, -1, -1};
    constrain_rect(&c.anchor, &c.current, &out, &limits, 1, c.ratio);
    EXPECT_EQ(out.top, c.out.top) << c.what;
    EXPECT_EQ(out.left, c.out.left) << c.what;
    EXPECT_EQ(out.bottom, c.out.bottom) << c.what;
    EXPECT_EQ(out.right, c.out.right) << c.what;
    EXPECT_LE(out.left, out.right) << c.what << ": never inside out";
    EXPECT_LE(out.top, out.bottom) << c.what << ": never inside out";
  }
}

// Dragging from either corner gives rectangles of the same size.
TEST(MarqueeRects, ConstrainRectIsTheSameSizeWhicheverWayTheDragGoes) {
  Rect const limits{0, 0, 100, 100};
  Point const a{50, 50};
  // All four drags are 30 rows by 20 columns and stay clear of the limits, so the width decides
  // and the square must measure 20 in each direction.
  for (Point const c : {Point{80, 70}, Point{20, 30}, Point{80, 30}, Point{20, 70}}) {
    Rect out{};
    constrain_rect(&a, &c, &out, &limits, 1, 1.0);
    EXPECT_EQ(out.right - out.left, 20) << c.v << "," << c.h;
    EXPECT_EQ(out.bottom - out.top, 20) << c.v << "," << c.h;
  }
}

}  // namespace
