// Float outlines: the walker's answers (orientation, inside, bounds, moves), the composite-method
// table, filling through the scan converter, and the path that text follows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "kvcore/memory/KVMemory.h"
#include "kvcore/memory/KVMemorySaver.h"
#include "raster/Mask8.h"
#include "raster/Picture.h"
#include "shapes/float/CurveTransformation.h"
#include "shapes/float/FloatMemory.h"
#include "shapes/float/FloatRender.h"
#include "shapes/float/FloatShape.h"
#include "shapes/float/FullTransform.h"
#include "text_outline/ScanConverter.h"

namespace {

// A closed polygon with straight segments, wings at the thirds as the glyph builder stores them.
DTShape* Polygon(std::initializer_list<Vector2D> corners) {
  auto* s = new (std::nothrow) DTShape;
  s->Init();
  const int n = int(corners.size());
  s->points = static_cast<TShapePoint*>(KVmalloc(sizeof(TShapePoint) * (n + 1)));
  int i = 0;
  for (Vector2D const& c : corners) s->points[i++] = TShapePoint{kShapePointCubic, c, c, c};
  for (i = 0; i < n; ++i) {
    TShapePoint& p = s->points[i];
    const Vector2D next = s->points[(i + 1) % n].anchor;
    p.wing1 = p.anchor * 0.6666667f + next * 0.33333334f;
    p.wing2 = p.anchor * 0.33333334f + next * 0.6666667f;
  }
  s->points[n] = s->points[0];
  s->pointCount = int16_t(n);
  s->flags &= ~kDTShapeOpen;
  EXPECT_TRUE(s->ComputeBounds());
  return s;
}

DTShape* Square(float x0, float y0, float x1, float y1) {
  return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// The placement of plain shapes: points stay where they are.
class Identity : public DTPlacementTransform {
 public:
  void TransformPoint(Vector2D const& p, Vector2D& out, Vector2D const&) const override { out = p; }
};

TEST(FloatShape, OrientationInsideAndHoles) {
  std::unique_ptr<DTShape> square(Square(0, 0, 10, 10));
  EXPECT_EQ(square->BoundaryOrientation(), 0) << "clockwise on screen";
  square->ReverseBoundary();
  EXPECT_EQ(square->BoundaryOrientation(), 1);
  EXPECT_TRUE(square->points[square->pointCount].anchor == square->points[0].anchor);

  // A frame with a hole and an island in the hole.
  std::unique_ptr<DTShape> outer(Square(0, 0, 30, 30));
  DTShape* hole = Square(5, 5, 25, 25);
  DTShape* island = Square(12, 12, 18, 18);
  hole->subShapes.AddElem(island);
  outer->subShapes.AddElem(hole);
  ASSERT_TRUE(outer->Orient(0));
  EXPECT_EQ(outer->BoundaryOrientation(), 0);
  EXPECT_EQ(hole->BoundaryOrientation(), 1);
  EXPECT_EQ(island->BoundaryOrientation(), 0);
  struct Case {
    Vector2D p;
    bool inside;
  } const cases[] = {{{2, 2}, true}, {{7, 7}, false}, {{15, 15}, true}, {{40, 4}, false}, {{-1, 15}, false}};
  for (Case const& c : cases) EXPECT_EQ(outer->PtInside(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(FloatShape, CrossingsCountTheLargerYEndOnly) {
  // +1 when q, the previous point, has the larger y.
  struct Case {
    Vector2D t, p, q;
    int crossing;
  } const cases[] = {
      {{0, 5}, {10, 0}, {10, 10}, 1},  {{0, 5}, {10, 10}, {10, 0}, -1},
      {{0, 0}, {10, 0}, {10, 10}, 0},   // through the smaller-y end
      {{0, 10}, {10, 0}, {10, 10}, 1},  // through the larger-y end
      {{20, 5}, {10, 0}, {10, 10}, 0},  // right of the edge
      {{0, 5}, {0, 5}, {10, 5}, 0},     // horizontal
      {{4, 5}, {0, 0}, {10, 10}, 1},    // left of a slanted edge
      {{6, 5}, {0, 0}, {10, 10}, 0},    // right of it
  };
  for (Case const& c : cases) EXPECT_EQ(findcrossing(c.t, c.p, c.q), c.crossing) << c.t.x << "," << c.t.y;
}

TEST(FloatShape, TranslateMovesPointsBoundsAndTheClosingCopy) {
  std::unique_ptr<DTShape> s(Square(0, 0, 10, 10));
  ASSERT_TRUE(s->Translate(Vector2D(3, -2)));
  EXPECT_EQ(s->points[0].anchor.x, 3);
  EXPECT_EQ(s->points[0].anchor.y, -2);
  for (int i = 0; i < s->pointCount; ++i) {
    const Vector2D next = s->points[i + 1].anchor;
    EXPECT_NEAR(s->points[i].wing2.x, s->points[i].anchor.x * 0.33333334f + next.x * 0.6666667f, 1e-4);
  }
  EXPECT_TRUE(s->points[4].anchor == s->points[0].anchor);
  EXPECT_EQ(s->bounds.MinX(), 3);
  EXPECT_EQ(s->bounds.MaxY(), 8);
}

TEST(FloatShape, CompositeMethodTable) {
  struct Case {
    short layer, compositor;
  } const cases[] = {{1, 6},   {4, 6}, {11, 6}, {25, 6}, {2, 1}, {13, 8},
                     {24, 17}, {7, 0}, {0, 0},  {26, 0}, {-3, 0}};
  for (Case c : cases) EXPECT_EQ(convert_composite_method(c.layer), c.compositor) << c.layer;
}

TEST(FloatShape, FlatteningAStraightSegmentGivesItsEnds) {
  DTBezierEvaluator* ev = shared_float_evaluator();
  ASSERT_NE(ev, nullptr);
  short count;
  Vector2D* p;
  ev->Evaluate({0, 0}, {0, 0}, {10, 0}, {10, 0}, 0.25f);
  ev->GetBezier(&count, &p);
  EXPECT_EQ(count, 2);
  ev->Evaluate({0, 0}, {0, 10}, {10, 10}, {10, 0}, 0.25f);
  ev->GetBezier(&count, &p);
  EXPECT_GE(count, 3);
  EXPECT_TRUE(p[count - 1] == Vector2D(10, 0));
}

class FloatRender : public ::testing::Test {
 protected:
  std::unique_ptr<CScanConverter> sc_{CScanConverter::Create()};
  Identity identity_;
};

TEST_F(FloatRender, FillsMaskBytesAndMasks) {
  std::unique_ptr<DTShape> s(Square(2, 2, 6, 4.5f));
  s->fillColor = CPixel{0x00FF0000};
  const CRect whole(0, 0, 8, 8);
  CPicture picture(&whole);
  picture.Fill(CPixel{0xFF00FF00});
  DTFullTransform F(identity_, Vector2D(0, 0), Vector2D(0, 0));
  DTAffine2D affine;
  ASSERT_TRUE(DTRenderShapeIntoPicture(sc_.get(), s.get(), 0, F, affine, &picture, whole, true));
  EXPECT_EQ(picture.RowPointer(3)[3].v, 0x0000FF00u) << "covered: mask byte 0, colour kept";
  EXPECT_EQ(picture.RowPointer(4)[3].v >> 24, 127u) << "half covered";
  EXPECT_EQ(picture.RowPointer(6)[3].v, 0xFF00FF00u) << "outside: untouched";

  // A mask gets full coverage whatever the fill opacity.
  s->fillOpacity = 0.2f;
  CMask8 mask(&whole);
  mask.Fill(0);
  ASSERT_TRUE(DTRenderShapeIntoMask(sc_.get(), s.get(), F, affine, &mask, whole));
  EXPECT_EQ(mask.RowPointer(3)[3], 255);
  EXPECT_EQ(s->fillOpacity, 0.2f);

  // Nothing inside the clip, or no bounds: nothing drawn, and that is success.
  mask.Fill(0);
  ASSERT_TRUE(DTRenderShapeIntoMask(sc_.get(), s.get(), F, affine, &mask, CRect(6, 6, 8, 8)));
  EXPECT_EQ(mask.RowPointer(3)[3], 0);
  s->bounds.Nullify();
  ASSERT_TRUE(DTRenderShapeIntoMask(sc_.get(), s.get(), F, affine, &mask, whole));
  EXPECT_EQ(mask.RowPointer(3)[3], 0);
}

TEST(FloatMemory, AFailedResizeLeavesTheBlockWithItsOwner) {
  auto* block = static_cast<unsigned char*>(DSMmalloc(16));
  ASSERT_NE(block, nullptr);
  block[0] = 42;
  KVFailAllocationsAfter(0);
  void* grown = DSMrealloc(block, 4096);
  KVStopFailingAllocations();
  EXPECT_EQ(grown, nullptr);
  EXPECT_EQ(block[0], 42);
  KVfree(block);  // still ours: ASan reports a double free if the resize had freed it
}

TEST(CurveTransformation, MapsAlongTheDefaultArch) {
  DTCurveTransformation curve;
  Vector2D out;
  curve.Transform(Vector2D(5, 7), out, Vector2D(0, 0));
  EXPECT_TRUE(out == Vector2D(5, 7)) << "mode 0 adds the path's start, (0, 0)";
  curve.MoveBezier(Vector2D(10, 20));
  curve.Transform(Vector2D(5, 7), out, Vector2D(0, 0));
  EXPECT_TRUE(out == Vector2D(15, 27));
  Vector2D centre;
  curve.GetCenter(centre);
  EXPECT_TRUE(centre == Vector2D(10, 20));

  curve.SetCurveMode(1);
  curve.Transform(Vector2D(0, 0), out, Vector2D(0, 0));
  EXPECT_NEAR((out - centre).GetNorm(), 1.0f, 2e-3) << "arc length 0 lies one unit before the start";
  const float length = curve.PathLength();
  EXPECT_GT(length, 200);
  curve.Transform(Vector2D(length + 1, 0), out, Vector2D(0, 0));
  EXPECT_NEAR(out.x, 210, 1e-2);
  EXPECT_NEAR(out.y, 20, 1e-2);
  // Mode 1 offsets along the fixed text direction, mode 2 along the path's normal.
  Vector2D top, middle;
  curve.Transform(Vector2D(length / 2 + 1, -10), top, Vector2D(0, 0));
  curve.Transform(Vector2D(length / 2 + 1, 0), middle, Vector2D(0, 0));
  EXPECT_NEAR(top.x, middle.x, 1e-3);
  EXPECT_NEAR(top.y, middle.y - 10, 1e-3);
  curve.SetCurveMode(2);
  const Vector2D reference(length / 2 + 1, 0);
  curve.Transform(reference + Vector2D(12, 3), out, reference);
  EXPECT_NEAR(out.x, middle.x + 12, 1e-2) << "at the top of the arch the tangent is +x";
  EXPECT_NEAR(out.y, middle.y + 3, 1e-2);

  struct Just {
    char j;
    float position;
  } const justs[] = {{0, 0.0f}, {1, 0.5f}, {2, 1.0f}, {5, 1.0f}};
  for (Just c : justs) {
    curve.SetJustification(c.j);
    EXPECT_EQ(curve.GetTextPos(), c.position) << int(c.j);
  }
  EXPECT_FALSE(curve.SetTextPos(1.0f));
  EXPECT_TRUE(curve.SetTextPos(0.25f));
}

// A bezier whose points are not numbers, or so far apart that their products overflow, is never
// flat: its flattening stops at a fixed number of points, and the beziers after it keep their own.
TEST(CurveTransformation, FlatteningEndsWhateverThePoints) {
  const float nan = std::nanf(""), far = 1e30f;
  struct Case {
    char const* what;
    Vector2D wing;
  } const cases[] = {{"not a number", Vector2D(nan, 0)},
                     {"infinite", Vector2D(INFINITY, 5)},
                     {"far beyond any picture", Vector2D(far, -far)}};
  for (Case const& c : cases) {
    DTCurve curve;
    curve.beziers.AddElem(DTBezier{c.wing, Vector2D(130, -70), Vector2D(200, 0), 0, 1});
    curve.beziers.AddElem(DTBezier{Vector2D(250, 0), Vector2D(300, 0), Vector2D(350, 0), 0, 1});
    DTCurveSegment segment(curve, 0.5f);
    const uint32_t n = segment.samples.GetElemCount();
    EXPECT_LE(n, (1u << 18) + 64) << c.what;
    EXPECT_EQ(curve.beziers.Pointer(1)->endIndex, int32_t(n) - 1) << c.what;
    EXPECT_TRUE(*segment.samples.Pointer(n - 1) == Vector2D(350, 0)) << c.what;
  }
}

}  // namespace
