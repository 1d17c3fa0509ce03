// The float geometry the layer tree, the text and the shapes pass one another (vectors, affine
// transforms and their master parameters, bounds) and the fixed transform's scale, two-point and
// bounds forms. Expected values are worked by hand from the definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "picture/records/FloatGeometry.h"
#include "picture/records/OffsetAffine2D.h"
#include "raster/math/Geometry.h"

namespace {

// Checks float vectors, affine transforms and bounds, then the fixed-point transform they are
// built from, against values worked by hand. Fixed values have 16 fraction bits, so 0x10000 is
// one. Both transforms map x' = a x + c y + e and y' = b x + d y + f; the fixed one keeps separate
// destination and source offsets, which the float one folds into e and f. Exact comparison is used
// where the result is exact in binary, a tolerance where roots or angles round.
constexpr int32_t kOne = 0x10000;

// Takes left, top, right, bottom, so x comes first in each pair.
DTBounds bounds(float l, float t, float r, float b) {
  DTBounds d;
  d.left = l, d.top = t, d.right = r, d.bottom = b;
  return d;
}

TEST(Vector2D, ArithmeticNormsAndDeterminant) {
  Vector2D v(3, 4);
  EXPECT_EQ(v[0], 3.0f);
  EXPECT_EQ(v[1], 4.0f);
  // Indexing gives a reference, so writing element 1 changes y.
  v[1] = 8;
  EXPECT_EQ(v.y, 8.0f);
  v = Vector2D(3, 4);
  EXPECT_EQ(v.GetNorm(), 5.0f);
  EXPECT_EQ(v.GetSqrNorm(), 25.0f);
  EXPECT_TRUE(v + Vector2D(1, 1) == Vector2D(4, 5));
  EXPECT_TRUE(v - Vector2D(1, 1) == Vector2D(2, 3));
  EXPECT_TRUE(v * 2.0f == Vector2D(6, 8));
  EXPECT_TRUE(0.5f * v == Vector2D(1.5f, 2));
  EXPECT_TRUE(v / 2.0f == Vector2D(1.5f, 2));
  Vector2D w = v;
  // (3, 4) goes to (4, 6), then (4, 5), then (2, 2.5).
  w += Vector2D(1, 2);
  w -= Vector2D(0, 1);
  w /= 2;
  EXPECT_TRUE(w == Vector2D(2, 2.5f));
  // The sign is kept: 4 - 6 = -2. Swapping the two vectors would give 2.
  EXPECT_EQ(Determinant(Vector2D(1, 2), Vector2D(3, 4)), 1 * 4 - 2 * 3.0f);
  v.Normalize();
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.y, 0.8f);
  v.Clear();
  EXPECT_TRUE(v == Vector2D(0, 0));
  // A zero vector has no direction: its components come out non-finite, for callers to test.
  v.Normalize();
  EXPECT_FALSE(std::isfinite(v.x));
}

TEST(DTAffine2D, InitFromFixedValuesAndFromTheFixedTransform) {
  DTAffine2D t;
  // Each value is divided by 65536. Halves and quarters are exact in a float, hence the exact
  // comparisons below.
  t.Init(kOne * 2, 0, kOne / 2, kOne, kOne * 3, -kOne / 4);
  float a, b, c, d, e, f;
  t.Fetch(&a, &b, &c, &d, &e, &f);
  EXPECT_EQ(a, 2.0f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(c, 0.5f);
  EXPECT_EQ(d, 1.0f);
  EXPECT_EQ(e, 3.0f);
  EXPECT_EQ(f, -0.25f);

  // The identity with destination offset 10 and source offset 4: e = 10 - 4.
  COffsetAffine2D fixed;
  // Arguments run a, b, c, d, then the destination offset, then the source offset. Here f = 7 - 2
  // = 5.
  fixed.Init(kOne, 0, 0, kOne, kOne * 10, kOne * 7, kOne * 4, kOne * 2);
  t.Init(&fixed);
  EXPECT_EQ(t.e, 6.0f);
  EXPECT_EQ(t.f, 5.0f);
  // A scale by 2 folds the source offset through the matrix: e = tx - 2 sx.
  fixed.Init(2 * kOne, 0, 0, 2 * kOne, kOne * 10, 0, kOne * 4, kOne);
  t.Init(&fixed);
  EXPECT_EQ(t.e, 2.0f);
  EXPECT_EQ(t.f, -2.0f);
  // x = 2 * 4 + 2 = 10 and y = 2 * 1 - 2 = 0.
  Vector2D p(4, 1);  // the source origin lands on the destination offset
  t.Transform(p);
  EXPECT_TRUE(p == Vector2D(10, 0));
}

TEST(DTAffine2D, TransformTranslateAndScale) {
  DTAffine2D t;
  t.Init(1.f, 2.f, 3.f, 4.f, 5.f, 6.f);  // x' = x + 3y + 5, y' = 2x + 4y + 6
  Vector2D p(1, 1);
  t.Transform(p);
  EXPECT_TRUE(p == Vector2D(9, 12));
  // The move is added after the matrix, so it is not scaled: e = 5 + 1 and f = 6 - 1.
  t.Translate(Vector2D(1, -1));
  EXPECT_EQ(t.e, 6.0f);
  EXPECT_EQ(t.f, 5.0f);
  EXPECT_EQ(t.GetScale(), std::sqrt(2.0f)) << "|1*4 - 2*3| = 2";
  // A mirror has a negative determinant; its scale is that of the absolute value.
  t.Init(-2.f, 0.f, 0.f, 8.f, 0.f, 0.f);
  EXPECT_EQ(t.GetScale(), 4.0f);
}

// The uniform scale multiplies both axis scales, 2 * 0.5 = 1 and 3 * 0.5 = 1.5, but leaves the
// offset at (7, -3). A positive quarter turn sends the x axis to (0, -1), which is the opposite
// sense to the 45 degree matrix in the bounds test below.
TEST(DTAffine2D, MasterBuildsFromFlipsScalesShearScaleAndAngle) {
  double const origin[2] = {0, 0}, offset[2] = {7, -3};
  struct Case {
    char const* name;
    bool flipX, flipY;
    double scaleX, scaleY, shear, scale, angle;
    double const* offset;
    float a, b, c, d, e, f;
  };
  double const q = std::acos(-1.0) / 2;  // a quarter turn
  Case const cases[] = {
      {"identity", false, false, 1, 1, 0, 1, 0, origin, 1, 0, 0, 1, 0, 0},
      {"flipY", false, true, 1, 1, 0, 1, 0, origin, 1, 0, 0, -1, 0, 0},
      {"flipX", true, false, 1, 1, 0, 1, 0, origin, -1, 0, 0, 1, 0, 0},
      {"scales and uniform scale", false, false, 2, 3, 0, 0.5, 0, offset, 1, 0, 0, 1.5f, 7, -3},
      {"shear moves x with y", false, false, 1, 1, 0.25, 1, 0, origin, 1, 0, 0.25f, 1, 0, 0},
      // c = cos = 0, s = sin = 1: a = 0, b = -1, c = 1, d = 0.
      {"a quarter turn", false, false, 1, 1, 0, 1, q, origin, 0, -1, 1, 0, 0, 0},
  };
  for (Case const& c : cases) {
    DTMasterAffine2D m;
    m.Init(c.flipX, c.flipY, c.scaleX, c.scaleY, c.shear, c.scale, c.angle, c.offset);
    DTAffine2D t;
    t.Master(&m);
    // The matrix needs a tolerance because the cosine of a rounded quarter turn is tiny but not
    // zero. The offset passes through unchanged and is compared exactly.
    EXPECT_NEAR(t.a, c.a, 1e-7) << c.name;
    EXPECT_NEAR(t.b, c.b, 1e-7) << c.name;
    EXPECT_NEAR(t.c, c.c, 1e-7) << c.name;
    EXPECT_NEAR(t.d, c.d, 1e-7) << c.name;
    EXPECT_EQ(t.e, c.e) << c.name;
    EXPECT_EQ(t.f, c.f) << c.name;
  }
}

TEST(DTAffine2D, TransformBoundsBoxesTheTurnedCorners) {
  DTAffine2D turn;
  float const r = std::sqrt(0.5f);
  // The corners land on (0, 0), (7.07, 7.07), (0, 14.14) and (-7.07, 7.07). The box around them is
  // 14.14 on each side, larger than the 10 x 10 square that was turned, so repeated calls can make
  // bounds grow.
  turn.Init(r, r, -r, r, 0.f, 0.f);  // 45 degrees
  DTBounds b = bounds(0, 0, 10, 10);
  turn.TransformBounds(&b);
  EXPECT_NEAR(b.right - b.left, 14.142136, 1e-4);
  EXPECT_NEAR(b.bottom - b.top, 14.142136, 1e-4);
  EXPECT_NEAR(b.left, -7.0710678, 1e-4);
  EXPECT_NEAR(b.top, 0, 1e-4);
  DTBounds empty;
  // Empty bounds hold extreme values rather than real corners, so they must be skipped: turning
  // them would yield a box that means nothing.
  empty.Nullify();
  turn.TransformBounds(&empty);
  EXPECT_TRUE(empty.Null());
  EXPECT_EQ(empty.left, 1e38f) << "left as it was";
}

TEST(DTBounds, EmptyBoundsAddAndTranslate) {
  DTBounds b;
  // Left starts at the largest value and right at the smallest, so the first point added becomes
  // both edges with no special case. After (2, 3) and (-1, 5) the box is (-1, 3, 2, 5).
  b.Nullify();
  EXPECT_TRUE(b.Null());
  EXPECT_EQ(b.left, 1e38f);
  EXPECT_EQ(b.right, -1e38f);
  b.AddPoint(Vector2D(2, 3));
  b.AddPoint(Vector2D(-1, 5));
  EXPECT_FALSE(b.Null());
  EXPECT_FALSE(b != bounds(-1, 3, 2, 5));

  DTBounds target = bounds(0, 0, 1, 1), none;
  none.Nullify();
  target.Add(none);
  EXPECT_FALSE(target != bounds(0, 0, 1, 1)) << "an empty other changes nothing";
  none.Add(bounds(2, 3, 4, 5));
  EXPECT_FALSE(none != bounds(2, 3, 4, 5)) << "an empty target takes the other";

  DTBounds moved = bounds(0, 0, 1, 1);
  moved.Translate(Vector2D(2, 3));
  EXPECT_FALSE(moved != bounds(2, 3, 3, 4));
  // A negative inset widens: x goes from 2..3 to 1..4. Half a unit off top and bottom brings both
  // to 3.5, a box with no height.
  moved.Inset(-1, 0.5f);
  EXPECT_FALSE(moved != bounds(1, 3.5f, 4, 3.5f));
  DTBounds still;
  still.Nullify();
  still.Translate(Vector2D(5, 5));
  still.Inset(-100, -100);
  EXPECT_TRUE(still.Null());
  EXPECT_EQ(still.left, 1e38f) << "operations on empty bounds leave them";
}

TEST(DTBounds, CornersAndAccessors) {
  DTBounds b = bounds(1, 2, 3, 4);
  Vector2D tl, tr, br, bl;
  // The corners come out in order around the box: top left, top right, bottom right, bottom left.
  b.GetPoints(tl, tr, br, bl);
  EXPECT_TRUE(tl == Vector2D(1, 2));
  EXPECT_TRUE(tr == Vector2D(3, 2));
  EXPECT_TRUE(br == Vector2D(3, 4));
  EXPECT_TRUE(bl == Vector2D(1, 4));
  b.SetTopLeft(Vector2D(0, 0));
  b.SetBottomRight(Vector2D(9, 8));
  EXPECT_EQ(b.MinX(), 0.0f);
  EXPECT_EQ(b.MinY(), 0.0f);
  EXPECT_EQ(b.MaxX(), 9.0f);
  EXPECT_EQ(b.MaxY(), 8.0f);
  // Each corner setter changes the two edges that meet there. Top right sets right 7 and top 1,
  // bottom left sets left 2 and bottom 6, so together they replace all four.
  b.SetTopRight(Vector2D(7, 1));
  b.SetBottomLeft(Vector2D(2, 6));
  EXPECT_FALSE(b != bounds(2, 1, 7, 6));
}

// Every ordered comparison with a NaN is false, so the emptiness test does not catch such bounds;
// a caller that may meet them has to test for them separately.
TEST(DTBounds, NotANumberIsNotEmptyButDiffers) {
  float const nan = std::numeric_limits<float>::quiet_NaN();
  DTBounds b = bounds(nan, nan, nan, nan);
  EXPECT_FALSE(b.Null()) << "the comparisons fail";
  EXPECT_TRUE(b != b) << "a field that is not a number differs, even from itself";
}

// Left and top round down, right and bottom round up, so the rectangle covers the bounds: -0.5 to
// 3.1 becomes -1 to 4. Results are then cut to 16 bits without clamping, so 40001 becomes -25535
// and right can end up less than left.
TEST(DTBounds, ConvertToRectFloorsCeilsAndWrapsTo16Bits) {
  struct Case {
    float l, t, r, b;
    int32_t left, top, right, bottom;
  } const cases[] = {
      {-0.5f, 0.2f, 3.1f, 4.0f, -1, 0, 4, 4},
      {0, 0, 40000.2f, 1, 0, 0, 40001 - 65536, 1},
      {-32768.5f, -1, 32767, 0, 32767, -1, 32767, 0},  // floor -32769 wraps to 32767
  };
  for (Case const& c : cases) {
    CRect r;
    bounds(c.l, c.t, c.r, c.b).ConvertToRect(&r);
    EXPECT_EQ(r.left, c.left) << c.l;
    EXPECT_EQ(r.top, c.top) << c.t;
    EXPECT_EQ(r.right, c.right) << c.r;
    EXPECT_EQ(r.bottom, c.bottom) << c.b;
  }
}

// The source offset is subtracted before the matrix and the destination offset added after it.
// Half of -3 is -1.5 and gives -1, where an arithmetic shift would give -2; half of 5 gives 2.
TEST(COffsetAffine2D, PointFormsTruncateTowardZero) {
  struct Case {
    char const* name;
    int32_t a, b, c, d, tx, ty, sx, sy;
    int32_t x, y, ex, ey;
  } const cases[] = {
      {"a pure shift is exact", kOne, 0, 0, kOne, 5 * kOne + 3, -7, 2 * kOne, 1, 100, -200,
       100 + 5 * kOne + 3 - 2 * kOne, -200 - 7 - 1},
      {"half of -3 is -1, not -2", 0x8000, 0, 0, 0x8000, 0, 0, 0, 0, -3, 5, -1, 2},
      {"a quarter turn", 0, kOne, -kOne, 0, 0, 0, 0, 0, 3 * kOne, kOne, -kOne, 3 * kOne},
  };
  for (Case const& c : cases) {
    COffsetAffine2D t;
    t.Init(c.a, c.b, c.c, c.d, c.tx, c.ty, c.sx, c.sy);
    CFixedPoint2 p(c.x, c.y), out(0, 0);
    t.Transform(p, out);
    EXPECT_EQ(out.x, c.ex) << c.name;
    EXPECT_EQ(out.y, c.ey) << c.name;
    // The in-place form must work out both results from the old x and y. The quarter turn shows
    // it: y' is the old x, 3, and would come out as -1 if x had been overwritten first.
    t.Transform(p);
    EXPECT_EQ(p.x, c.ex) << c.name << ", in place";
    EXPECT_EQ(p.y, c.ey) << c.name << ", in place";
  }
}

TEST(COffsetAffine2D, ScaleVectorsMovesAndBounds) {
  struct Case {
    int32_t a, b, c, d, scale;
  } const cases[] = {
      {kOne, 0, 0, kOne, kOne},
      {2 * kOne, 0, 0, 2 * kOne, 2 * kOne},
      {-kOne, 0, 0, 4 * kOne, 2 * kOne},  // a mirror: the root of |det|
      {kOne, 0, 0, 2 * kOne, 92682},      // sqrt(2) * 65536 = 92681.9
  };
  for (Case const& c : cases) {
    COffsetAffine2D t;
    t.Init(c.a, c.b, c.c, c.d, 0, 0, 0, 0);
    // The scale is the square root of |ad - bc| as a fixed value, rounded to nearest: 92681.9
    // gives 92682, not 92681.
    EXPECT_EQ(t.GetScale(), c.scale) << c.a << " " << c.d;
  }
  COffsetAffine2D t;
  t.Init(2 * kOne, 0, 0, kOne, 10, 10, 0, 0);
  CFixedVector2 v(-3, 8);
  // A vector is a direction, so the offsets of 10 are left out: -3 * 2 = -6.
  t.VecTransform(v);
  EXPECT_EQ(v.x, -6) << "the matrix alone";
  EXPECT_EQ(v.y, 8);
  t.Translate(CFixedVector2(1, 2));
  t.TranslateSource(CFixedVector2(4, 0));
  int32_t tx, ty, sx, sy;
  // Fetch accepts null for the values a caller does not want, here the matrix.
  t.Fetch(nullptr, nullptr, nullptr, nullptr, &tx, &ty, &sx, &sy);
  EXPECT_EQ(tx, 11);
  EXPECT_EQ(ty, 12);
  EXPECT_EQ(sx, 4);
  EXPECT_EQ(sy, 0);

  COffsetAffine2D turn;
  turn.Init(0, kOne, -kOne, 0, 0, 0, 0, 0);
  // With x' = -y and y' = x, the y range 0..5 becomes x -5..0 and the x range 0..10 becomes y
  // 0..10. The smallest x now comes from the largest y, so the edges must be sorted again after
  // the turn.
  CBounds b{0, 0, 10 * kOne, 5 * kOne};
  turn.TransformBounds(&b);
  EXPECT_EQ(b.xmin, -5 * kOne);
  EXPECT_EQ(b.xmax, 0);
  EXPECT_EQ(b.ymin, 0);
  EXPECT_EQ(b.ymax, 10 * kOne);
  CBounds empty;
  empty.Nullify();
  // A copy taken beforehand lets the check compare the empty values without spelling them out.
  CBounds const before = empty;
  turn.TransformBounds(&empty);
  EXPECT_EQ(empty.xmin, before.xmin);
  EXPECT_EQ(empty.xmax, before.xmax);
}

}  // namespace
