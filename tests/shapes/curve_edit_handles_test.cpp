// The handles of the path that text follows: hit tests, selecting a point and its wings, moving
// anchors and wings (smooth, mirrored, turned into a corner), adding and removing points, and the
// unrotated path kept in step with the shown one.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shapes/float/CurveTransformation.h"

namespace {

constexpr float kTurn = 6.2831855f;

std::vector<int> HandleIds(DTEditHandle const& h) {
  std::vector<int> ids;
  for (uint32_t i = 0; i < h.HandleCount(); ++i) ids.push_back(h.HandleAt(i)->id);
  return ids;
}

Point At(int h, int v) { return Point{short(v), short(h)}; }

void ExpectNear(Vector2D const& a, Vector2D const& b, float eps, const char* what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
}

// The shown path must be the unrotated one turned about the start: a copy read back from the
// packed form (the unrotated path) and placed at the same start shows the same points.
void ExpectInStep(DTCurveTransformation const& c) {
  std::vector<uint8_t> bytes(size_t(c.GetPackedSize()));
  uint8_t* w = bytes.data();
  c.PackData(w);
  DTCurveTransformation copy;
  copy.MoveBezier(c.Shown().start);
  uint8_t const* r = bytes.data();
  ASSERT_TRUE(copy.UnpackData(r, long(bytes.size()), false));
  ASSERT_EQ(copy.SegmentCount(), c.SegmentCount());
  for (uint32_t k = 0; k < c.SegmentCount(); ++k) {
    DTBezier const& a = *c.Shown().beziers.Pointer(k);
    DTBezier const& b = *copy.Shown().beziers.Pointer(k);
    ExpectNear(a.wing1, b.wing1, 2e-3f, "wing1");
    ExpectNear(a.wing2, b.wing2, 2e-3f, "wing2");
    ExpectNear(a.anchor, b.anchor, 2e-3f, "anchor");
    EXPECT_EQ(a.anchorKind, b.anchorKind);
  }
}

// The default arch split at its middle: anchors 0 (start), 1 (the split, smooth) and 2 (the end).
void SplitArch(DTCurveTransformation& c) {
  ASSERT_EQ(c.AddBezierPoint(At(100, -52)), 1);
  ASSERT_EQ(c.SegmentCount(), 2u);
}

}  // namespace

TEST(CurveEditHandles, ANewPathHasTheStartAndEndHandles) {
  DTCurveTransformation c;
  EXPECT_EQ(HandleIds(c), (std::vector<int>{0, 1}));
  EXPECT_EQ(c.HandleAt(1)->where.h, 200);
  EXPECT_EQ(c.HandleAt(1)->where.v, 0);
  EXPECT_EQ(c.GetPackedSize(), 40);
  EXPECT_EQ(c.GetSelected(), -1);
}

TEST(CurveEditHandles, FindHandleUsesTheRadiusAndPrefersTheLastAdded) {
  DTCurveTransformation c;
  struct Case {
    float scale;
    Point p;
    int id;
  } const cases[] = {
      {1.0f, At(210, 10), 1},                           // the radius is inclusive
      {1.0f, At(211, 0), -1},                           // one pixel beyond
      {0.5f, At(205, 0), 1},                            // 10 screen pixels are 5 document pixels
      {0.5f, At(206, 0), -1},  {0.05f, At(201, 1), 1},  // never below one pixel
      {0.05f, At(202, 0), -1}, {1.0f, At(100, 100), -1},
  };
  for (Case const& k : cases) {
    c.SetViewScale(k.scale);
    EXPECT_EQ(c.FindHandle(k.p), k.id) << "scale " << k.scale << " at " << k.p.h << "," << k.p.v;
  }
  c.SetViewScale(1.0f);
  // A selected start shows its outgoing wing (70, -70): handles 0 and 2 both lie near (35, -35)
  // within a large radius; the wing was added last and wins.
  ASSERT_TRUE(c.SelectBezierPoint(0));
  c.SetViewScale(10.0f);
  EXPECT_EQ(c.FindHandle(At(35, -35)), 3);
}

TEST(CurveEditHandles, SelectingAPointShowsItsWings) {
  DTCurveTransformation c;
  SplitArch(c);  // n = 2: wings are handles 3 (incoming) and 4 (outgoing)
  struct Case {
    int select;
    bool result;
    std::vector<int> ids;
  } const cases[] = {
      {0, true, {0, 1, 2, 4}},     // the start has only an outgoing wing
      {0, false, {0, 1, 2, 4}},    // selected already
      {1, true, {0, 1, 2, 3, 4}},  // an inner anchor has both
      {2, true, {0, 1, 2, 3}},     // the end has only an incoming wing
      {3, false, {0, 1, 2, 3}},    // beyond the last anchor
      {-1, true, {0, 1, 2}},
  };
  for (Case const& k : cases) {
    EXPECT_EQ(c.SelectBezierPoint(k.select), k.result) << k.select;
    EXPECT_EQ(HandleIds(c), k.ids) << k.select;
  }
}

TEST(CurveEditHandles, MovingAnAnchorCarriesItsWings) {
  DTCurveTransformation c;
  EXPECT_FALSE(c.MoveHandle(1, At(200, 0), false, false)) << "to where it is";
  EXPECT_FALSE(c.MoveHandle(7, At(5, 5), false, false)) << "no such handle";
  ASSERT_TRUE(c.MoveHandle(1, At(210, 5), false, false));
  DTBezier const& b = *c.Shown().beziers.Pointer(0);
  ExpectNear(b.anchor, Vector2D(210, 5), 0, "anchor");
  ExpectNear(b.wing2, Vector2D(140, -65), 0, "incoming wing moved along");
  ExpectNear(b.wing1, Vector2D(70, -70), 0, "the start's wing stays");
  EXPECT_EQ(c.HandleAt(1)->where.h, 210);

  // The start moves its outgoing wing along.
  ASSERT_TRUE(c.MoveHandle(0, At(-10, 0), false, false));
  ExpectNear(c.Shown().start, Vector2D(-10, 0), 0, "start");
  ExpectNear(c.Shown().beziers.Pointer(0)->wing1, Vector2D(60, -70), 0, "start's wing");
  ExpectInStep(c);
}

TEST(CurveEditHandles, EditsOfATurnedPathReachTheUnrotatedPath) {
  DTCurveTransformation c;
  SplitArch(c);
  ASSERT_TRUE(c.RotateCurve(0.5));
  ASSERT_TRUE(c.SelectBezierPoint(1));
  ASSERT_TRUE(c.MoveHandle(2, At(150, 40), false, false));
  ASSERT_TRUE(c.MoveHandle(4, At(120, 90), false, false));
  ASSERT_TRUE(c.MoveHandle(1, At(90, 60), false, false));
  ExpectInStep(c);
}

TEST(CurveEditHandles, DraggingAWingOfASmoothOrCornerPoint) {
  struct Case {
    const char* what;
    bool mirror, toggle;
  } const cases[] = {{"smooth", false, false}, {"mirrored", true, false}, {"made a corner", false, true}};
  for (Case const& k : cases) {
    DTCurveTransformation c;
    SplitArch(c);
    ASSERT_TRUE(c.SelectBezierPoint(1));
    DTBezier const before = *c.Shown().beziers.Pointer(0);
    Vector2D const anchor = before.anchor;
    float const otherLength = (before.wing2 - anchor).GetNorm();
    ASSERT_TRUE(c.MoveHandle(4, At(150, -30), k.mirror, k.toggle)) << k.what;
    DTBezier const& prev = *c.Shown().beziers.Pointer(0);
    DTBezier const& next = *c.Shown().beziers.Pointer(1);
    ExpectNear(next.wing1, Vector2D(150, -30), 0, k.what);
    Vector2D const pulled = Vector2D(150, -30) - anchor;
    if (k.toggle) {
      EXPECT_EQ(prev.anchorKind, 2) << k.what;
      ExpectNear(prev.wing2, before.wing2, 0, "a corner's other wing stays");
    } else if (k.mirror) {
      ExpectNear(prev.wing2, anchor - pulled, 1e-3f, "the exact reflection");
    } else {
      EXPECT_NEAR((prev.wing2 - anchor).GetNorm(), otherLength, 1e-3f) << "keeps its length";
      EXPECT_NEAR(Determinant(prev.wing2 - anchor, pulled), 0, 1e-2f) << "points away";
      EXPECT_LT((prev.wing2 - anchor).x * pulled.x, 0) << "points away";
    }
    ExpectInStep(c);
  }
}

TEST(CurveEditHandles, AddingAPoint) {
  {
    DTCurveTransformation c;
    // On the path (its middle is (100, -52.5)): the segment is split there, keeping its shape.
    EXPECT_EQ(c.AddBezierPoint(At(100, -52)), 1);
    ASSERT_EQ(c.SegmentCount(), 2u);
    DTBezier const& first = *c.Shown().beziers.Pointer(0);
    EXPECT_NEAR(first.anchor.x, 100, 1.5f);
    EXPECT_NEAR(first.anchor.y, -52.5f, 1.5f);
    EXPECT_EQ(first.anchorKind, 1);
    ExpectNear(c.Shown().beziers.Pointer(1)->anchor, Vector2D(200, 0), 0, "the end stays");
    ExpectInStep(c);
  }
  {
    DTCurveTransformation c;
    // Away from the path: a segment is appended whose first wing mirrors the last incoming wing.
    EXPECT_EQ(c.AddBezierPoint(At(300, 50)), 2);
    DTBezier const& added = *c.Shown().beziers.Pointer(1);
    ExpectNear(added.anchor, Vector2D(300, 50), 0, "anchor");
    ExpectNear(added.wing1, Vector2D(270, 70), 0, "2 x (200, 0) - (130, -70)");
    ExpectNear(added.wing2, Vector2D(285, 60), 0, "halfway to the anchor");
    ExpectInStep(c);
    // On a handle: nothing.
    EXPECT_EQ(c.AddBezierPoint(At(203, 2)), -1);
    EXPECT_EQ(c.SegmentCount(), 2u);
    // On the second segment: split where the press lies along it, not along the whole path.
    DTBezier const second = *c.Shown().beziers.Pointer(1);
    Vector2D const middle = (Vector2D(200, 0) + second.wing1 * 3 + second.wing2 * 3 + second.anchor) * 0.125f;
    EXPECT_EQ(c.AddBezierPoint(At(middle.x, middle.y)), 2);
    // The split goes by the share of the segment's length, so the new anchor lies near the press
    // (this segment's speed varies), far from the segment's start.
    EXPECT_LT((c.Shown().beziers.Pointer(1)->anchor - middle).GetNorm(), 20.0f);
    ExpectNear(c.Shown().beziers.Pointer(2)->anchor, Vector2D(300, 50), 0, "the end stays");
    ExpectInStep(c);
  }
  {
    // Appended to a turned, moved path: the unrotated path gets the new segment too.
    DTCurveTransformation c;
    c.MoveBezier(Vector2D(40, 30));
    ASSERT_TRUE(c.RotateCurve(0.7));
    EXPECT_EQ(c.AddBezierPoint(At(400, 300)), 2);
    ExpectInStep(c);
  }
}

TEST(CurveEditHandles, RemovingAPoint) {
  struct Case {
    int id;
    bool result;
    uint32_t segments;
  } const cases[] = {{-1, false, 2}, {3, false, 2}, {0, true, 1}, {1, true, 1}, {2, true, 1}};
  for (Case const& k : cases) {
    DTCurveTransformation c;
    SplitArch(c);
    Vector2D const middle = c.Shown().beziers.Pointer(0)->anchor;
    c.SelectBezierPoint(1);
    EXPECT_EQ(c.RemoveBezierPoint(k.id), k.result) << k.id;
    EXPECT_EQ(c.SegmentCount(), k.segments) << k.id;
    if (!k.result) continue;
    EXPECT_EQ(c.GetSelected(), -1) << "the selection is dropped";
    DTBezier const& left = *c.Shown().beziers.Pointer(0);
    if (k.id == 0) {
      ExpectNear(c.Shown().start, middle, 0, "the first anchor starts the path");
    } else if (k.id == 1) {
      ExpectNear(left.wing1, Vector2D(35, -35), 1.5f, "the merged segment keeps the first wing");
    } else {
      EXPECT_EQ(left.anchorKind, 1) << "the new last anchor is smooth";
    }
    ExpectInStep(c);
  }
  DTCurveTransformation c;
  ASSERT_TRUE(c.RemoveBezierPoint(1));
  EXPECT_FALSE(c.RemoveBezierPoint(0)) << "an empty path";
}

TEST(CurveEditHandles, TurningThePath) {
  DTCurveTransformation c;
  EXPECT_TRUE(c.RotateCurve(-0.1));
  EXPECT_FLOAT_EQ(c.GetCurveAngle(), kTurn - 0.1f);
  EXPECT_TRUE(c.RotateCurve(0.1));
  EXPECT_NEAR(c.GetCurveAngle(), 0, 1e-6f) << "a full turn comes back to 0";
  EXPECT_FALSE(c.RotateCurve(0.0)) << "the angle stays";
  EXPECT_FALSE(c.RotateCurve(std::nan(""))) << "no angle";

  // A path moved (as a text's centre is set) turns where it now lies, not where it was made.
  c.MoveBezier(Vector2D(50, 60));
  ASSERT_TRUE(c.RotateCurve(1.0));
  ExpectNear(c.Shown().start, Vector2D(50, 60), 0, "the start stays");
  EXPECT_NEAR((c.Shown().beziers.Pointer(0)->anchor - Vector2D(50, 60)).GetNorm(), 200, 1e-3f);
  EXPECT_EQ(c.HandleAt(0)->where.h, 50) << "the handles follow a move";
}

TEST(CurveEditHandles, HandleZeroCarriesTheWholePathWhileTheFlagIsSet) {
  DTCurveTransformation c;
  c.SetMoveCurveTextFlag(true);
  ASSERT_TRUE(c.MoveHandle(0, At(30, 40), true, true));
  ExpectNear(c.Shown().start, Vector2D(30, 40), 0, "start");
  ExpectNear(c.Shown().beziers.Pointer(0)->anchor, Vector2D(230, 40), 0, "the end moved along");
  EXPECT_EQ(c.Shown().beziers.Pointer(0)->anchorKind, 0) << "nothing toggled";
  ExpectInStep(c);
}
