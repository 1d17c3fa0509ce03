// The framework's point, size, rectangle and alignment values against the rules they keep.

#include <gtest/gtest.h>

#include <cmath>

#include "framework/FrameworkRect.h"
#include "framework/TextAlignment.h"
#include "platform/surfaces/EdgeRect.h"

namespace Vonti::Tessary::Framework {
namespace {

// Checks the value types mostly through tables of cases, each giving a start, the arguments and
// the exact result. Rectangles hold a position and an extent, and convert to and from a form that
// holds four edges. Several cases pin down truncation toward zero, negative extents and unset
// values, where a small change in the arithmetic would shift results by one or lose a value.
TEST(FrameworkRect, FromEdgeRectanglesKeepsEmptyAndInvertedExtents) {
  const struct {
    // The edges run top, left, bottom, right, while Rect takes x, y, width, height: {10, 20, 40,
    // 70} gives x 20, y 10, width 70 - 20 = 50 and height 40 - 10 = 30.
    platform::EdgeRect edges;
    Rect expected;
  } cases[] = {
      {{10, 20, 40, 70}, {20, 10, 50, 30}},
      {{5, 5, 5, 5}, {5, 5, 0, 0}},            // empty
      {{40, 70, 10, 20}, {70, 40, -50, -30}},  // inverted: no normalising
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Rect(c.edges), c.expected) << c.expected.x;
    EXPECT_EQ(Rect(c.edges).getMacRect(), c.edges);
  }
}

TEST(FrameworkRect, EdgeFormCutsEachEdgeToSixteenBits) {
  const platform::EdgeRect cut = Rect(70000, -5, 10, 20).getMacRect();
  // 70000 keeps its low sixteen bits, 4464, and the right edge 70010 becomes 4474, so the width of
  // 10 survives the cut.
  EXPECT_EQ(cut.left, std::int16_t(70000 & 0xFFFF));
  EXPECT_EQ(cut.right, std::int16_t(70010 & 0xFFFF));
  EXPECT_EQ(cut.top, -5);
  EXPECT_EQ(cut.bottom, 15);
  // Extents not given yet wrap in the cut instead of overflowing.
  const platform::EdgeRect unset = Rect(kNotSet, kNotSet, kNotSet, kNotSet).getMacRect();
  EXPECT_EQ(unset.left, 0);
  EXPECT_EQ(unset.right, 0);
}

// The extent takes the full growth and the origin moves back by half, truncated toward zero.
// Growing 20 by 3 moves x from 10 to 9 and the right edge from 30 to 32; with -3 the half is -1,
// so x becomes 11, not 12.
TEST(FrameworkRect, InflateSplitsTheGrowthTruncatingTheHalves) {
  const struct {
    Rect start;
    long dx, dy;
    Rect expected;
  } cases[] = {
      {{10, 10, 20, 20}, 3, 3, {9, 9, 23, 23}},
      {{10, 10, 20, 20}, 4, -2, {8, 11, 24, 18}},
      {{10, 10, 20, 20}, -3, 0, {11, 10, 17, 20}},
  };
  for (const auto& c : cases) {
    Rect r = c.start;
    r.inflate(c.dx, c.dy);
    EXPECT_EQ(r, c.expected) << c.dx << "," << c.dy;
  }
}

// The far edges are 10 + 30 = 40 and 20 + 40 = 60, and both count, so a width of 30 covers 31
// whole x positions.
TEST(FrameworkRect, ContainsCountsAllFourEdgesAsInside) {
  const Rect r(10, 20, 30, 40);
  const struct {
    Point p;
    bool inside;
  } cases[] = {
      {{10, 20}, true},  {{40, 60}, true},  {{40, 20}, true}, {{10, 60}, true},
      {{41, 30}, false}, {{20, 61}, false}, {{9, 30}, false}, {{20, 19}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(FrameworkRect, ScaleOffsetCentreAndCairoForms) {
  Rect r(3, 4, 10, 7);
  r.scale(1.5);
  EXPECT_EQ(r, Rect(3, 4, 15, 10));  // 10.5 truncated
  r.offset(-3, 6);
  EXPECT_EQ(r.location(), Point(0, 10));
  EXPECT_EQ(r.size(), Size(15, 10));
  EXPECT_EQ(r.center(), Point(7, 15));  // the height for y
  // Each number is truncated toward zero by itself: -2.7 becomes -2, not -3, and 3.99 becomes 3.
  EXPECT_EQ(Rect(RectF{1.9, -2.7, 3.99, 4.5}), Rect(1, -2, 3, 4));
  const RectF f = Rect(1, 2, 3, 4);
  EXPECT_EQ(f.y, 2.0);  // no flipping
  EXPECT_EQ(Point(PointF{-1.5, 2.9}), Point(-1, 2));
  EXPECT_EQ(Rect(Point(1, 2), Size(3, 4)), Rect(1, 2, 3, 4));
}

// An unset bound is skipped, but 0 is a real bound and lifts -3 to 0. The minimum comes first: 50
// rises to 80, then the maximum brings it down to 60.
TEST(FrameworkSize, ClampAppliesEachGivenBoundInOrder) {
  const struct {
    Size start;
    long minW, minH, maxW, maxH;
    Size expected;
  } cases[] = {
      {{5, 500}, kNotSet, kNotSet, kNotSet, kNotSet, {5, 500}},
      {{5, 500}, 10, 10, 100, 100, {10, 100}},
      {{50, 50}, 80, kNotSet, 60, kNotSet, {60, 50}},  // min above max: the max wins
      {{50, 50}, kNotSet, 70, kNotSet, 40, {50, 40}},
      {{-3, 0}, 0, kNotSet, kNotSet, kNotSet, {0, 0}},
  };
  for (const auto& c : cases) {
    Size s = c.start;
    s.clamp(c.minW, c.minH, c.maxW, c.maxH);
    EXPECT_EQ(s, c.expected) << c.start.width << "x" << c.start.height;
  }
  Size s(7, 9);
  s.scale(0.5);
  EXPECT_EQ(s, Size(3, 4));
}

TEST(FrameworkPoint, DistanceIsEuclideanAndOffsetMoves) {
  EXPECT_EQ(Point::distance({4, 4}, {4, 4}), 0.0f);
  EXPECT_EQ(Point::distance({0, 0}, {3, 4}), 5.0f);
  EXPECT_FLOAT_EQ(Point::distance({-1, -1}, {1, 1}), std::sqrt(8.0f));
  Point p(1, 1);
  p.offset(2, -3);
  EXPECT_EQ(p, Point(3, -2));
}

// A bit in the assigned value replaces only the bits of its own group, and a group without one
// keeps its old setting. In the last case 64 replaces 8 and 512 replaces 256, while 1 stays.
TEST(FrameworkTextAlignment, AssignmentMergesGroupByGroup) {
  const struct {
    unsigned long start, assigned, expected;
  } cases[] = {
      {17, 2, 18},                      // left|ellipsis, right → right|ellipsis
      {17, 0, 17},                      // nothing changes
      {4 | 128 | 16, 2, 2 | 128 | 16},  // right into centre|top|ellipsis
      {17, 20, 20},                     // the button's centre|ellipsis
      {1 | 8 | 256, 64 | 512, 1 | 64 | 512},
  };
  for (const auto& c : cases) {
    TextAlignment a(c.start);
    // This has to assign to an existing object, as constructing from the assigned value would
    // leave nothing to merge with.
    a = TextAlignment(c.assigned);
    EXPECT_EQ(int(a), int(c.expected)) << c.start << " <- " << c.assigned;
  }
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
