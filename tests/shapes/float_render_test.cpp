// Float renders into pictures and masks: what draws nothing, the mask byte, the composite method
// conversion, quadrilaterals straight and bent, hollow frames, and the bent line's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "kvcore/memory/KVMemory.h"
#include "raster/Mask8.h"
#include "raster/Picture.h"
#include "shapes/float/FloatRender.h"
#include "shapes/float/FloatShape.h"
#include "shapes/float/FullTransform.h"
#include "text_outline/ScanConverter.h"

namespace {

// The background's top byte is 0xFF and the ink's is 0, so a wholly covered pixel differs from an
// untouched one in that byte too, and the tests compare all 32 bits.
constexpr uint32_t kBackground = 0xFF808080u;
constexpr CPixel kInk{0x00FF4020u};

// With this placement and a default affine, shape coordinates are pixel coordinates, so the
// expected pixels can be read straight off the rectangles.
class Identity : public DTPlacementTransform {
 public:
  void TransformPoint(Vector2D const& p, Vector2D& out, Vector2D const&) const override { out = p; }
};

// Bends the x axis into a parabola: straight lines along x become curves.
class Bend : public DTPlacementTransform {
 public:
  void TransformPoint(Vector2D const& p, Vector2D& out, Vector2D const&) const override {
    out = Vector2D(p.x, p.y + 0.02f * p.x * p.x);
  }
};

// A mapping with no finite image except at x = 0 and x = 1.
class NowhereBetween : public DTPlacementTransform {
 public:
  void TransformPoint(Vector2D const& p, Vector2D& out, Vector2D const&) const override {
    // The ends are matched exactly, so the first point tried between them, such as the middle at
    // 0.5, already comes out as NaN.
    out = p.x == 0 || p.x == 1 ? p : Vector2D(NAN, NAN);
  }
};

// A mapping that tears at x = 0.3: no halving ever makes the piece across the tear flat.
class Tear : public DTPlacementTransform {
 public:
  void TransformPoint(Vector2D const& p, Vector2D& out, Vector2D const&) const override {
    out = Vector2D(p.x, p.y + (p.x > 0.3f ? 100.0f : 0.0f));
  }
};

// Keeps the edges it is given and draws nothing.
class EdgeRecorder : public CScanConverterBase {
 public:
  // Only edges that arrive through the float overload are kept. The integer overload accepts its
  // edge and drops it, so an edge sent that way would be missing from the counts.
  struct Edge {
    float x0, y0, x1, y1;
  };
  std::vector<Edge> edges;
  bool StartRender(bool, long, long) override { return true; }
  bool AddEdge(int32_t, int32_t, int32_t, int32_t) override { return true; }
  bool AddEdge(float x0, float y0, float x1, float y1) override {
    edges.push_back({x0, y0, x1, y1});
    return true;
  }
  bool Render(void*, ScanSpanProc) override { return true; }
};

// Builds a closed path of four straight sides written as cubics, with its bounds computed. The
// caller owns the result, and the tests hold it in a unique_ptr.
DTShape* Rectangle(float x0, float y0, float x1, float y1) {
  auto* s = new (std::nothrow) DTShape;
  s->Init();
  s->points = static_cast<TShapePoint*>(KVmalloc(sizeof(TShapePoint) * 5));
  const Vector2D c[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  // Each record describes the side from corner i to the next one: corner i as the start and again
  // as the first control point, then the next corner as the second. The remainder makes side 3 run
  // back to corner 0.
  for (int i = 0; i < 4; ++i) s->points[i] = TShapePoint{kShapePointCubic, c[i], c[i], c[(i + 1) % 4]};
  s->points[4] = s->points[0];
  // Five records are stored but four are counted; the fifth is the closing copy of the first.
  s->pointCount = 4;
  s->flags &= ~kDTShapeOpen;
  EXPECT_TRUE(s->ComputeBounds());
  return s;
}

DTBounds BoundsOf(float l, float t, float r, float b) {
  DTBounds out;
  out.left = l, out.top = t, out.right = r, out.bottom = b;
  return out;
}

// Public: the cases' lambdas draw through it.
class FloatRenders : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_NE(sc_, nullptr);
    picture_.Fill(CPixel{kBackground});
  }
  // Compares whole pixels, top byte included, so a draw that altered only the mask byte would be
  // noticed as well.
  bool Untouched() const {
    for (short y = 0; y < 16; ++y)
      for (short x = 0; x < 16; ++x)
        if (picture_.RowPointer(y)[x].v != kBackground) return false;
    return true;
  }
  uint32_t At(short x, short y) const { return picture_.RowPointer(y)[x].v; }
  // Draws an upright rectangle, its corners running from the top left along the top edge. Bounds
  // and corners are given before affine_ is applied, so a test can move or scale the result by
  // setting affine_ first.
  void Quad(float l, float t, float r, float b, float opacity, short method, CRect const& clip) {
    DTRenderQuadrilateralIntoPicture(sc_.get(), BoundsOf(l, t, r, b), {l, t}, {r, t}, {r, b}, {l, b}, kInk,
                                     opacity, method, affine_, &picture_, clip);
  }

  std::unique_ptr<CScanConverter> sc_{CScanConverter::Create()};
  Identity identity_;
  // Built from identity_, as picture_ is from whole_. Members are initialised in the order they
  // are declared, so each source has to stay above the member that uses it.
  DTFullTransform full_{identity_, Vector2D(0, 0), Vector2D(0, 0)};
  DTAffine2D affine_;
  const CRect whole_{0, 0, 16, 16};
  CPicture picture_{&whole_};
};

TEST_F(FloatRenders, NothingToDrawLeavesThePictureAndSucceeds) {
  struct Case {
    char const* what;
    std::function<bool(FloatRenders&)> draw;  // false when a shape entry failed
  };
  // Makes one case's draw function. The inner lambda copies the arguments, because it runs long
  // after this call has returned.
  auto shape = [](float opacity, bool empty, bool maskByte, CRect clip) {
    return [=](FloatRenders& f) {
      std::unique_ptr<DTShape> s(Rectangle(2, 2, 10, 10));
      s->fillColor = kInk;
      s->fillOpacity = opacity;
      // The points stay as they were and only the bounds are emptied, so the case shows that empty
      // bounds alone are enough to stop the drawing.
      if (empty) s->bounds.Nullify();
      return DTRenderShapeIntoPicture(f.sc_.get(), s.get(), 0, f.full_, f.affine_, &f.picture_, clip,
                                      maskByte);
    };
  };
  const CRect whole(0, 0, 16, 16);
  const Case cases[] = {
      {"shape with empty bounds", shape(1, true, false, whole)},
      {"shape at opacity 0", shape(0, false, false, whole)},
      {"mask byte at opacity 0", shape(0, false, true, whole)},
      {"shape outside the clip", shape(1, false, false, CRect(12, 12, 16, 16))},
      {"quadrilateral with empty bounds",
       [](FloatRenders& f) {
         // The corners enclose 7 by 7 pixels while the bounds are default constructed, so here too
         // it is the bounds that decide.
         DTRenderQuadrilateralIntoPicture(f.sc_.get(), DTBounds(), {2, 2}, {9, 2}, {9, 9}, {2, 9}, kInk, 1, 0,
                                          f.affine_, &f.picture_, CRect(0, 0, 16, 16));
         // No result is taken from the quadrilateral calls, so these cases are judged by the
         // pixels alone.
         return true;
       }},
      {"quadrilateral at opacity 0",
       [](FloatRenders& f) {
         f.Quad(2, 2, 9, 9, 0, 0, CRect(0, 0, 16, 16));
         return true;
       }},
      {"quadrilateral outside the clip",
       [](FloatRenders& f) {
         f.Quad(2, 2, 9, 9, 1, 0, CRect(10, 10, 16, 16));
         return true;
       }},
      {"bent quadrilateral at opacity 0",
       [](FloatRenders& f) {
         DTRenderTransformedQuadrilateralIntoPicture(f.sc_.get(), BoundsOf(2, 2, 9, 9), {2, 2}, {9, 2},
                                                     {9, 9}, {2, 9}, kInk, 0, 0, f.full_, f.affine_,
                                                     &f.picture_, CRect(0, 0, 16, 16));
         return true;
       }},
      {"hollow rectangle at opacity 0",
       [](FloatRenders& f) {
         DTRenderHollowRectIntoPicture(f.sc_.get(), BoundsOf(2, 2, 12, 12), f.full_, 2, 2, kInk, 0, 0,
                                       f.affine_, &f.picture_, CRect(0, 0, 16, 16));
         return true;
       }},
  };
  for (Case const& c : cases) {
    // Filled again for each case, so that ink left by a failing one does not make the later ones
    // fail too.
    picture_.Fill(CPixel{kBackground});
    EXPECT_TRUE(c.draw(*this)) << c.what;
    EXPECT_TRUE(Untouched()) << c.what;
  }
}

TEST_F(FloatRenders, TheMaskByteTakesTheCoverageAndTheColourStays) {
  // Covers x 2 to 6.25 and y 2 to 4.5: whole, half, quarter and eighth pixels.
  std::unique_ptr<DTShape> s(Rectangle(2, 2, 6.25f, 4.5f));
  s->fillOpacity = 0.3f;  // not applied to the mask byte
  ASSERT_TRUE(DTRenderShapeIntoPicture(sc_.get(), s.get(), 0, full_, affine_, &picture_, whole_, true));
  struct Case {
    short x, y;
    // The top byte is 255 times the part left uncovered, rounded down. Half covered gives 127.5
    // and so 127, a quarter gives 191.25 and so 191, an eighth gives 223.1 and so 223; untouched
    // pixels keep 255.
    uint32_t top;
  } const cases[] = {{3, 3, 0}, {3, 4, 127}, {6, 3, 191}, {6, 4, 223}, {3, 6, 0xFF}, {9, 3, 0xFF}};
  for (Case c : cases) {
    EXPECT_EQ(At(c.x, c.y) >> 24, c.top) << c.x << "," << c.y;
    EXPECT_EQ(At(c.x, c.y) & 0xFFFFFF, kBackground & 0xFFFFFF) << c.x << "," << c.y;
  }
}

TEST_F(FloatRenders, ShapesConvertTheLayerMethodAndQuadrilateralsDoNot) {
  // A shape drawn with a layer method matches a quadrilateral drawn with the compositor index it
  // converts to.
  struct Case {
    short layer, compositor;
  } const cases[] = {{13, 8}, {2, 1}, {7, 0}, {24, 17}};
  const CRect whole(0, 0, 16, 16);
  for (Case c : cases) {
    // The left and bottom edges fall on half pixels and the opacity is below 1, so the two routes
    // are compared on partly covered pixels as well as whole ones.
    std::unique_ptr<DTShape> s(Rectangle(2.5f, 2, 9, 7.5f));
    s->fillColor = kInk;
    s->fillOpacity = 0.6f;
    picture_.Fill(CPixel{kBackground});
    ASSERT_TRUE(
        DTRenderShapeIntoPicture(sc_.get(), s.get(), c.layer, full_, affine_, &picture_, whole, false));
    std::vector<uint32_t> shapeDrawn;
    for (short y = 0; y < 16; ++y)
      for (short x = 0; x < 16; ++x) shapeDrawn.push_back(At(x, y));
    picture_.Fill(CPixel{kBackground});
    Quad(2.5f, 2, 9, 7.5f, 0.6f, c.compositor, whole);
    // i walks shapeDrawn in the order it was filled, row by row, so both loops must nest the same
    // way. Differences are counted so that a mismatch gives one message and not one for each
    // pixel.
    size_t i = 0, differing = 0;
    for (short y = 0; y < 16; ++y)
      for (short x = 0; x < 16; ++x) differing += At(x, y) != shapeDrawn[i++];
    EXPECT_EQ(differing, 0u) << "layer method " << c.layer;
    // Entry 3 * 16 + 4 is the pixel at x 4, y 3, well inside the rectangle. Without this check two
    // pictures that were both left blank would count as a match.
    EXPECT_NE(shapeDrawn[3 * 16 + 4], kBackground) << "layer method " << c.layer;
  }
}

TEST_F(FloatRenders, QuadrilateralsFillWithinTheirEdgesAndTheClip) {
  affine_.Init(2.0f, 0.0f, 0.0f, 2.0f, 1.0f, 0.0f);  // doubled, one pixel right
  Quad(1, 1, 4, 3, 1, 0, CRect(0, 0, 16, 12));       // pixels 3 to 9 by 2 to 6, the clip cutting x at 12
  for (short y = 0; y < 16; ++y)
    for (short x = 0; x < 16; ++x) {
      // The affine maps x to 2x + 1 and y to 2y, so x 1 to 4 becomes 3 to 9 and y 1 to 3 becomes 2
      // to 6. The right and bottom limits are exclusive.
      const bool inside = x >= 3 && x < 9 && y >= 2 && y < 6;
      EXPECT_EQ(At(x, y), inside ? kInk.v : kBackground) << x << "," << y;
    }
  picture_.Fill(CPixel{kBackground});
  // The clip is given as top, left, bottom, right, so 10 is its right edge. The quadrilateral maps
  // to x 3 to 15 and is cut there: pixel 9 is the last one inked.
  Quad(1, 1, 7, 3, 1, 0, CRect(0, 0, 16, 10));
  EXPECT_EQ(At(9, 3), kInk.v);
  EXPECT_EQ(At(10, 3), kBackground) << "right of the clip";

  // A clip reaching past the picture: the picture alone is drawn.
  picture_.Fill(CPixel{kBackground});
  // Drops the doubling set above, so that the next coordinates are pixels again.
  affine_ = DTAffine2D();
  Quad(-4, -4, 30, 30, 1, 0, CRect(-50, -50, 100, 100));
  EXPECT_EQ(At(0, 0), kInk.v);
  EXPECT_EQ(At(15, 15), kInk.v);
}

TEST_F(FloatRenders, ABentQuadrilateralFollowsItsCurve) {
  Bend bend;
  const DTFullTransform F(bend, Vector2D(0, 0), Vector2D(0, 0));
  // The band y 0 to 4 along x 0 to 14 bends down by 0.02 x^2: at x 12 it lies 2.88 lower.
  DTRenderTransformedQuadrilateralIntoPicture(sc_.get(), BoundsOf(0, 0, 14, 4), {0, 0}, {14, 0}, {14, 4},
                                              {0, 4}, kInk, 1, 0, F, affine_, &picture_, whole_);
  // Pixel (12, 5) lies below the straight band and is inked only because of the bend, which puts
  // the band at about 3.4 to 6.9 across that column. Pixel (12, 0) is the opposite: the straight
  // band would cover it, the bent one has left it.
  struct Case {
    short x, y;
    bool inked;  // wholly covered, or untouched
  } const cases[] = {{1, 2, true},   {6, 3, true},   {12, 5, true},
                     {12, 0, false}, {12, 9, false}, {2, 6, false}};
  for (Case c : cases) EXPECT_EQ(At(c.x, c.y), c.inked ? kInk.v : kBackground) << c.x << "," << c.y;
}

TEST_F(FloatRenders, HollowRectanglesOfAnyWidthDrawTheirBands) {
  struct Case {
    // The rectangle is 12 wide and 10 high. Side bands of 2 and 3 leave a hole from x 4 to 12 and
    // y 5 to 9; side bands of 6 meet at x 8; wider ones overlap, and the last pair covers
    // everything twice.
    float widthX, widthY;
    bool centreInked;
  } const cases[] = {{2, 3, false}, {6, 6, true}, {9, 2, true}, {12, 10, true}};
  for (Case c : cases) {
    picture_.Fill(CPixel{kBackground});
    DTRenderHollowRectIntoPicture(sc_.get(), BoundsOf(2, 2, 14, 12), full_, c.widthX, c.widthY, kInk, 1, 0,
                                  affine_, &picture_, whole_);
    for (short y = 0; y < 16; ++y)
      for (short x = 0; x < 16; ++x) {
        const bool inRect = x >= 2 && x < 14 && y >= 2 && y < 12;
        const bool inBand = x < 2 + c.widthX || x >= 14 - c.widthX || y < 2 + c.widthY || y >= 12 - c.widthY;
        // Pixels inside the rectangle but outside the bands are passed over here. Of those, only
        // the centre is looked at, by the check after the loops.
        if (!inRect || inBand) {
          EXPECT_EQ(At(x, y), inRect ? kInk.v : kBackground) << c.widthX << ": " << x << "," << y;
        }
      }
    EXPECT_EQ(At(8, 7) == kInk.v, c.centreInked) << c.widthX;
  }
}

TEST(AddTransformedLine, HalvesUntilFlatAndStopsOnMappingsThatNeverAre) {
  Identity identity;
  Bend bend;
  NowhereBetween nowhere;
  Tear tear;
  DTAffine2D affine;
  struct Case {
    char const* what;
    DTPlacementTransform const* placement;
    Vector2D a, b;
    // The curve's chord is 2 pixels off at the middle, and each halving divides that by four: 2,
    // 0.5, 0.125. Four equal pieces therefore suffice, and the range leaves room for other ways of
    // splitting. At the tear one half of each split is flat, so the pieces grow by about one a
    // level instead of doubling.
    size_t fewest, most;
  } const cases[] = {
      {"a straight mapping: the chord", &identity, {0, 0}, {10, 5}, 1, 1},
      {"a curve: pieces within a quarter pixel", &bend, {0, 0}, {20, 0}, 3, 64},
      {"no finite image between the ends: no edge", &nowhere, {0, 0}, {1, 0}, 0, 0},
      {"a tear: halved to the limit, no further", &tear, {0, 0}, {1, 0}, 2, 2 * (kMostLineHalvings + 1)},
  };
  for (Case const& c : cases) {
    EdgeRecorder rec;
    const DTFullTransform F(*c.placement, Vector2D(0, 0), Vector2D(0, 0));
    // True is expected even where no edge comes out: a line without a finite image is left out and
    // is not a failure.
    EXPECT_TRUE(AddTransformedLine(&rec, c.a, c.b, F, affine)) << c.what;
    EXPECT_GE(rec.edges.size(), c.fewest) << c.what;
    EXPECT_LE(rec.edges.size(), c.most) << c.what;
    for (EdgeRecorder::Edge const& e : rec.edges) {
      EXPECT_TRUE(std::isfinite(e.x0) && std::isfinite(e.y0) && std::isfinite(e.x1) && std::isfinite(e.y1))
          << c.what;
    }
    // The pieces join up, from the start to the end.
    for (size_t i = 1; i < rec.edges.size(); ++i) {
      // Compared exactly, not within a tolerance: neighbouring pieces have to share the very same
      // point, or the outline would have a gap.
      EXPECT_EQ(rec.edges[i].x0, rec.edges[i - 1].x1) << c.what;
      EXPECT_EQ(rec.edges[i].y0, rec.edges[i - 1].y1) << c.what;
    }
    if (!rec.edges.empty()) {
      Vector2D end;
      // The placement alone gives the expected end, because the affine is left at its default.
      c.placement->TransformPoint(c.b, end, Vector2D(0, 0));
      EXPECT_EQ(rec.edges.back().x1, end.x) << c.what;
      EXPECT_EQ(rec.edges.back().y1, end.y) << c.what;
    }
  }
  // Each piece of the curve lies within a quarter pixel of the parabola at its middle.
  EdgeRecorder rec;
  const DTFullTransform F(bend, Vector2D(0, 0), Vector2D(0, 0));
  AddTransformedLine(&rec, {0, 0}, {20, 0}, F, affine);
  for (EdgeRecorder::Edge const& e : rec.edges) {
    // Bend leaves x alone, so the chord's middle and the curve point are compared at the same x.
    // For a piece from x 0 to 5 the chord's middle is at y 0.25 and the parabola at 0.125, which
    // is 0.125 apart.
    const float mx = (e.x0 + e.x1) / 2;
    EXPECT_LT(std::fabs((e.y0 + e.y1) / 2 - 0.02f * mx * mx), 0.25f) << mx;
  }
}

}  // namespace
