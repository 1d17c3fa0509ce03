// The shown grid's segments: the rectangular kinds, where their first lines start, and the
// perspective grid's positions, cell size and depth steps, also on pictures too small for it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ScopedRestore.h"
#include "docwindow/grids/GridLines.h"
#include "docwindow/grids/PerspectiveGridLines.h"
#include "picture/records/GridDefinition.h"

namespace {

struct Segment {
  double x1, y1, x2, y2;
  uint32_t colour;
};

void Collect(void* context, int32_t const* a, int32_t const* b, uint32_t colour, int32_t width) {
  EXPECT_EQ(width, 0x10000);
  static_cast<std::vector<Segment>*>(context)->push_back(
      {a[0] / 65536.0, a[1] / 65536.0, b[0] / 65536.0, b[1] / 65536.0, colour});
}

std::vector<Segment> RectGrid(int16_t kind, float spacing, float offset, Rect area) {
  grid_def d;
  d.kind = kind;
  d.spacingX = d.spacingY = spacing;
  d.offsetX = d.offsetY = offset;
  std::vector<Segment> out;
  enumerate_rect_grid_lines(d, area, &out, Collect);
  return out;
}

TEST(RectGridLines, KindOneGivesTheRowsThenTheColumnsFromTheLineAtOrBeforeTheArea) {
  std::vector<Segment> const s = RectGrid(kGridLines, 12, 0, Rect{0, 0, 30, 30});
  ASSERT_EQ(s.size(), 6u);
  double const expected[] = {0, 12, 24};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s[i].y1, expected[i]);
    EXPECT_EQ(s[i].y2, expected[i]);
    EXPECT_EQ(s[i].x1, 0);
    EXPECT_EQ(s[i].x2, 30);
    EXPECT_EQ(s[3 + i].x1, expected[i]);
    EXPECT_EQ(s[3 + i].y2, 30);
  }
  // From left 13 with offset 5: 5 (left of the area, the drawer clips it), 17, 29.
  std::vector<Segment> const v = RectGrid(kGridVertical, 12, 5, Rect{0, 13, 10, 40});
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].x1, 5);
  EXPECT_EQ(v[1].x1, 17);
  EXPECT_EQ(v[2].x1, 29);
}

TEST(RectGridLines, DotsAreEqualEndsAndOtherKindsOrUnusableSpacingsGiveNothing) {
  std::vector<Segment> const dots = RectGrid(kGridDots, 10, 0, Rect{0, 0, 20, 20});
  ASSERT_EQ(dots.size(), 4u);
  for (Segment const& d : dots) {
    EXPECT_EQ(d.x1, d.x2);
    EXPECT_EQ(d.y1, d.y2);
  }
  EXPECT_EQ(RectGrid(kGridHorizontal, 10, 0, Rect{0, 0, 20, 20}).size(), 2u);
  for (int16_t kind : {int16_t(0), int16_t(5), int16_t(-1)})
    EXPECT_TRUE(RectGrid(kind, 12, 0, Rect{0, 0, 30, 30}).empty());
  // A spacing of 0 from a damaged record would never end the loop.
  for (float spacing : {0.0f, 0.5f, NAN})
    EXPECT_TRUE(RectGrid(kGridLines, spacing, 0, Rect{0, 0, 30, 30}).empty());
}

TEST(RectGridLines, NothingWhileTheGridIsHidden) {
  ScopedRestore<bool> tracing{grid_tracing};
  ScopedRestore<grid_def> shown{global_grid_definition};
  global_grid_definition = grid_def{};
  std::vector<Segment> out;
  grid_tracing = false;
  enumerate_grid_lines(Rect{0, 0, 30, 30}, Rect{0, 0, 30, 30}, 30, 30, &out, Collect);
  EXPECT_TRUE(out.empty());
  grid_tracing = true;
  enumerate_grid_lines(Rect{0, 0, 30, 30}, Rect{0, 0, 30, 30}, 30, 30, &out, Collect);
  EXPECT_EQ(out.size(), 6u);
}

class PerspectiveGrid : public ::testing::Test {
 protected:
  grid_def d;
  std::vector<Segment> out;
  void Run(int32_t h, int32_t w) {
    out.clear();
    enumerate_perspective_grid_lines(d, h, w, Rect{0, 0, short(h), short(w)}, &out, Collect);
  }
};

TEST_F(PerspectiveGrid, APictureWithTheResetFlagTakesItsPositionsFromItsSize) {
  d.resetToDocument = 1;
  d.perspectiveSpacing = 0;
  d.toolActive = 1;  // the horizon and its mark are drawn while the tool is current
  Run(600, 800);
  EXPECT_EQ(d.vanishingY, 150);
  EXPECT_EQ(d.vanishingX, 200);
  EXPECT_EQ(d.cornerY, 450);
  EXPECT_EQ(d.cornerX, 600);
  EXPECT_EQ(d.resetToDocument, 0);
  EXPECT_EQ(d.perspectiveSpacing, 10);  // drawn as 10 and kept
  ASSERT_FALSE(out.empty());
  // The horizon first, across the visible width, then the vanishing point's mark.
  EXPECT_EQ(out[0].y1, 150);
  EXPECT_EQ(out[0].x2, 800);
  EXPECT_EQ(out[1].x1, 200);
  EXPECT_EQ(out[1].y2, 150 - 10);  // the ground is nearer the bottom than the horizon: the mark points up
}

TEST_F(PerspectiveGrid, TheDepthStepsFollowTheCellsInThePictureHeight) {
  struct Case {
    int32_t height;
    size_t steps;
  } const cases[] = {{100, 35}, {110, 28}};  // H / c = 10: 35 steps; 11: 27.5, so 28
  for (Case const& c : cases) {
    d = grid_def{};
    d.resetToDocument = 1;
    d.perspectiveSpacing = 10;
    d.toolActive = d.verticalLines = 0;
    d.horizontalLines = 1;
    Run(c.height, 10);  // one column pair: n = 1, k from -3 to 2
    // Each column gives its steps and the two (first column) or one closing segments.
    size_t const columns = 6;
    EXPECT_EQ(out.size(), columns * c.steps + columns + 1) << c.height;
  }
}

TEST_F(PerspectiveGrid, APictureUnderTwoPixelsWideSkipsTheStepWithoutDepth) {
  d.resetToDocument = 1;
  d.perspectiveSpacing = 1;
  Run(4, 1);  // half = 0: den is 0 at j = 0
  for (Segment const& s : out) {
    EXPECT_TRUE(std::isfinite(s.x1) && std::isfinite(s.y1) && std::isfinite(s.x2) && std::isfinite(s.y2));
  }
}

}  // namespace
