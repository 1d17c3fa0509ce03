// The digital oil's shared small types: the pen sample's arithmetic, the Catmull-Rom spline, the
// seeded noise, the rendered quadrilaterals' row records and crossings, and the array of the
// sixteen newest with its filter.

#include <gtest/gtest.h>

#include "brushengine/core/ColorMixPoints.h"
#include "brushengine/core/ColorMixRandom.h"
#include "brushengine/core/RenderedQuads.h"

namespace {

using P = CColorMixTabletPoint;

TEST(ColorMixPoints, ArithmeticCoversAllFiveValuesAndSplinesPassTheirPoints) {
  const P a(1, 2, 0.5f, 0.25f, 1), b(3, -2, 0.25f, 0.5f, 2);
  EXPECT_EQ(a + b, P(4, 0, 0.75f, 0.75f, 3));
  EXPECT_EQ(a - b, P(-2, 4, 0.25f, -0.25f, -1));
  EXPECT_EQ(a * 2, P(2, 4, 1, 0.5f, 2));
  EXPECT_EQ(b / 2, P(1.5f, -1, 0.125f, 0.25f, 1));
  P c = a;
  c += b;
  c -= b;
  EXPECT_EQ(c, a);
  P from_plain = gCRPoint(7, 8);
  EXPECT_EQ(from_plain, P(7, 8, 0, 0, 0));
  EXPECT_FLOAT_EQ(gCRPoint(3, 4).Length(), 5.0f);
  const gCRPoint p0(0, 0), p1(1, 1), p2(2, 0), p3(3, 1);
  const gCRPoint s0 = gCRPoint::Spline(p0, p1, p2, p3, 0), s1 = gCRPoint::Spline(p0, p1, p2, p3, 1);
  EXPECT_FLOAT_EQ(s0.x, 1);
  EXPECT_FLOAT_EQ(s0.y, 1);
  EXPECT_FLOAT_EQ(s1.x, 2);
  EXPECT_FLOAT_EQ(s1.y, 0);
  // Halfway on a straight line of evenly spaced points lies midway.
  const gCRPoint m = gCRPoint::Spline({0, 0}, {1, 0}, {2, 0}, {3, 0}, 0.5f);
  EXPECT_FLOAT_EQ(m.x, 1.5f);
}

TEST(ColorMixRandom, NoiseMeetsItsHashesAndStaysInRange) {
  const gCRandom g(0), h(99);
  // At whole positions the noise is the hash itself; between them it stays between the two.
  for (unsigned long i : {0ul, 1ul, 17ul, 60000ul}) {  // 16.16 positions are 32-bit words
    EXPECT_EQ(g.SNoise(i << 16), g.Rand(long(i)));
    const uint32_t lo = std::min(g.Rand(long(i)), g.Rand(long(i) + 1)),
                   hi = std::max(g.Rand(long(i)), g.Rand(long(i) + 1));
    const uint32_t mid = g.SNoise((i << 16) + 0x8000);
    EXPECT_GE(mid, lo);
    EXPECT_LE(mid, hi);
  }
  EXPECT_NE(g.Rand(5), h.Rand(5));  // the seed matters
  EXPECT_EQ(g.SNoise(long(3) << 16, long(-2) << 16), g.Rand(3, -2));
  EXPECT_EQ(gCRandom::Smooth(0), 0u);
  EXPECT_EQ(gCRandom::Smooth(0x8000), 0x8000u);
  EXPECT_EQ(gCRandom::Lerp(100, 300, 0x8000), 200u);
  EXPECT_EQ(gCRandom::SLerp(100, 300, 0x8000), 200u);
}

TEST(RenderedQuad, RowsAreRecordedFromTheSecondOn) {
  CRenderedQuad q;
  q.SetExtents(10, 20, 100, 104);  // rows 100..103
  q.SetLineInfo(0, 100, 10, 20);   // never recorded
  q.SetLineInfo(1, 101, 12, 18);
  q.SetLineInfo(3, 103, 10, 11);
  q.SetLineInfo(4, 104, 10, 20);  // past the count
  struct Case {
    long x, y;
    bool want;
  };
  const Case cases[] = {{15, 100, false}, {12, 101, true},  {18, 101, true}, {19, 101, false},
                        {11, 101, false}, {15, 102, false}, {10, 103, true}, {12, 103, false},
                        {15, 104, false}, {15, 99, false}};
  for (const Case& c : cases) EXPECT_EQ(q.IsRendered(c.x, c.y), c.want) << c.x << "," << c.y;
  q.SetPoints(P(0, 0, 0, 0, 0), P(1, 1, 0, 0, 0), P(1, 0, 0, 0, 0));
  q.Reset();
  EXPECT_FALSE(q.IsRendered(12, 101));
  EXPECT_EQ(q.Direction(), P(1, 0, 0, 0, 0));  // kept
}

TEST(RenderedQuad, CrossingsOfTheFrontEdge) {
  CRenderedQuad q;
  q.SetPoints(P(0, 0, 0, 0, 0), P(10, 0, 0, 0, 0), P(0, 1, 0, 0, 0));
  struct Case {
    P s, e;
    bool crosses;
    float x;
  };
  const Case cases[] = {
      {P(5, -5, 0, 0, 0), P(5, 5, 0, 0, 0), true, 5},    {P(2, 5, 0, 0, 0), P(8, -5, 0, 0, 0), true, 5},
      {P(11, -5, 0, 0, 0), P(11, 5, 0, 0, 0), false, 0},  // beside the edge
      {P(3, 0, 0, 0, 0), P(12, 0, 0, 0, 0), false, 0},    // collinear, overlapping
      {P(0, 1, 0, 0, 0), P(10, 1, 0, 0, 0), false, 0},    // parallel
  };
  for (const Case& c : cases) {
    P at;
    EXPECT_EQ(q.SelfIntersect(c.s, c.e, at), c.crosses) << c.s.x << "," << c.s.y;
    if (c.crosses) {
      EXPECT_FLOAT_EQ(at.x, c.x);
      EXPECT_FLOAT_EQ(at.y, 0);
    } else {
      EXPECT_EQ(at.x, -1e7f);
    }
  }
}

CRenderedQuad Facing(float dx, float dy, long tag) {
  CRenderedQuad q;
  q.SetExtents(tag, tag + 1, 0, 1);
  q.SetPoints(P(), P(), P(dx, dy, 0, 0, 0));
  return q;
}

TEST(QuadArray, KeepsTheSixteenNewestAndDropsWhatRunsBack) {
  CQuadArray a;
  for (long i = 0; i < 17; ++i) a.Push(Facing(1, 0, i));
  EXPECT_EQ(a.Count(), 16);
  EXPECT_EQ(a.At(0)->Left(), 16);  // newest first
  EXPECT_EQ(a.At(15)->Left(), 1);  // the oldest (0) left
  // Sixteen with a U-turn at the seventh: the six newest stay.
  CQuadArray u;
  for (long i = 0; i < 10; ++i) u.Push(Facing(-1, 0, i));
  for (long i = 10; i < 16; ++i) u.Push(Facing(1, 0, i));
  u.FilterQuads();
  EXPECT_EQ(u.Count(), 6);
  // A turn within the four newest is kept.
  CQuadArray v;
  for (long i = 0; i < 12; ++i) v.Push(Facing(1, 0, i));
  for (long i = 12; i < 15; ++i) v.Push(Facing(-1, 0, i));
  v.FilterQuads();
  EXPECT_EQ(v.Count(), 3 + 1);  // the first facing the other way after the fourth goes, with the rest
  v.Reset();
  EXPECT_EQ(v.Count(), 0);
  v.FilterQuads();  // nothing when empty
}

}  // namespace
