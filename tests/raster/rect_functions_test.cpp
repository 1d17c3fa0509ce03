// The QuickDraw rectangle helpers and the integer square root.
#include <gtest/gtest.h>

#include <cmath>

#include "raster/math/IntegerRoot.h"
#include "raster/math/RectFunctions.h"

namespace {

bool same(Rect const& a, Rect const& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Prints top, left, bottom, right, the same order as the braced Rect values in the cases, so a
// failure can be compared with them directly.
std::string text(Rect const& r) {
  return "{" + std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
         std::to_string(r.right) + "}";
}

// Bottom and right edges are exclusive: a rectangle ending at 20 and one starting at 20 share
// nothing, while one starting at 19 shares the pixel at 19,19. Swapping the arguments must not
// change the answer.
TEST(RectsOverlap, InteriorsOnly) {
  const Rect a{10, 10, 20, 20};
  struct Case {
    Rect b;
    bool overlap;
    const char* what;
  } const cases[] = {
      {{20, 10, 30, 20}, false, "shares the bottom edge"},
      {{0, 10, 10, 20}, false, "shares the top edge"},
      {{10, 20, 20, 30}, false, "shares the right edge"},
      {{10, 0, 20, 10}, false, "shares the left edge"},
      {{20, 20, 30, 30}, false, "touches a corner"},
      {{19, 19, 30, 30}, true, "one pixel in common"},
      {{12, 12, 14, 14}, true, "inside"},
      {{0, 0, 40, 40}, true, "around"},
      {{40, 40, 50, 50}, false, "apart"},
  };
  for (auto const& c : cases) {
    EXPECT_EQ(rects_overlap(a, c.b), c.overlap) << c.what;
    EXPECT_EQ(rects_overlap(c.b, a), c.overlap) << c.what << " (swapped)";
  }
}

TEST(RectEdits, OffsetInsetMergeIntersect) {
  Rect r{10, 20, 30, 60};
  // The horizontal distance comes first: 5 moves left and right, -3 moves top and bottom.
  // inset_rect uses the same order, and negative amounts grow the rectangle, which undoes the
  // earlier inset.
  offset_rect(r, 5, -3);
  EXPECT_TRUE(same(r, {7, 25, 27, 65})) << text(r);
  inset_rect(r, 5, 2);
  EXPECT_TRUE(same(r, {9, 30, 25, 60})) << text(r);
  inset_rect(r, -5, -2);
  EXPECT_TRUE(same(r, {7, 25, 27, 65})) << text(r);

  Rect b{0, 0, 10, 10};
  // The second argument receives the result: the smaller top and left, the larger bottom and
  // right.
  merge_rect({5, -5, 20, 5}, b);
  EXPECT_TRUE(same(b, {0, -5, 20, 10})) << text(b);
  merge_rect({30, 30, 30, 30}, b);  // empty, still widens
  EXPECT_TRUE(same(b, {0, -5, 30, 30})) << text(b);

  Rect c{0, 0, 10, 10};
  intersect_rect({5, 5, 20, 20}, c);
  EXPECT_TRUE(same(c, {5, 5, 10, 10})) << text(c);
  // Taking the larger top (20) and the smaller bottom (10) leaves top above bottom in value, so a
  // caller must compare the edges before treating the result as an area.
  intersect_rect({20, 20, 30, 30}, c);  // no emptiness test: edges cross
  EXPECT_TRUE(same(c, {20, 20, 10, 10})) << text(c);
}

TEST(ParallelClipRect, SourceFollowsEveryClippedEdge) {
  const Rect limit{10, 20, 110, 220};
  struct Case {
    Rect r, s, wantR, wantS;
    const char* what;
  } const cases[] = {
      {{20, 30, 100, 200}, {0, 0, 80, 170}, {20, 30, 100, 200}, {0, 0, 80, 170}, "inside the limit"},
      {{10, 20, 110, 220}, {0, 0, 100, 200}, {10, 20, 110, 220}, {0, 0, 100, 200}, "equal to the limit"},
      {{0, 30, 50, 100}, {100, 100, 150, 170}, {10, 30, 50, 100}, {110, 100, 150, 170}, "top"},
      {{20, 0, 50, 100}, {100, 100, 130, 200}, {20, 20, 50, 100}, {100, 120, 130, 200}, "left"},
      {{50, 30, 130, 100}, {0, 0, 80, 70}, {50, 30, 110, 100}, {0, 0, 60, 70}, "bottom"},
      {{20, 200, 50, 250}, {0, 0, 30, 50}, {20, 200, 50, 220}, {0, 0, 30, 20}, "right"},
      {{0, 0, 200, 300}, {0, 0, 200, 300}, {10, 20, 110, 220}, {10, 20, 110, 220}, "all four"},
  };
  for (auto const& c : cases) {
    Rect r = c.r, s = c.s;
    // Each edge of s moves by the distance its partner in r was clipped, without scaling. In the
    // "bottom" case r goes from 130 to 110, so the bottom of s goes from 80 to 60.
    parallel_clip_rect(r, s, limit);
    EXPECT_TRUE(same(r, c.wantR)) << c.what << ": r " << text(r);
    EXPECT_TRUE(same(s, c.wantS)) << c.what << ": s " << text(s);
  }
}

// The result is not the floor: 24 gives 5. Nor is it plain rounding, since 2 gives 2 although its
// root is about 1.41. Zero and the negative inputs give 0.
TEST(IntegerRoot, WorkedValues) {
  struct Case {
    int32_t n;
    short root;
  } const cases[] = {
      {1, 1}, {2, 2}, {3, 2}, {15, 4}, {16, 4}, {24, 5}, {1000000, 1000}, {0, 0}, {-1, 0}, {-1000000, 0},
  };
  for (auto const& c : cases) EXPECT_EQ(isqrt(c.n), c.root) << "isqrt(" << c.n << ")";
}

TEST(IntegerRoot, WithinOneOfTheExactRootBelow200000) {
  int misses = 0;
  for (int32_t n = 1; n < 200000; ++n) {
    const double exact = std::sqrt(double(n));
    // The counter advances just on a miss, and the first five are printed; the total is still
    // checked after the loop, so a broken root does not flood the log.
    if (std::abs(isqrt(n) - exact) > 1.0 && ++misses <= 5)
      ADD_FAILURE() << "isqrt(" << n << ") = " << isqrt(n);
  }
  EXPECT_EQ(misses, 0);
}

TEST(IntegerRoot, StaysCloseUpToTheLimit) {
  // The last value has a root of about 32767.75, just below 32768, the first whole number a 16-bit
  // short cannot hold.
  for (int32_t n : {1 << 20, 123456789, 1000000000, 1073725438})
    EXPECT_NEAR(isqrt(n), std::sqrt(double(n)), 1.0) << n;
}

}  // namespace
