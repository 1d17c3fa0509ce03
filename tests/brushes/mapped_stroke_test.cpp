// The ribbon of a mapped stroke on a white document: segments drawn one call late, the joins at
// their shared points (straight, round on the outside, a miter inside, pulled in at hairpins,
// plain at sharp width changes, a square end at a reversal), the pieces of a round join, where the
// texture starts, the trapezoid profile's fringe and the depth pen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "brushengine/StoreFixture.h"
#include "brushengine/core/PenProcedures.h"
#include "brushes/MappedStroke.h"
#include "raster/BrushState.h"

namespace storetest {
namespace {

constexpr uint32_t kWhite = 0x00FFFFFF, kBlack = 0;

class MappedStroke : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    std::vector<uint32_t> white(kSide, kWhite);
    for (int y = 0; y < kSide; ++y) doc->color_db->pb_put(y, 0, kSide, white.data());
    host.bdef.profile = 6;  // full opacity inside a one-pixel fringe
    host.bdef.brush_source = 0;
    host.Install();
    stroke.reset(CMappedStroke::Create(doc.get(), doc.get(), nullptr, CPixel{kBlack}));
    ASSERT_TRUE(stroke);
  }
  void TearDown() override {
    stroke.reset();
    StoreTest::TearDown();
  }
  // A black segment of opacity 1 and half-width w (both ends).
  CRect line(CPoint2D a, CPoint2D b, float w) {
    CRect r;
    stroke->RenderLine(a, b, w, w, 1, 1, CPixel{kBlack}, CPixel{kBlack}, r);
    return r;
  }
  CRect end() {
    CRect r;
    stroke->RenderLineEnd(r);
    return r;
  }
  uint32_t at(int x, int y) {
    uint32_t p = 0;
    doc->color_db->pb_get(short(y), short(x), 1, &p);
    return p & 0x00FFFFFF;
  }

  std::unique_ptr<CMappedStroke> stroke;
};

void ExpectNear(const CPoint2D& got, const CPoint2D& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

TEST_F(MappedStroke, SegmentsAreDrawnOneCallLateAndTheLastByTheEnd) {
  EXPECT_TRUE(end().Null());  // nothing held: nothing drawn
  EXPECT_TRUE(line({100, 200}, {300, 200}, 10).Null());
  EXPECT_EQ(colour(), std::vector<uint32_t>(size_t(kSide) * kSide, kWhite));
  const CRect r = end();
  ASSERT_FALSE(r.Null());
  EXPECT_EQ(stroke->State().first, 1u);
  // The band with square ends, whole inside its rectangle.
  struct Probe {
    int x, y;
    uint32_t want;
  } const probes[] = {{100, 200, kBlack}, {299, 200, kBlack}, {200, 191, kBlack}, {200, 208, kBlack},
                      {200, 215, kWhite}, {200, 185, kWhite}, {95, 200, kWhite},  {305, 200, kWhite}};
  for (const Probe& p : probes) EXPECT_EQ(at(p.x, p.y), p.want) << p.x << ", " << p.y;
  EXPECT_LE(r.left, 100);
  EXPECT_GE(r.right, 300);
  EXPECT_LE(r.top, 190);
  EXPECT_GE(r.bottom, 210);
}

TEST_F(MappedStroke, EveryPixelOfARibbonIsPaintedOnce) {
  // Half opacity shows a pixel painted twice (darker) or left out (white). The pieces of the
  // ribbon meet on lines through whole-pixel corners: centre lines, and the ends of segments.
  struct Case {
    const char* name;
    std::vector<CPoint2D> points;
  } const cases[] = {
      {"zigzag", {{60, 250}, {140, 130}, {220, 370}, {300, 130}, {380, 370}, {440, 250}}},
      {"hairpin", {{70, 190}, {420, 220}, {80, 280}, {300, 420}}},
  };
  constexpr float w = 14;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> white(kSide, kWhite);
    for (int y = 0; y < kSide; ++y) doc->color_db->pb_put(y, 0, kSide, white.data());
    stroke.reset(CMappedStroke::Create(doc.get(), doc.get(), nullptr, CPixel{kBlack}));
    CRect r;
    for (size_t i = 0; i + 1 < c.points.size(); ++i)
      stroke->RenderLine(c.points[i], c.points[i + 1], w, w, 0.5f, 0.5f, CPixel{kBlack}, CPixel{kBlack}, r);
    stroke->RenderLineEnd(r);
    const uint32_t once = at(int(c.points[0].x) + 3, int(c.points[0].y));
    ASSERT_NE(once, kWhite);
    ASSERT_NE(once, kBlack);
    // The core: within w - 2 of a segment and away from the ends of the polyline.
    auto inCore = [&](float x, float y) {
      const CPoint2D& first = c.points.front();
      const CPoint2D& last = c.points.back();
      if (std::hypot(x - first.x, y - first.y) < w || std::hypot(x - last.x, y - last.y) < w) return false;
      for (size_t i = 0; i + 1 < c.points.size(); ++i) {
        const CPoint2D a = c.points[i], b = c.points[i + 1];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        if (std::hypot(x - a.x - t * dx, y - a.y - t * dy) < w - 2) return true;
      }
      return false;
    };
    const std::vector<uint32_t> all = colour();
    int wrong = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (inCore(float(x), float(y)) && (all[size_t(y) * kSide + size_t(x)] & 0x00FFFFFF) != once) ++wrong;
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(MappedStroke, AStepToTheSamePointDrawsNothingAndKeepsTheState) {
  line({100, 100}, {150, 100}, 8);
  TMappedStrokeState before;
  stroke->SaveState(before);
  EXPECT_TRUE(line({150, 100}, {150, 100}, 20).Null());
  const TMappedStrokeState& now = stroke->State();
  EXPECT_EQ(now.first, before.first);
  ExpectNear(now.p0, before.p0, "p0");
  ExpectNear(now.p1, before.p1, "p1");
  EXPECT_EQ(now.w1, before.w1);
  EXPECT_EQ(now.u1, before.u1);
  EXPECT_EQ(now.length, before.length);
}

TEST_F(MappedStroke, HalfWidthsBelowAHalfAreDrawnAsAHalf) {
  struct Case {
    int profile;
    float w, want;
  } const cases[] = {{3, 0.1f, 0.5f}, {3, 0, 0.5f},  {3, 2, 2},
                     {6, 0.1f, 0.6f}, {6, -3, 0.5f}, {3, std::nanf(""), 0.5f}};
  for (const Case& c : cases) {
    host.bdef.profile = c.profile;
    stroke.reset(CMappedStroke::Create(doc.get(), doc.get(), nullptr, CPixel{kBlack}));
    line({10, 10}, {40, 10}, c.w);
    EXPECT_FLOAT_EQ(stroke->State().w0, c.want) << c.profile << " " << c.w;
    EXPECT_FLOAT_EQ(stroke->State().w1, c.want) << c.profile << " " << c.w;
  }
}

TEST_F(MappedStroke, JoinsAtTheSharedPoint) {
  const float r2 = std::sqrt(0.5f);
  struct Case {
    const char* name;
    CPoint2D a, b, c;
    float w1;  // the new segment's end half-width; all else 10
    bool leftPending, rightPending;
    CPoint2D left, right;  // the plain or miter point on each side (B where that side's join is pending)
  } const cases[] = {
      {"straight on", {100, 100}, {150, 100}, {200, 100}, 10, false, false, {150, 90}, {150, 110}},
      // Turning down the picture: the left side is outside, its join round; the right a miter.
      {"right turn",
       {100, 100},
       {150, 100},
       {150, 150},
       10,
       true,
       false,
       {150 + 10 * r2, 100 - 10 * r2},
       {140, 110}},
      {"left turn",
       {100, 100},
       {150, 100},
       {150, 50},
       10,
       false,
       true,
       {140, 90},
       {150 + 10 * r2, 100 + 10 * r2}},
      // A width change of more than a quarter of the new length at a turn below 1 radian: the outer
      // side takes a plain point on the bisector and no round join.
      {"sharp widening", {100, 100}, {150, 100}, {170, 110}, 20, false, false, {0, 0}, {0, 0}},
      {"same turn, even width", {100, 100}, {150, 100}, {170, 110}, 10, true, false, {0, 0}, {0, 0}},
  };
  host.bdef.profile = 3;  // no extra half pixel on the widths
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stroke.reset(CMappedStroke::Create(doc.get(), doc.get(), nullptr, CPixel{kBlack}));
    line(c.a, c.b, 10);
    CRect r;
    stroke->RenderLine(c.b, c.c, 10, c.w1, 1, 1, CPixel{kBlack}, CPixel{kBlack}, r);
    EXPECT_FALSE(r.Null());  // the first segment is drawn now
    const TMappedStrokeState& s = stroke->State();
    EXPECT_EQ(bool(s.leftPending), c.leftPending);
    EXPECT_EQ(bool(s.rightPending), c.rightPending);
    if (c.left.x == 0) {
      // The outer point lies on the bisector at the half-width.
      const CPoint2D outer = s.leftPending ? s.leftB : s.leftL;
      EXPECT_NEAR(std::hypot(outer.x - c.b.x, outer.y - c.b.y), 10, 1e-3);
      continue;
    }
    ExpectNear(s.leftPending ? s.leftB : s.leftL, c.left, "left");
    ExpectNear(s.rightPending ? s.rightB : s.rightR, c.right, "right");
    EXPECT_EQ(s.theta == 0, !c.leftPending && !c.rightPending);
  }
}

TEST_F(MappedStroke, AHairpinPullsTheInnerMiterInToTheShorterSegment) {
  // A 150-degree turn: the miter factor is 3.86, the miter 38.6 long for a half-width of 10, but
  // the new segment is only 20 long.
  const float turn = 150 * 3.14159265f / 180;
  const CPoint2D b{200, 100}, c{b.x + 20 * std::cos(turn), b.y + 20 * std::sin(turn)};
  line({100, 100}, b, 10);
  line(b, c, 10);
  const TMappedStrokeState& s = stroke->State();
  ASSERT_TRUE(s.leftPending);  // turning down the picture
  EXPECT_NEAR(std::hypot(s.rightR.x - b.x, s.rightR.y - b.y), 20, 1e-3);
}

TEST_F(MappedStroke, AnExactReversalEndsTheRibbonSquareAndStartsAnew) {
  line({100, 100}, {150, 100}, 10);
  const CRect r = line({150, 100}, {120, 100}, 10);
  ASSERT_FALSE(r.Null());  // the held segment, drawn to its square end
  EXPECT_EQ(at(149, 100), kBlack);
  EXPECT_EQ(at(149, 91), kBlack);
  EXPECT_EQ(at(152, 100), kWhite);
  const TMappedStrokeState& s = stroke->State();
  EXPECT_EQ(s.first, 0u);
  EXPECT_EQ(s.theta, 0);
  EXPECT_FALSE(s.leftPending || s.rightPending);
  EXPECT_EQ(s.u0, 0);
  // The new segment's plain edge points, across its own direction (-1, 0), at the trapezoid's
  // half-width of 10.5.
  ExpectNear(s.leftL, {150, 110.5f}, "left");
  ExpectNear(s.rightR, {150, 89.5f}, "right");
  end();
  EXPECT_EQ(at(125, 100), kBlack);
}

TEST_F(MappedStroke, ANearReversalTurnsByAtMostHalfATurn) {
  // Going back a hair off the held direction: the product of the two unit directions can come
  // out a little below -1 in floats, and the turn must stay a number.
  int turns = 0;
  for (int i = 1; i <= 60; ++i) {  // at least one of these lands below -1
    stroke.reset(CMappedStroke::Create(doc.get(), doc.get(), nullptr, CPixel{kBlack}));
    const CPoint2D a{100, 100}, b{100 + 0.37f * i, 100 + 2.97f * i};
    line(a, b, 4);
    const CRect r = line(b, {b.x - 0.37f * i * 0.5f - 0.001f * float(i % 7), b.y - 2.97f * i * 0.5f}, 4);
    const float theta = stroke->State().theta;
    ASSERT_TRUE(theta >= 0 && theta <= 3.1415927f) << i << ": " << theta;
    turns += theta > 3;
    EXPECT_FALSE(r.Null()) << i;
  }
  EXPECT_GT(turns, 0);
}

TEST_F(MappedStroke, ARoundHalfJoinIsCutByTheTolerance) {
  struct Case {
    float angle, radius;
    int pieces;
  } const cases[] = {
      {1.5707964f, 10, 6}, {1.5707964f, 10000, 100}, {1.5707964f, 0.5f, 1},
      {0.01f, 10, 1},      {3.14159f, 40, 22},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CMappedStroke::ArcPieces(c.angle, c.radius, 0.1f), c.pieces) << c.angle << " r " << c.radius;
  CBounds2D bounds;
  bounds.Nullify();
  CRect r;
  stroke->RenderCircularSection({200, 200}, {0, 0}, 10, {210, 200}, {0, 0}, {200, 210}, {0, 0}, 0, true,
                                bounds, r);
  EXPECT_TRUE(r.Null());  // an angle of 0 draws nothing
  stroke->RenderCircularSection({200, 200}, {0, 0}, 10, {210, 200}, {0, 0}, {200, 210}, {0, 0}, 1.5707964f,
                                true, bounds, r);
  // Clockwise on the picture: from (210, 200) down to (200, 210).
  EXPECT_NEAR(bounds.xmin, 200, 1e-3);
  EXPECT_NEAR(bounds.xmax, 210, 1e-3);
  EXPECT_NEAR(bounds.ymin, 200, 1e-3);
  EXPECT_NEAR(bounds.ymax, 210, 1e-3);
}

TEST_F(MappedStroke, OnlyAPatternOpacityStrokeStartsItsTextureAtRandom) {
  struct Case {
    int source;
    bool cloneSource;
    bool random;
  } const cases[] = {{0, true, false}, {3, true, false}, {5, true, true}, {5, false, false}};
  for (const Case& c : cases) {
    host.bdef.brush_source = int16_t(c.source);
    host.clone_source = c.cloneSource ? doc.get() : nullptr;
    for (int round = 0; round < 3; ++round) {
      stroke.reset(CMappedStroke::Create(doc.get(), doc.get(), nullptr, CPixel{kBlack}));
      line({10, 10}, {40, 10}, 5);
      if (c.random) {
        EXPECT_GT(stroke->State().u0, 0) << c.source;
        EXPECT_LT(stroke->State().u0, 1) << c.source;
      } else {
        EXPECT_EQ(stroke->State().u0, 0) << c.source;
      }
    }
  }
  host.clone_source = nullptr;
}

TEST_F(MappedStroke, TheTrapezoidIsOpaqueInsideAOnePixelFringe) {
  struct Case {
    int profile;
    float v;
    enum { kFull, kPart, kNone } want;
  } const cases[] = {
      {6, 0.5f, Case::kFull},  {6, 0.1f, Case::kFull}, {6, 0.9f, Case::kFull}, {6, 0.02f, Case::kPart},
      {6, 0.98f, Case::kPart}, {6, 0, Case::kNone},    {6, 1, Case::kNone},    {3, 0.25f, Case::kPart},
      {2, 0.5f, Case::kFull},  {6, -2, Case::kNone},
  };
  for (const Case& c : cases) {
    host.bdef.profile = c.profile;
    stroke.reset(CMappedStroke::Create(doc.get(), doc.get(), nullptr, CPixel{kBlack}));
    line({100, 100}, {200, 100}, 10);  // half-width 10.5 with the trapezoid's half pixel
    uint32_t pixel = kWhite;
    CMappedStroke::WritePixel(stroke.get(), &pixel, 0.5f, c.v, 150, 100, 0, 0, nullptr);
    pixel &= 0x00FFFFFF;
    if (c.want == Case::kFull) EXPECT_EQ(pixel, kBlack) << c.profile << " v " << c.v;
    else if (c.want == Case::kNone) EXPECT_EQ(pixel, kWhite) << c.profile << " v " << c.v;
    else EXPECT_TRUE(pixel != kBlack && pixel != kWhite) << c.profile << " v " << c.v;
  }
}

TEST_F(MappedStroke, AMaskByteTakesTheColoursLowByteByTheSameProfile) {
  std::unique_ptr<CMappedStroke> white(CMappedStroke::Create(doc.get(), doc.get(), nullptr, CPixel{kWhite}));
  CRect r;
  white->RenderLine({100, 100}, {200, 100}, 10, 10, 1, 1, CPixel{kWhite}, CPixel{kWhite}, r);
  struct Case {
    float v;
    uint8_t want;
  } const cases[] = {{0.5f, 255}, {0.1f, 255}, {0, 0}};
  for (const Case& c : cases) {
    uint8_t value = 0;
    CMappedStroke::WritePixel8(white.get(), &value, 0.5f, c.v, 150, 100, 0, 0, nullptr);
    EXPECT_EQ(value, c.want) << c.v;
  }
  uint8_t fringe = 0;
  CMappedStroke::WritePixel8(white.get(), &fringe, 0.5f, 0.02f, 150, 100, 0, 0, nullptr);
  EXPECT_GT(fringe, 0);
  EXPECT_LT(fringe, 255);
}

TEST_F(MappedStroke, SavedStateFeedsTheSameSegmentTwice) {
  line({100, 100}, {150, 120}, 6);
  line({150, 120}, {200, 100}, 6);
  TMappedStrokeState saved;
  stroke->SaveState(saved);
  const CRect first = line({200, 100}, {260, 140}, 6);
  const TMappedStrokeState once = stroke->State();
  stroke->RestoreState(saved);
  const CRect second = line({200, 100}, {260, 140}, 6);
  const TMappedStrokeState& twice = stroke->State();
  EXPECT_EQ(first.left, second.left);
  EXPECT_EQ(first.top, second.top);
  EXPECT_EQ(first.right, second.right);
  EXPECT_EQ(first.bottom, second.bottom);
  EXPECT_EQ(once.leftPending, twice.leftPending);
  EXPECT_EQ(once.rightPending, twice.rightPending);
  EXPECT_EQ(once.u0, twice.u0);
  EXPECT_EQ(once.u1, twice.u1);
  EXPECT_EQ(once.theta, twice.theta);
}

TEST(MappedStrokeDepthPen, RaisesOrDigsByCoverageAndWeight) {
  struct Case {
    uint16_t mode;
    uint8_t coverage, top;
    bool dig;
    uint32_t depth, want;
  } const cases[] = {
      {1, 255, 0, false, 1000, 1511},   {1, 255, 0, true, 1000, 489},     {2, 255, 128, false, 1000, 1256},
      {3, 255, 128, false, 1000, 1254}, {1, 255, 0, false, 65500, 65535}, {1, 255, 0, true, 100, 0},
      {1, 0, 0, false, 1000, 1000},     {4, 255, 0, false, 1000, 1000},   {2, 255, 0, false, 1000, 1000},
  };
  for (const Case& c : cases) {
    BrushStateRec s{};
    s.depth8 = 256;
    s.z_drawing_mask = c.dig ? 8 : 0;
    uint32_t pixel = 0xABCD0000u | c.depth, weight = uint32_t(c.top) << 24;
    uint8_t coverage = c.coverage;
    VectorBrushMessage m{};
    m.flags = c.mode;
    m.count = 1;
    m.dest = &pixel;
    m.pen = &coverage;
    m.selection = &weight;
    local_vp_pen(&m, &s);
    EXPECT_EQ(pixel & 0xFFFF, c.want) << "mode " << c.mode << " depth " << c.depth;
    EXPECT_EQ(pixel >> 16, 0xABCDu);
  }
}

}  // namespace
}  // namespace storetest
