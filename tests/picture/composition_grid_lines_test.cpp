// The composition guides' lines: the golden rectangle, its box and subdivision with the worked
// values of its construction, the axis, the layout grid's divisions, damaged settings, and the
// overlay that blends the lines into a redraw's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <tuple>
#include <vector>

#include "picture/display/CompositionOverlay.h"
#include "picture/model/Canvas.h"
#include "picture/records/CanvasTransforms.h"
#include "picture/records/CompositionGridLines.h"

namespace {

struct Segment {
  double x0, y0, x1, y1;
  uint32_t color;
  int32_t alpha;
};

std::vector<Segment> Lines(GoldenGridParam const& g, short w, short h) {
  std::vector<Segment> out;
  draw_golden_grid(g, Rect{0, 0, h, w}, &out,
                   [](void* c, int32_t* a, int32_t* b, uint32_t color, int32_t alpha) {
                     static_cast<std::vector<Segment>*>(c)->push_back(
                         {a[0] / 65536.0, a[1] / 65536.0, b[0] / 65536.0, b[1] / 65536.0, color, alpha});
                   });
  return out;
}

std::vector<Segment> Lines(LayoutGridParam const& l, short w, short h) {
  std::vector<Segment> out;
  draw_layout_grid(l, Rect{0, 0, h, w}, &out,
                   [](void* c, int32_t* a, int32_t* b, uint32_t color, int32_t alpha) {
                     static_cast<std::vector<Segment>*>(c)->push_back(
                         {a[0] / 65536.0, a[1] / 65536.0, b[0] / 65536.0, b[1] / 65536.0, color, alpha});
                   });
  return out;
}

GoldenGridParam On(int orientation = 0) {
  GoldenGridParam g;
  g.enabled = 1;
  g.orientation = int8_t(orientation);
  return g;
}

std::vector<Segment> OfColour(std::vector<Segment> const& all, uint32_t color) {
  std::vector<Segment> out;
  std::copy_if(all.begin(), all.end(), std::back_inserter(out),
               [&](Segment const& s) { return s.color == color; });
  return out;
}

void ExpectSegment(Segment const& s, double x0, double y0, double x1, double y1) {
  EXPECT_NEAR(s.x0, x0, 1e-4);
  EXPECT_NEAR(s.y0, y0, 1e-4);
  EXPECT_NEAR(s.x1, x1, 1e-4);
  EXPECT_NEAR(s.y1, y1, 1e-4);
}

TEST(GoldenGridLines, TheBoxIsTheLargestGoldenRectangleCentred) {
  struct Case {
    short w, h;
    double x0, y0, x1, y1;
  } const cases[] = {
      {1000, 618, 0, 0, 1000, 618},     // fits the ratio within the truncation
      {1000, 1000, 0, 191, 1000, 809},  // a square: full width, centred vertically
      {2000, 618, 500, 0, 1500, 618},   // wide: full height, centred horizontally
  };
  for (Case const& c : cases) {
    std::vector<Segment> const edges = OfColour(Lines(On(0), c.w, c.h), 0x000176BC);
    ASSERT_GE(edges.size(), 4u);
    ExpectSegment(edges[0], c.x0, c.y0, c.x1, c.y0);
    ExpectSegment(edges[1], c.x0, c.y1, c.x1, c.y1);
    ExpectSegment(edges[2], c.x0, c.y1, c.x0, c.y0);
    ExpectSegment(edges[3], c.x1, c.y0, c.x1, c.y1);
    EXPECT_EQ(edges[0].alpha, 75 * 65536 / 100);
  }
}

TEST(GoldenGridLines, LevelsCountTheSquaresAndTheSubdivisionStopsBelowSixPixelsWide) {
  GoldenGridParam none = On(0);
  none.levels = 0;
  std::vector<Segment> const bare = Lines(none, 1000, 618);
  EXPECT_EQ(bare.size(), 4u + 3u) << "the box's edges and the axis alone";
  EXPECT_EQ(OfColour(bare, none.axisColor).size(), 3u);
  // Every square an arc of 157 segments and a cut; 1000 × 618 is cut to widths 382, 146, 56, 22, 9
  // and 4, which ends it after 11 of the 15 levels.
  std::vector<Segment> const full = Lines(On(0), 1000, 618);
  EXPECT_EQ(full.size(), 4u + 11u * (157u + 1u) + 3u);
  // A 16 × 10 box: widths 16, 6, 6, then 2 (the height still 4): three squares of fifteen.
  std::vector<Segment> const small = Lines(On(0), 16, 10);
  EXPECT_EQ(OfColour(small, 0x0002993C).size(), 3u * 157u);
}

TEST(GoldenGridLines, OrientationsTwoAndSixMirrorEachOther) {
  auto cuts = [](int orientation) {
    std::vector<Segment> const grid = OfColour(Lines(On(orientation), 1000, 618), 0x000176BC);
    return std::vector<Segment>(grid.begin() + 4, grid.end());
  };
  std::vector<Segment> const two = cuts(2), six = cuts(6);
  ASSERT_EQ(two.size(), six.size());
  // The first square is cut off on the left for 2 and on the right for 6, then both turn upward.
  ExpectSegment(two[0], 618, 0, 618, 618);
  ExpectSegment(six[0], 382, 0, 382, 618);
  ExpectSegment(two[1], 618, 382, 1000, 382);
  ExpectSegment(six[1], 0, 382, 382, 382);
  for (std::size_t i = 0; i < two.size(); ++i) {
    EXPECT_NEAR(std::min(two[i].x0, two[i].x1), 1000 - std::max(six[i].x0, six[i].x1), 1e-4) << i;
    EXPECT_NEAR(std::max(two[i].x0, two[i].x1), 1000 - std::min(six[i].x0, six[i].x1), 1e-4) << i;
    EXPECT_NEAR(two[i].y0, six[i].y0, 1e-4) << i;
  }
  // The first arcs lie in opposite squares: their middles at (181, 181) and (819, 181).
  std::vector<Segment> const arc2 = OfColour(Lines(On(2), 1000, 618), 0x0002993C);
  std::vector<Segment> const arc6 = OfColour(Lines(On(6), 1000, 618), 0x0002993C);
  EXPECT_NEAR(arc2[78].x0, 618 - 618 * std::cos(std::numbers::pi / 4), 5);
  EXPECT_NEAR(arc6[78].x0, 382 + 618 * std::cos(std::numbers::pi / 4), 5);
  EXPECT_NEAR(arc2[78].y0, arc6[78].y0, 8);
}

TEST(GoldenGridLines, TheAxisJoinsTheCornersByOrientation) {
  std::vector<Segment> const zero = OfColour(Lines(On(0), 1000, 618), 0x00E11E2E);
  ASSERT_EQ(zero.size(), 3u);
  ExpectSegment(zero[0], 0, 0, 1000, 618);
  ExpectSegment(zero[1], 1000 - 618 + 1, 0, 0, 618);
  ExpectSegment(zero[2], 1000, 0, 618 - 1, 618);
  std::vector<Segment> const five = OfColour(Lines(On(5), 618, 1000), 0x00E11E2E);
  ASSERT_EQ(five.size(), 3u);
  ExpectSegment(five[0], 618, 1000, 0, 0);
  ExpectSegment(five[1], 0, 1000 - 618 + 1, 618, 0);
}

TEST(GoldenGridLines, ATurnedOrMovedGridAndDamagedSettings) {
  GoldenGridParam moved = On(0);
  moved.offsetX = 0.05;  // 50 pixels of 1000
  moved.angle = std::numbers::pi;
  std::vector<Segment> const m = Lines(moved, 1000, 618);
  // Turned half a turn about the box's centre (550, 309): the top edge runs along the bottom.
  ExpectSegment(m[0], 1050, 618, 50, 618);

  GoldenGridParam off = On(0);
  off.enabled = 0;
  EXPECT_TRUE(Lines(off, 1000, 618).empty());

  // Settings no view could draw (a damaged file or preset) give finite, bounded lines.
  double const nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (auto [size, offset, angle, orientation] :
       {std::tuple{nan, 0.0, 0.0, 9}, std::tuple{1e300, inf, inf, -3}, std::tuple{-1e9, -1e300, nan, 127}}) {
    GoldenGridParam g = On(orientation);
    g.size = size, g.offsetX = offset, g.offsetY = offset, g.angle = angle;
    std::vector<Segment> const lines = Lines(g, 800, 600);
    EXPECT_LE(lines.size(), 4u + 15u * 158u + 3u);
    for (Segment const& s : lines) EXPECT_TRUE(std::isfinite(s.x0 + s.y0 + s.x1 + s.y1));
  }
}

TEST(LayoutGridLines, DivisionsCutTheRectangleIntoEqualColumnsAndRows) {
  LayoutGridParam l;
  l.enabled = 1;
  l.verticalDivisions = 3;
  l.horizontalDivisions = 2;
  std::vector<Segment> const lines = Lines(l, 900, 600);
  std::vector<Segment> const columns = OfColour(lines, l.verticalColor),
                             rows = OfColour(lines, l.horizontalColor);
  ASSERT_EQ(columns.size(), 4u);
  ASSERT_EQ(rows.size(), 3u);
  for (int i = 0; i < 4; ++i) ExpectSegment(columns[std::size_t(i)], 300.0 * i, 0, 300.0 * i, 600);
  for (int i = 0; i < 3; ++i) ExpectSegment(rows[std::size_t(i)], 0, 300.0 * i, 900, 300.0 * i);
  EXPECT_EQ(lines[0].alpha, 65536);

  // Half the size, moved right by a tenth, a quarter turn: the columns lie across.
  LayoutGridParam t = l;
  t.horizontalSize = 50, t.verticalSize = 50, t.offsetX = 0.1, t.angle = std::numbers::pi / 2;
  std::vector<Segment> const turned = OfColour(Lines(t, 900, 600), t.verticalColor);
  ASSERT_EQ(turned.size(), 4u);
  // Centre (540, 300); the left edge x 315 from y 150 to 450 turns to y 525, x 690 → 390.
  ExpectSegment(turned[0], 390, 525, 690, 525);

  LayoutGridParam counts = l;
  counts.verticalDivisions = 0, counts.horizontalDivisions = 65535, counts.horizontalColorShown = 0;
  std::vector<Segment> const c = Lines(counts, 900, 600);
  EXPECT_EQ(c.size(), 2u) << "no divisions is the border alone; hidden rows draw nothing";
  counts.horizontalColorShown = 1;
  EXPECT_EQ(OfColour(Lines(counts, 900, 600), l.horizontalColor).size(),
            std::size_t(kMostLayoutDivisions + 1));
  counts.enabled = 0;
  EXPECT_TRUE(Lines(counts, 900, 600).empty());
}

CanvasTransforms Identity() {
  CanvasTransforms t;
  int32_t const centre[2] = {0, 0}, matrix[4] = {0x10000, 0, 0, 0x10000};
  t.Init(centre, centre, 0x10000, matrix);
  return t;
}

TEST(CompositionOverlay, BlendsTheLinesAtTheirOpacityInsideTheArea) {
  canvas doc;
  doc.width = 8;
  doc.height = 6;
  doc.layout_grid.enabled = 1;
  doc.layout_grid.verticalDivisions = 2;
  doc.layout_grid.horizontalColorShown = 0;
  doc.layout_grid.verticalColor = 0x00FF0000;
  doc.layout_grid.opacity = 50;
  CompositionOverlay const overlay(doc, Identity());
  ASSERT_EQ(overlay.size(), 3u);
  // Rows 1 to 4 of columns 0 to 9 (the picture and one column beyond), grey under the lines.
  Rect const area{1, 0, 5, 10};
  std::vector<uint32_t> pixels(4 * 10, 0xFF202020u);
  overlay.Draw(pixels.data(), 10, area);
  // Red at half over 0x20 grey: 0x90 red, 0x10 green and blue.
  uint32_t const half = 0xFF901010u;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 10; ++x) {
      bool const line = x == 0 || x == 4 || x == 8;
      EXPECT_EQ(pixels[std::size_t(y * 10 + x)], line ? half : 0xFF202020u) << x << "," << y;
    }
  // Nothing of a guide that is off.
  doc.layout_grid.enabled = 0;
  EXPECT_TRUE(CompositionOverlay(doc, Identity()).empty());
}

}  // namespace
