// The grid record's arithmetic: snapping to the shown grid, grid paper rows and how they are laid
// behind the picture, and records whose spacings cannot be drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "docwindow/grids/GridPaper.h"
#include "docwindow/grids/GridPaperRows.h"
#include "picture/records/GridDefinition.h"

namespace {

constexpr int32_t px(double v) { return int32_t(std::lround(v * 65536)); }
constexpr uint32_t kLine = 0x00112233u, kPaper = 0x00FFFFFFu;

grid_def Grid(int16_t kind, float spacing, float thickness, float offset = 0) {
  grid_def d;
  d.kind = kind;
  d.spacingX = d.spacingY = spacing;
  d.thickness = thickness;
  d.offsetX = d.offsetY = offset;
  d.lineColor = kLine;
  d.paperColor = kPaper;
  return d;
}

// A row of a rendered block as a string: '#' line, '.' paper, '?' anything else.
std::string Row(std::vector<uint32_t> const& block, int width, int row) {
  std::string s;
  for (int i = 0; i < width; ++i) {
    uint32_t const p = block[size_t(row * width + i)];
    s += p == kLine ? '#' : p == kPaper ? '.' : '?';
  }
  return s;
}

class GridRecord : public ::testing::Test {
 protected:
  ScopedRestore<grid_def> shown{global_grid_definition};
  ScopedRestore<bool> tracing{grid_tracing};
  ScopedRestore<bool> snapping{grid_snapping};
};

TEST_F(GridRecord, SnappingGoesToTheNearestLineOfTheAxesTheKindDraws) {
  struct Case {
    int16_t kind;
    double x, y;
    double to_x, to_y;
  } const cases[] = {
      {kGridLines, 13, 17, 12, 12},      {kGridLines, 6, 18, 0, 12},  // half-way goes toward zero
      {kGridLines, -6, -18, 0, -12},     {kGridLines, 6.01, 30, 12, 24}, {kGridVertical, 13, 17, 12, 17},
      {kGridHorizontal, 13, 17, 13, 12}, {kGridDots, 23, 25, 24, 24},    {0, 13, 17, 13, 17},
  };
  grid_tracing = grid_snapping = true;
  for (Case const& c : cases) {
    global_grid_definition = Grid(c.kind, 12, 1);
    int32_t p[2] = {px(c.x), px(c.y)};
    snap_point_to_grid(p);
    // The line's place is converted as truncate(v * 65536 + 0.5).
    EXPECT_EQ(p[0], int32_t(c.to_x * 65536 + 0.5)) << c.kind << " " << c.x;
    EXPECT_EQ(p[1], int32_t(c.to_y * 65536 + 0.5)) << c.kind << " " << c.y;
  }
}

TEST_F(GridRecord, AHiddenGridOrOneWithoutSnappingOrWithoutUsableSpacingLeavesPointsAlone) {
  struct Case {
    bool tracing, snapping;
    float spacing;
  } const cases[] = {
      {false, true, 12}, {true, false, 12}, {true, true, 0}, {true, true, 0.5f}, {true, true, NAN}};
  for (Case const& c : cases) {
    grid_tracing = c.tracing;
    grid_snapping = c.snapping;
    global_grid_definition = Grid(kGridLines, c.spacing, 1);
    int32_t p[2] = {px(13.3), px(17.7)};
    snap_point_to_grid(p);
    EXPECT_EQ(p[0], px(13.3));
    EXPECT_EQ(p[1], px(17.7));
  }
}

TEST(GridPaperRows, LinesAreCentredOnTheirPositionsInWholePixelsOfAtLeastOne) {
  struct Case {
    int16_t kind;
    float thickness;
    float offset;
    char const* row0;  // the first row of a 14 x 2 block from (0, 0)
  } const cases[] = {
      // A line at p covers [p - T/2, p + T/2) from its floor: one pixel wide at 0 lies left of it.
      {kGridVertical, 1, 0, "....#....#...."},
      {kGridVertical, 0.4f, 0, "....#....#...."},
      {kGridVertical, 1.5f, 0, "#...##...##..."},  // 1.5 rounds to 2, from position - 0.75
      {kGridVertical, 3, 0, "#..###..###..#"},
      {kGridVertical, 1, 2, ".#....#....#.."},
      {kGridHorizontal, 1.5f, 0, "##############"},  // row 0 lies in the line at 0
      {kGridLines, 1.5f, 0, "##############"},
      {kGridDots, 1.5f, 0, "#...##...##..."},
      {0, 1.5f, 0, ".............."},
      {5, 1.5f, 0, ".............."},
  };
  for (Case const& c : cases) {
    grid_def const d = Grid(c.kind, 5, c.thickness, c.offset);
    std::vector<uint32_t> block(28, 0);
    render_grid_def(d, block.data(), Rect{0, 0, 2, 14});
    EXPECT_EQ(Row(block, 14, 0), c.row0) << c.kind << " " << c.thickness;
  }
}

TEST(GridPaperRows, BandsAreClippedToTheRectangleWhereverItStarts) {
  grid_def d = Grid(kGridVertical, 10, 4);
  // Lines at 0, 10, 20 cover [-2, 2), [8, 12), [18, 22); the rectangle starts at column 9.
  std::vector<uint32_t> block(12, 0);
  render_grid_def(d, block.data(), Rect{3, 9, 4, 21});
  EXPECT_EQ(Row(block, 12, 0), "###......###");
  // Dots: a T x T square at each crossing and nothing between.
  d = Grid(kGridDots, 4, 2);
  std::vector<uint32_t> dots(8 * 4, 0);
  render_grid_def(d, dots.data(), Rect{0, 0, 4, 8});
  EXPECT_EQ(Row(dots, 8, 0), "#..##..#");
  EXPECT_EQ(Row(dots, 8, 1), "........");
  EXPECT_EQ(Row(dots, 8, 3), "#..##..#");
}

TEST(GridPaperRows, RowsOneAtATimeAreTheRowsOfTheWholeBlock) {
  // The effect asks row by row, and rows between horizontal lines are kept from the last one.
  struct Case {
    int16_t kind;
    float spacing, thickness, offset;
    short left;
  } const cases[] = {{kGridLines, 12, 2, 0, 0},      {kGridLines, 7.5f, 3, 2.25f, 5},
                     {kGridVertical, 5, 1.5f, 1, 3}, {kGridLines, 1, 1, 0, 0},
                     {kGridDots, 6, 2, 0, 1},        {kGridHorizontal, 4, 1, 0, 0}};
  for (Case const& c : cases) {
    grid_def const d = Grid(c.kind, c.spacing, c.thickness, c.offset);
    Rect const block{0, c.left, 40, short(c.left + 33)};
    std::vector<uint32_t> whole(40 * 33), rows(40 * 33);
    render_grid_def_rows(d, whole.data(), block);
    for (short y = 0; y < 40; ++y)
      render_grid_def(d, rows.data() + y * 33, Rect{y, c.left, short(y + 1), short(c.left + 33)});
    EXPECT_EQ(rows, whole) << c.kind << " " << c.spacing << " " << c.offset;
  }
}

TEST(GridPaperRows, TransparentPaperWritesOnlyTheLinesAndUnusableSpacingsOnlyThePaper) {
  grid_def d = Grid(kGridVertical, 5, 1.5f);
  d.transparent = 1;
  std::vector<uint32_t> block(10, 0x00ABCDEFu);
  render_grid_def(d, block.data(), Rect{0, 0, 1, 10});
  EXPECT_EQ(block[0], kLine);
  EXPECT_EQ(block[1], 0x00ABCDEFu);
  // A spacing below a pixel (a damaged token, a script) ends at once with plain paper.
  for (float spacing : {0.0f, 0.25f, -3.0f, INFINITY}) {
    d = Grid(kGridLines, spacing, 1);
    std::vector<uint32_t> paper(10, 0);
    render_grid_def(d, paper.data(), Rect{0, 0, 1, 10});
    EXPECT_EQ(Row(paper, 10, 0), "..........") << spacing;
  }
}

TEST(GridPaperRows, TheGridLiesBehindWhatIsPaintedUnlessASelectionTakesItWhole) {
  uint32_t const grid = 0x00204060u;
  struct Case {
    uint32_t pixel;
    bool selection;
    uint32_t expected;
  } const cases[] = {
      {0x00A0A0A0u, false, 0x00204060u},  // uncovered: the grid's colour
      {0xFFA0A0A0u, false, 0xFFA0A0A0u},  // fully covered: unchanged
      {0xFFA0A0A0u, true, 0xFF204060u},   // through a selection: the colour, the top byte kept
  };
  for (Case const& c : cases) {
    uint32_t row = c.pixel;
    combine_grid_row(&row, &grid, 1, c.selection);
    EXPECT_EQ(row, c.expected) << std::hex << c.pixel;
  }
  // Half covered: between the two, the top byte kept.
  uint32_t row = 0x80A0A0A0u;
  combine_grid_row(&row, &grid, 1, false);
  EXPECT_EQ(row >> 24, 0x80u);
  EXPECT_GT((row >> 16) & 255, 0x20u);
  EXPECT_LT((row >> 16) & 255, 0xA0u);
}

}  // namespace
