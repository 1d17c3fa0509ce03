// Rectangles, fixed-point points, vectors, bounds and affine transforms.
#include <gtest/gtest.h>

#include <cmath>

#include <climits>

#include "raster/math/Geometry.h"

namespace {

// Feeds small hand-worked inputs to the geometry types and compares the results, mostly as raw
// 16.16 integers. F scales a literal by 65536 and truncates toward zero, so F(1.5) is 98304 but
// F(0.6) drops from 39321.6 to 39321. A bare integer in a fixed-point field therefore counts
// last-place units, not whole numbers. The tests share no state, and the table-driven ones run a
// local Case array through the same calls.
constexpr int32_t F(double v) { return int32_t(v * 65536.0); }

TEST(Rectangles, ConstructionOrderAndSize) {
  // Arguments run top, left, bottom, right, so y comes before x; four distinct values make any
  // swapped pair show up.
  CRect r(10, 20, 30, 40);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.right, 40);
  EXPECT_EQ(r.bottom, 30);
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 20);
  TRect t;
  r.TGet(t);
  EXPECT_EQ(t.top, 10);
  EXPECT_EQ(t.right, 40);
}

TEST(Rectangles, NullUnionAndIntersection) {
  CRect acc;
  acc.Nullify();
  EXPECT_TRUE(acc.Null());
  EXPECT_EQ(acc.Width(), 0);
  // Adding to a null rectangle must yield the added one unchanged, which lets an accumulator start
  // from Nullify.
  acc.Add(CRect(0, 0, 10, 10));
  EXPECT_EQ(acc.left, 0);
  EXPECT_EQ(acc.bottom, 10);
  CRect a(0, 0, 10, 10);
  a.Intersect(CRect(20, 20, 30, 30));
  EXPECT_TRUE(a.Null());
  EXPECT_EQ(a.Width(), 0);
  // Left and right are both 5: zero width alone does not make a rectangle null.
  CRect z(0, 5, 10, 5);
  EXPECT_FALSE(z.Null());
  EXPECT_EQ(z.Width(), 0);
  CRect n;
  n.Nullify();
  n.Translate(CVector{5, 5});
  n.Inset(1, 1);
  // Null is a sentinel that Translate and Inset must leave alone; adding 5 to INT32_MAX would
  // overflow.
  EXPECT_EQ(n.left, INT32_MAX);
}

TEST(Rectangles, InsideOutsideAndQuickDrawOverlap) {
  CRect outer(0, 0, 100, 100), inner(10, 10, 20, 20), apart(100, 0, 200, 100);
  EXPECT_TRUE(inner.Inside(outer));
  EXPECT_FALSE(outer.Inside(inner));
  EXPECT_TRUE(apart.Outside(outer));  // touching edges do not overlap
  EXPECT_FALSE(inner.Outside(outer));
  Rect a{0, 0, 10, 10}, b{10, 0, 20, 10}, c{5, 5, 15, 15};
  EXPECT_TRUE(RectOutsideRect(&a, &b));
  EXPECT_FALSE(RectOutsideRect(&a, &c));
  // Inset takes the horizontal amount first, unlike the constructor: left 10 + 2 = 12, top 10 + 3
  // = 13.
  inner.Inset(2, 3);
  EXPECT_EQ(inner.left, 12);
  EXPECT_EQ(inner.top, 13);
  inner.Translate(CVector{-12, 1});
  EXPECT_EQ(inner.left, 0);
  EXPECT_EQ(inner.top, 14);
}

TEST(Bounds, ConvertToRectFloorsAndCeils) {
  // The minimum edges floor and the maximum edges ceil, so the rectangle covers the bounds: -1.5
  // gives -2, 2.25 gives 3, and an exact 3.0 stays 3.
  CBounds b{F(-1.5), F(0.25), F(2.25), F(3.0)};
  CRect r;
  b.ConvertToRect(r);
  EXPECT_EQ(r.left, -2);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 3);
  EXPECT_EQ(r.bottom, 3);
  CBounds2D f;
  f.Nullify();
  f.AddPoint(CPoint2D{-1.5f, 0.25f});
  f.AddPoint(CPoint2D{2.25f, 3.0f});
  f.ConvertToRect(r);
  EXPECT_EQ(r.left, -2);
  EXPECT_EQ(r.right, 3);
  EXPECT_EQ(r.bottom, 3);
}

TEST(Bounds, ScaleAboutCentreAndPoints) {
  CBounds b{0, 0, F(10), F(10)};
  // The centre is 5 and the half-size 5 doubles to 10, giving -5 to 15 on both axes.
  b.ScaleAboutCenter(F(2));
  EXPECT_EQ(b.xmin, F(-5));
  EXPECT_EQ(b.ymin, F(-5));
  EXPECT_EQ(b.xmax, F(15));
  EXPECT_EQ(b.ymax, F(15));
  CFixedPoint2 p1, p2, p3, p4;
  b.GetPoints(p1, p2, p3, p4);
  EXPECT_EQ(p2, CFixedPoint2(F(15), F(-5)));
  EXPECT_EQ(p4, CFixedPoint2(F(-5), F(15)));
  CBounds n;
  n.Nullify();
  EXPECT_EQ(n.Width(), 0);
  n.AddPoint(CFixedPoint2(F(1), F(2)));
  // One point leaves zero width, yet the bounds are no longer null.
  EXPECT_EQ(n.Width(), 0);
  EXPECT_FALSE(n.Null());
}

TEST(Affine, IdentityScaleAndGeneralPaths) {
  struct Case {
    int32_t a, b, c, d, tx, ty;
    CFixedPoint2 in, out;
  } const cases[] = {
      {F(1), 0, 0, F(1), F(3), F(-2), CFixedPoint2(F(1.5), F(2)), CFixedPoint2(F(4.5), F(0))},
      {F(2), 0, 0, F(0.5), 0, 0, CFixedPoint2(F(3), F(4)), CFixedPoint2(F(6), F(2))},
      {0, F(1), F(-1), 0, 0, 0, CFixedPoint2(F(1), F(0)), CFixedPoint2(0, F(1))},  // a quarter turn
      {F(1), 0, 0, F(1), 0, 0, CFixedPoint2(-1, -1), CFixedPoint2(-1, -1)},
      {F(0.5), 0, 0, F(0.5), 0, 0, CFixedPoint2(-3, 3), CFixedPoint2(-1, 1)},  // toward zero
  };
  for (auto const& c : cases) {
    CAffine2D m;
    // The cases fix the convention x' = a*x + c*y + tx, y' = b*x + d*y + ty; the quarter turn
    // sends (1, 0) to (0, 1) through b.
    m.Init(c.a, c.b, c.c, c.d, c.tx, c.ty);
    CFixedPoint2 out;
    m.Transform(c.in, out);
    EXPECT_EQ(out, c.out) << out.x << "," << out.y;
  }
  CAffine2D rot;
  rot.Init(0, F(1), F(-1), 0, 0, 0);
  CBounds b{0, 0, F(2), F(1)};
  // Here x' = -y and y' = x, so the 2 by 1 box becomes x from -1 to 0 and y up to 2; minimum and
  // maximum must be sorted again after the turn.
  rot.TransformBounds(&b);
  EXPECT_EQ(b.xmin, F(-1));
  EXPECT_EQ(b.xmax, 0);
  EXPECT_EQ(b.ymax, F(2));
  // The offset applies after the matrix: turned first, (1, 0) would land in ty instead of tx.
  rot.Translate(CFixedVector2(F(1), 0));
  EXPECT_EQ(rot.tx, F(1));
}

TEST(Vectors, NormalizeCrossLengthAndScale) {
  struct Case {
    CFixedVector2 in;
    int32_t x, y;
  } const cases[] = {{CFixedVector2(0, F(-5)), 0, F(-1)},
                     {CFixedVector2(F(7), 0), F(1), 0},
                     {CFixedVector2(0, 0), 0, 0},
                     {CFixedVector2(F(3), F(4)), F(0.6), F(0.8)}};
  // Copied by value because Normalize works in place and the table is const.
  for (auto c : cases) {
    c.in.Normalize();
    // The slack of 2 units absorbs the truncation in F(0.6) and F(0.8).
    EXPECT_NEAR(c.in.x, c.x, 2);
    EXPECT_NEAR(c.in.y, c.y, 2);
  }
  // For vectors, & is the cross product x1*y2 - y1*x2, here 2 * 3 - 0 = 6.
  EXPECT_EQ(CFixedVector2(F(2), 0) & CFixedVector2(0, F(3)), F(6));
  EXPECT_EQ(CFixedVector2(F(3), F(4)).Length(), F(5));
  CFixedVector2 s = CFixedVector2(F(1.5), F(-2)) * F(2);
  EXPECT_EQ(s.x, F(3));
  EXPECT_EQ(s.y, F(-4));
  // Averages floor, unlike Transform's rounding toward zero: 1.5 becomes 1 and -1.5 becomes -2.
  EXPECT_EQ(CFixedPoint2::Average(CFixedPoint2(1, -3), CFixedPoint2(2, 0)), CFixedPoint2(1, -2));
  EXPECT_EQ(CFixedPoint2(1, 1) + CFixedVector2(2, 3), CFixedPoint2(3, 4));
  EXPECT_EQ(CFixedPoint2(1, 1) - CFixedVector2(2, 3), CFixedPoint2(-1, -2));
}

// A unit vector's components are x / |v| and y / |v| rounded to the nearest
// 16.16 value (ties to even): worked here in full double precision, which the
// reciprocal square root must match to the last unit on every vector of a
// spread of directions and lengths.
TEST(Vectors, NormalizeIsExactToTheLastUnit) {
  int checked = 0;
  for (int32_t a = -9; a <= 9; ++a) {
    for (int32_t b = 1; b <= 21; ++b) {
      // y is at least 104724, so the length is never zero, while x takes both signs.
      const int32_t x = a * 7919 + 13, y = b * 104729 - 5;  // odd steps, away from round numbers
      CFixedVector2 v(x, y);
      v.Normalize();
      const double length = std::sqrt(double(x) * double(x) + double(y) * double(y));
      EXPECT_EQ(v.x, int32_t(std::nearbyint(65536.0 * x / length))) << x << ", " << y;
      EXPECT_EQ(v.y, int32_t(std::nearbyint(65536.0 * y / length))) << x << ", " << y;
      ++checked;
    }
  }
  // 19 values of a times 21 of b; a changed range must update this count.
  EXPECT_EQ(checked, 399);
}

TEST(Vectors, FixedDivisionRoundsToEvenAndSaturates) {
  struct Case {
    long a, b;
    int32_t want;
  } const cases[] = {
      {1, 4, F(0.25)},    {1, 131072, 0},                       // half of the last place: ties go to even
      {3, 131072, 2},     {-3, 131072, -2}, {1, 0, INT32_MAX},  // no wrap-around past the 16.16 range
      {-1, 0, INT32_MIN}, {0, 0, 0},        {40000, 1, INT32_MAX}, {-32768, 1, INT32_MIN},
  };
  // Exact halves show the tie rule: 3 / 131072 is 1.5 units and gives 2, while 1 / 131072 is 0.5
  // and gives 0. A zero divisor saturates by the sign of the numerator, with 0 / 0 giving 0.
  // -32768 fits exactly as INT32_MIN.
  for (auto const& c : cases) EXPECT_EQ(ZFixDiv(c.a, c.b), c.want) << c.a << " / " << c.b;
}

}  // namespace
