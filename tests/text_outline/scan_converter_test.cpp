// The scan converter's coverage: exact pixel areas for closed outlines run either way round,
// both fill rules, clipping, rejected edges and the reuse of one converter between renderings.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "CoverageGrid.h"

namespace {

// Clockwise on the raster (y down): filled to the right of travel.
std::vector<PointD> Box(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}
std::vector<PointD> Reversed(std::vector<PointD> p) { return {p.rbegin(), p.rend()}; }

struct ConverterTest : ::testing::Test {
  std::unique_ptr<CScanConverter> sc{CScanConverter::Create()};
  CoverageGrid grid;
};

TEST_F(ConverterTest, RectangleOnQuarterPixelsCoversItsExactShares) {
  ASSERT_TRUE(RenderPolygon(*sc, grid, Box(1.25, 1.5, 3.75, 2.5), true, 6, 5));
  for (long row : {1L, 2L}) {
    EXPECT_EQ(grid.At(1, row), 24576) << row;
    EXPECT_EQ(grid.At(2, row), 32768) << row;
    EXPECT_EQ(grid.At(3, row), 24576) << row;
    EXPECT_EQ(grid.At(0, row), 0);
    EXPECT_EQ(grid.At(4, row), 0);
  }
  EXPECT_EQ(grid.rowsReported, (std::vector<long>{1, 2}));
}

TEST_F(ConverterTest, BottomOnRowBoundaryAddsNothingBelow) {
  for (bool nonZero : {true, false}) {
    ASSERT_TRUE(RenderPolygon(*sc, grid, Box(1, 0.5, 3, 2), nonZero, 5, 4));
    EXPECT_EQ(grid.At(1, 0), 32768);
    EXPECT_EQ(grid.At(2, 1), 65536);
    for (long x = 0; x < 5; ++x) EXPECT_EQ(grid.At(x, 2), 0) << x;
  }
}

// Shapes inside one pixel or one row: no span at all, the area comes from the pieces alone.
TEST_F(ConverterTest, SmallShapesMatchTheirExactAreas) {
  const std::vector<std::vector<PointD>> shapes = {
      {{1.25, 1.25}, {1.75, 1.5}, {1.5, 1.75}},          // inside one pixel
      {{0.5, 2.125}, {3.75, 2.5}, {2.25, 2.875}},        // inside one row, over four columns
      {{0.25, 0.25}, {4.75, 0.75}, {4.5, 3.5}, {1, 3}},  // a quadrilateral over rows and columns
  };
  for (auto const& shape : shapes) {
    ASSERT_TRUE(RenderPolygon(*sc, grid, shape, true, 6, 5));
    for (long y = 0; y < 5; ++y)
      for (long x = 0; x < 6; ++x)
        EXPECT_NEAR(double(grid.At(x, y)), AreaInBox(shape, x, y, x + 1, y + 1) * 65536, 4) << x << "," << y;
  }
}

TEST_F(ConverterTest, SquareWithHoleIsFullAroundAndEmptyInsideUnderEitherRule) {
  for (bool nonZero : {true, false}) {
    ASSERT_TRUE(sc->StartRender(nonZero, 6, 6));
    grid = {6, 6, std::vector<int64_t>(36, 0), {}};
    auto addLoop = [&](std::vector<PointD> const& p) {
      for (size_t i = 0; i < p.size(); ++i) {
        PointD a = p[i], b = p[(i + 1) % p.size()];
        sc->AddEdge(float(a.x), float(a.y), float(b.x), float(b.y));
      }
    };
    addLoop(Box(1, 1, 5, 5));
    addLoop(Reversed(Box(2, 2, 4, 4)));
    ASSERT_TRUE(sc->Render(&grid, &CoverageGrid::Span));
    for (long y = 1; y < 5; ++y)
      for (long x = 1; x < 5; ++x) {
        const bool hole = x >= 2 && x < 4 && y >= 2 && y < 4;
        EXPECT_EQ(grid.At(x, y), hole ? 0 : 65536) << nonZero << " " << x << "," << y;
      }
  }
}

TEST_F(ConverterTest, OutlinesBeyondEitherSideAreClippedExactly) {
  const std::vector<PointD> shape = {{-2.3, 0.4}, {3.6, 1.1}, {9.7, 3.9}, {1.2, 4.6}};
  CoverageGrid wide;
  ASSERT_TRUE(RenderPolygon(*sc, wide, shape, true, 16, 6, 4.0));  // the whole shape, 4 pixels right
  ASSERT_TRUE(RenderPolygon(*sc, grid, shape, true, 6, 6));
  for (long y = 0; y < 6; ++y)
    for (long x = 0; x < 6; ++x) EXPECT_EQ(grid.At(x, y), wide.At(x + 4, y)) << x << "," << y;
}

// Each outline is drawn clipped to its exact areas, and the rendering after it (a box in one
// pixel) finds the converter clean however far the outline reached past a side.
TEST_F(ConverterTest, OutlinesAtAndPastTheSidesLeaveTheNextRenderingClean) {
  const std::vector<std::vector<PointD>> shapes = {
      Box(2.5, 0.25, 6, 3.5),                               // right side on the raster's last column end
      Box(4.75, 0.5, 9.5, 2.25),                            // past the right side
      Box(7, 0, 9, 4),                                      // wholly right of the raster
      Box(-3, 0.5, -1.25, 3),                               // wholly left of it
      Box(-2.5, 1.5, 0.75, 3.75),                           // past the left side
      {{-4, 0.125}, {10, 1.5}, {8.5, 3.875}, {-1.5, 2.5}},  // past both sides
  };
  for (bool nonZero : {true, false})
    for (size_t i = 0; i < shapes.size(); ++i) {
      RenderPolygon(*sc, grid, shapes[i], nonZero, 6, 4);
      for (long y = 0; y < 4; ++y)
        for (long x = 0; x < 6; ++x)
          EXPECT_NEAR(double(grid.At(x, y)), AreaInBox(shapes[i], x, y, x + 1, y + 1) * 65536, 4)
              << "shape " << i << " pixel " << x << "," << y;
      ASSERT_TRUE(RenderPolygon(*sc, grid, Box(1, 1, 2, 2), nonZero, 6, 4));
      for (long y = 0; y < 4; ++y)
        for (long x = 0; x < 6; ++x)
          EXPECT_EQ(grid.At(x, y), x == 1 && y == 1 ? 65536 : 0)
              << "after shape " << i << " pixel " << x << "," << y;
    }
}

TEST_F(ConverterTest, EdgesOutsideTheRowsAreRejected) {
  ASSERT_TRUE(sc->StartRender(true, 4, 4));
  EXPECT_FALSE(sc->AddEdge(0, -3 * 65536, 2 * 65536, -65536 / 4));  // ends above row 0
  EXPECT_FALSE(sc->AddEdge(0, 4 * 65536, 2 * 65536, 6 * 65536));    // begins at the last row's end
  EXPECT_TRUE(sc->AddEdge(0, -65536, 0, 65536));                    // reaches into row 0
  EXPECT_EQ(sc->EdgeCount(), 1u);
}

// A loop inside another running the same way winds 2 inside: non-zero covers it whole, the
// even-odd rule leaves it empty; the rows it crosses are covered between the outer sides and
// the rows above and below it are too. Squares on whole and on half pixels.
TEST_F(ConverterTest, NestedLoopsTurningTheSameWayCoverTheInnerAreaUnderNonZero) {
  struct Case {
    double inset;  // the inner square's corners, inside the outer 1..7 square
  } const cases[] = {{2}, {2.5}};
  for (auto const& c : cases)
    for (bool clockwise : {true, false})
      for (bool nonZero : {true, false}) {
        ASSERT_TRUE(sc->StartRender(nonZero, 8, 8));
        grid = {8, 8, std::vector<int64_t>(64, 0), {}};
        auto addLoop = [&](std::vector<PointD> p) {
          if (!clockwise) p = Reversed(p);
          for (size_t i = 0; i < p.size(); ++i) {
            PointD a = p[i], b = p[(i + 1) % p.size()];
            sc->AddEdge(float(a.x), float(a.y), float(b.x), float(b.y));
          }
        };
        addLoop(Box(1, 1, 7, 7));
        addLoop(Box(c.inset, c.inset, 8 - c.inset, 8 - c.inset));
        ASSERT_TRUE(sc->Render(&grid, &CoverageGrid::Span));
        for (long y = 1; y < 7; ++y)
          for (long x = 1; x < 7; ++x) {
            // Share of the pixel inside the inner square.
            const double a =
                std::max(0.0, std::min<double>(x + 1, 8 - c.inset) - std::max<double>(x, c.inset));
            const double b =
                std::max(0.0, std::min<double>(y + 1, 8 - c.inset) - std::max<double>(y, c.inset));
            const double inner = a * b;
            const double want = nonZero ? 65536 : 65536 * (1 - inner);
            EXPECT_NEAR(double(grid.At(x, y)), want, 2)
                << "inset " << c.inset << (clockwise ? " clockwise" : " anticlockwise")
                << (nonZero ? " non-zero " : " even-odd ") << x << "," << y;
          }
      }
}

TEST_F(ConverterTest, OverlappingSquaresFillTheUnionOnlyUnderNonZero) {
  // Rows 1 and 2 meet only vertical sides; the horizontal ones lie outside or on row 0.
  std::vector<PointD> a = Box(0, 0, 3, 4), b = Box(2, -1, 5, 5);
  for (bool nonZero : {true, false}) {
    ASSERT_TRUE(sc->StartRender(nonZero, 6, 4));
    grid = {6, 4, std::vector<int64_t>(24, 0), {}};
    for (auto const* p : {&a, &b})
      for (size_t i = 0; i < 4; ++i) {
        PointD s = (*p)[i], e = (*p)[(i + 1) % 4];
        sc->AddEdge(float(s.x), float(s.y), float(e.x), float(e.y));
      }
    ASSERT_TRUE(sc->Render(&grid, &CoverageGrid::Span));
    for (long row : {1L, 2L}) {
      EXPECT_EQ(grid.At(2, row), nonZero ? 65536 : 0);  // the overlap
      EXPECT_EQ(grid.At(1, row), 65536);
      EXPECT_EQ(grid.At(4, row), 65536);
    }
  }
}

TEST_F(ConverterTest, OneEdgeRendersNothingAndTheNextRenderingStartsClean) {
  ASSERT_TRUE(sc->StartRender(true, 4, 4));
  sc->AddEdge(65536, 0, 65536, 3 * 65536);
  EXPECT_FALSE(sc->Render(&grid, &CoverageGrid::Span));
  ASSERT_TRUE(RenderPolygon(*sc, grid, Box(0, 0, 1, 1), true, 4, 4));
  for (long y = 0; y < 4; ++y)
    for (long x = 0; x < 4; ++x) EXPECT_EQ(grid.At(x, y), x == 0 && y == 0 ? 65536 : 0) << x << "," << y;
}

// The float form rounds to the nearest 16.16 step, ties to even: 0.5 step -> 0, 1.5 steps -> 2
// (one 17.15 unit, so the left column loses 2/65536).
TEST_F(ConverterTest, FloatEdgesRoundTiesToEven) {
  struct Case {
    double steps;
    int64_t leftColumn;
  };
  for (Case c : {Case{0.5, 65536}, Case{1.5, 65534}, Case{3.5, 65532}}) {
    const float x = float(c.steps / 65536);
    ASSERT_TRUE(sc->StartRender(true, 2, 1));
    grid = {2, 1, {0, 0}, {}};
    sc->AddEdge(x, 0.f, 1.f, 0.f);
    sc->AddEdge(1.f, 0.f, 1.f, 1.f);
    sc->AddEdge(1.f, 1.f, x, 1.f);
    sc->AddEdge(x, 1.f, x, 0.f);
    ASSERT_TRUE(sc->Render(&grid, &CoverageGrid::Span));
    EXPECT_EQ(grid.At(0, 0), c.leftColumn) << c.steps;
  }
}

// A closed outline without self-crossings, clockwise, with a concave star-like rim.
std::vector<PointD> RandomPolygon(std::mt19937& rng, double cx, double cy, double radius) {
  std::uniform_real_distribution<double> unit(0, 1);
  const int n = 4 + int(unit(rng) * 14);
  std::vector<PointD> p;
  for (int i = 0; i < n; ++i) {
    // Gaps between angles stay below half a turn, so the centre is inside.
    const double a = (i + 0.8 * unit(rng)) * 6.283185307179586 / n;
    const double r = radius * (0.2 + 0.8 * unit(rng));
    // On a 1/256-pixel grid, which the converter's 17.15 points hold exactly.
    p.push_back(
        {std::round((cx + r * std::cos(a)) * 256) / 256, std::round((cy + r * std::sin(a)) * 256) / 256});
  }
  // In order of angle round an inside point the outline never crosses itself; clockwise on the
  // raster (y down) has a positive shoelace sum, and the converter fills that way round.
  double twice = 0;
  for (size_t i = 0; i < p.size(); ++i)
    twice += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  return twice >= 0 ? p : Reversed(p);
}

TEST_F(ConverterTest, RandomPolygonsMatchExactPixelAreasWithinATenthOfAPercent) {
  std::mt19937 rng(46);
  for (int round = 0; round < 40; ++round) {
    const auto poly = RandomPolygon(rng, 12, 10, 11);
    for (bool nonZero : {true, false}) {
      ASSERT_TRUE(RenderPolygon(*sc, grid, poly, nonZero, 26, 22));
      for (long y = 0; y < 22; ++y)
        for (long x = 0; x < 26; ++x)
          ASSERT_NEAR(double(grid.At(x, y)), AreaInBox(poly, x, y, x + 1, y + 1) * 65536, 65.536)
              << "round " << round << " pixel " << x << "," << y;
    }
  }
}

// One outline given clockwise and then with every loop reversed must cover the same pixels, row by
// row, under either rule, and match the exact areas.
struct TwoWayCase {
  const char* name;
  std::vector<std::vector<PointD>> loops;  // the first clockwise; a second, reversed, is its hole
};

std::vector<std::vector<int64_t>> RenderLoops(CScanConverter& sc,
                                              std::vector<std::vector<PointD>> const& loops, bool nonZero,
                                              bool reverse, long width, long height) {
  CoverageGrid grid{width, height, std::vector<int64_t>(size_t(width * height), 0), {}};
  EXPECT_TRUE(sc.StartRender(nonZero, width, height));
  for (auto loop : loops) {
    if (reverse) loop = Reversed(loop);
    for (size_t i = 0; i < loop.size(); ++i) {
      PointD a = loop[i], b = loop[(i + 1) % loop.size()];
      sc.AddEdge(float(a.x), float(a.y), float(b.x), float(b.y));
    }
  }
  EXPECT_TRUE(sc.Render(&grid, &CoverageGrid::Span));
  std::vector<std::vector<int64_t>> rows;
  for (long y = 0; y < height; ++y)
    rows.emplace_back(grid.values.begin() + y * width, grid.values.begin() + (y + 1) * width);
  return rows;
}

TEST_F(ConverterTest, EitherOrientationCoversTheSameRows) {
  const std::vector<TwoWayCase> cases = {
      {"square on whole pixels", {Box(1, 1, 4, 4)}},
      {"square on half pixels", {Box(0.5, 1.5, 3.5, 4.5)}},
      {"one pixel", {Box(2, 2, 3, 3)}},
      {"triangle", {{{1, 0.5}, {5.5, 3.25}, {0.75, 5.5}}}},
      {"rectangle half a pixel off", {Box(1.5, 0.5, 5.5, 2.5)}},
      {"square with a hole", {Box(0, 0, 6, 6), Reversed(Box(2, 2, 4, 4))}},
  };
  constexpr long kWidth = 7, kHeight = 7;
  for (auto const& c : cases)
    for (bool nonZero : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (nonZero ? " non-zero" : " even-odd"));
      const auto clockwise = RenderLoops(*sc, c.loops, nonZero, false, kWidth, kHeight);
      const auto counter = RenderLoops(*sc, c.loops, nonZero, true, kWidth, kHeight);
      for (long y = 0; y < kHeight; ++y) {
        EXPECT_EQ(counter[size_t(y)], clockwise[size_t(y)]) << "row " << y;
        for (long x = 0; x < kWidth; ++x) {
          double exact = AreaInBox(c.loops[0], x, y, x + 1, y + 1);
          if (c.loops.size() > 1) exact -= AreaInBox(c.loops[1], x, y, x + 1, y + 1);
          EXPECT_NEAR(double(clockwise[size_t(y)][size_t(x)]), exact * 65536, 4) << x << "," << y;
        }
      }
    }
}

}  // namespace
