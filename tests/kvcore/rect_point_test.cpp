// The integer rectangle and point.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "kvcore/KVRect.h"

namespace {

// Checks the rectangle's point test, its named constants, moving and size, using the 32-bit limits
// as the extreme coordinates. Edges are given as left, top, right, bottom.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// A point is inside when left <= x < right and top <= y < bottom, so a 10 by 10 rectangle holds 9
// but not 10.
TEST(Rect, PointsOnTheRightAndBottomEdgesAreOutside) {
  const TKVRect r(0, 0, 10, 10);
  struct Case {
    TKVPoint p;
    bool inside;
  } const cases[] = {
      {{0, 0}, true},   {{9, 9}, true},   {{10, 5}, false}, {{5, 10}, false},
      {{-1, 5}, false}, {{5, -1}, false}, {{9, 0}, true},   {{10, 10}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(r.PtInside(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Rect, ClassConstants) {
  EXPECT_EQ(TKVRect::kZero, TKVRect(0, 0, 0, 0));
  EXPECT_EQ(TKVRect::kEmpty, TKVRect(0, 0, 0, 0));
  // The edges are reversed, so no point can lie between them.
  EXPECT_EQ(TKVRect::kInvalid, TKVRect(kMax, kMax, kMin, kMin));
  // Even this one leaves out points at kMax, since its right and bottom edges are outside.
  EXPECT_EQ(TKVRect::kBiggest, TKVRect(kMin, kMin, kMax, kMax));
  struct Case {
    TKVPoint p;
    bool inBiggest;
  } const cases[] = {
      {{0, 0}, true},     {{kMin, kMin}, true}, {{kMax - 1, kMax - 1}, true},
      {{kMax, 0}, false}, {{0, kMax}, false},   {{kMax, kMax}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TKVRect::kBiggest.PtInside(c.p), c.inBiggest) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(TKVRect::kInvalid.PtInside(c.p));
    EXPECT_FALSE(TKVRect::kEmpty.PtInside(c.p));
  }
}

TEST(Rect, OffsetMovesEdgesAndKeepsSize) {
  struct Case {
    TKVRect start;
    std::int32_t dx, dy;
    TKVRect expected;
  } const cases[] = {
      {{1, 1, 5, 5}, -3, 4, {-2, 5, 2, 9}},
      {{0, 0, 10, 20}, 0, 0, {0, 0, 10, 20}},
      {{-10, -10, -5, -5}, 10, 10, {0, 0, 5, 5}},
  };
  for (const Case& c : cases) {
    TKVRect r = c.start;
    r.Offset(c.dx, c.dy);
    EXPECT_EQ(r, c.expected);
    EXPECT_EQ(r.GetWidth(), c.start.GetWidth());
    EXPECT_EQ(r.GetHeight(), c.start.GetHeight());
  }
}

// The width is 2147483647 + 2147483648 = 4294967295, which needs more than 32 bits. Reversed edges
// give a negative size, not zero.
TEST(Rect, SizeOfTheWidestRectangleDoesNotOverflow) {
  // Widening kMax first makes the expected subtraction 64-bit too.
  EXPECT_EQ(TKVRect::kBiggest.GetWidth(), std::int64_t(kMax) - kMin);
  EXPECT_EQ(TKVRect::kInvalid.GetHeight(), std::int64_t(kMin) - kMax);
  EXPECT_EQ(TKVRect(1, 1, 5, 9).GetWidth(), 4);
  EXPECT_EQ(TKVRect(1, 1, 5, 9).GetHeight(), 8);
}

}  // namespace
