// Rows handed over in runs: the same coverage as whole rows, pieces in order inside the row's
// extent, mask bytes raised alike, and the edges whose walk the runs rely on (long shallow ones,
// ones starting far above or beside the raster) still at their exact areas.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "CoverageGrid.h"
#include "raster/Mask8.h"
#include "text_outline/OutlineRender.h"

namespace {

using Loops = std::vector<std::vector<PointD>>;

// Corners run clockwise with y downward; the first is not repeated, since AddLoops closes the
// loop.
std::vector<PointD> Box(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Growing angles run clockwise when y points down, the same way round as Box. The last point stops
// one chord short of the first.
std::vector<PointD> Circle(double cx, double cy, double r, int chords) {
  std::vector<PointD> p;
  for (int i = 0; i < chords; ++i) {
    const double a = i * 2 * M_PI / chords;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return p;
}

// Points joined every `step`th round a circle: arms that cross, so the two rules differ.
std::vector<PointD> Star(double cx, double cy, int points, int step) {
  std::vector<PointD> p;
  for (int i = 0; i < points; ++i) {
    // With 40 points and step 13 the indices run 0, 13, 26, 39, 12 and so on, reaching all 40
    // because the two numbers share no factor; a common factor would retrace a smaller figure.
    const double a = (i * step % points) * 2 * M_PI / points;
    // Alternates by drawing order, not by angle. The larger radius, 30 round (45, 35), keeps the
    // star inside the 90 by 70 raster.
    const double r = i % 2 ? 30 : 22;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return p;
}

struct RunCase {
  const char* name;
  Loops loops;
};

// The raster shared by the cases below, which are placed to fit it or to pass its sides on
// purpose.
const long kWidth = 90, kHeight = 70;

std::vector<RunCase> Cases() {
  // The fixed seed gives the same scribble on every call, so tests that call Cases() separately
  // draw the same shapes.
  std::mt19937 rng(4646);
  // Reaches 10 pixels past each side, so the scribble can need clipping too.
  std::uniform_real_distribution<double> x(-10, kWidth + 10), y(-10, kHeight + 10);
  Loops scribble(1);
  // Braces evaluate left to right, so x is drawn before y; plain function arguments would leave
  // that order open.
  for (int i = 0; i < 30; ++i) scribble[0].push_back({x(rng), y(rng)});
  // The overlapping squares wind 2 where they meet, full under non-zero and empty under even-odd.
  // The hole runs against its outer square, so it winds 0 and stays empty under both.
  return {
      {"circle", {Circle(45, 35, 30.3, 300)}},
      {"star", {Star(45, 35, 40, 13)}},
      {"overlapping squares (coverage up to twice a pixel)",
       {Box(5.5, 5.25, 60.5, 40.75), Box(30.25, 20.5, 85.75, 65.5)}},
      {"square with a hole", {Box(2, 2, 80, 60), {{20.5, 20.5}, {20.5, 40.5}, {70.5, 40.5}, {70.5, 20.5}}}},
      {"past every side", {Box(-20.5, -15.25, kWidth + 12.5, kHeight + 9.75)}},
      {"sliver", {{{1.5, 10.2}, {88.5, 10.9}, {88.5, 11.1}}}},
      {"self-crossing scribble", scribble},
  };
}

void AddLoops(CScanConverter& sc, Loops const& loops) {
  for (auto const& loop : loops)
    for (size_t i = 0; i < loop.size(); ++i) {
      // The modulo joins the last point to the first. AddEdge's result is ignored because it is
      // false for edges wholly above or below the rows, which shapes past the raster are expected
      // to have.
      PointD a = loop[i], b = loop[(i + 1) % loop.size()];
      sc.AddEdge(float(a.x), float(a.y), float(b.x), float(b.y));
    }
}

// Every piece of every row, checked for order and place as it arrives, summed into a grid.
struct RunRecorder {
  CoverageGrid grid;
  // Starting at row -1 means the first piece is not compared with an earlier end.
  long lastRow = -1, lastEnd = 0;
  // Empty while the order holds; a later fault overwrites an earlier one.
  std::string fault;
  int constants = 0;

  // Rows may be skipped and gaps left between pieces, but within a row each piece must begin at or
  // after the end of the one before. lastEnd counts only while the row stays the same.
  void Piece(long row, long x, long count) {
    if (count < 1) fault = "empty piece";
    if (row < lastRow) fault = "rows out of order";
    if (row == lastRow && x < lastEnd) fault = "pieces overlap or go backwards";
    if (x < 0 || x + count > grid.width) fault = "piece outside the raster";
    lastRow = row;
    lastEnd = x + count;
  }
  // The converter knows only a plain function and a context pointer, so the recorder travels as
  // the context and is cast back.
  static void Varying(void* context, long row, long x, long count, int32_t* coverage) {
    auto* r = static_cast<RunRecorder*>(context);
    r->Piece(row, x, count);
    CoverageGrid::Span(&r->grid, row, x, count, coverage);
  }
  static void Constant(void* context, long row, long x, long count, int32_t value) {
    auto* r = static_cast<RunRecorder*>(context);
    r->Piece(row, x, count);
    // Counted so a test can tell that single-value runs are used at all, which equal coverage
    // alone would not show.
    ++r->constants;
    // Spreads the one value over its pixels, adding as the varying pieces do, so both kinds add up
    // in one grid.
    for (long i = 0; i < count; ++i) r->grid.values[size_t(row * r->grid.width + x + i)] += value;
  }
};

struct RunsTest : ::testing::Test {
  std::unique_ptr<CScanConverter> sc{CScanConverter::Create()};

  // The reference rendering: StartRender, then the edges, then whole rows through Render. Runs
  // repeats these steps and differs only in the handover.
  CoverageGrid Rows(Loops const& loops, bool nonZero) {
    CoverageGrid grid{kWidth, kHeight, std::vector<int64_t>(size_t(kWidth * kHeight), 0), {}};
    EXPECT_TRUE(sc->StartRender(nonZero, kWidth, kHeight));
    AddLoops(*sc, loops);
    EXPECT_TRUE(sc->Render(&grid, &CoverageGrid::Span));
    return grid;
  }
  RunRecorder Runs(Loops const& loops, bool nonZero) {
    RunRecorder r;
    r.grid = {kWidth, kHeight, std::vector<int64_t>(size_t(kWidth * kHeight), 0), {}};
    EXPECT_TRUE(sc->StartRender(nonZero, kWidth, kHeight));
    AddLoops(*sc, loops);
    EXPECT_TRUE(sc->RenderRuns(&r, ScanRunProcs{&RunRecorder::Varying, &RunRecorder::Constant}));
    return r;
  }
  // A mask with a pattern already in it, so that raising shows.
  std::vector<unsigned char> Mask(Loops const& loops, bool nonZero, int32_t opacity, bool runs) {
    std::vector<unsigned char> bytes(size_t(kWidth * kHeight));
    // 37 is odd, so 256 bytes in a row take all 256 values, and raising is tried from empty,
    // partial and full bytes.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (unsigned char)(i * 37 % 256);
    CMask8 mask;
    // The mask draws straight into the vector's storage, so bytes holds the result and must not be
    // resized before rendering ends.
    mask.Init(kWidth, kHeight, bytes.data());
    MaskSpanContext context{&mask, opacity};
    EXPECT_TRUE(sc->StartRender(nonZero, kWidth, kHeight));
    AddLoops(*sc, loops);
    // Only the handover differs between the two calls, so any difference in the returned bytes
    // comes from the run procedures.
    EXPECT_TRUE(runs ? sc->RenderRuns(&context, mask8_run_procs) : sc->Render(&context, &scanprocmask8));
    return bytes;
  }
};

TEST_F(RunsTest, RunsCarryTheCoverageOfWholeRowsInOrderedPieces) {
  for (auto const& c : Cases())
    for (bool nonZero : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (nonZero ? " non-zero" : " even-odd"));
      const CoverageGrid rows = Rows(c.loops, nonZero);
      const RunRecorder runs = Runs(c.loops, nonZero);
      EXPECT_EQ(runs.fault, "");
      // Exact equality, with no tolerance: splitting a row into runs may not change a single step
      // of coverage.
      EXPECT_EQ(runs.grid.values, rows.values);
    }
  // The inside of a wide outline goes over as values alone.
  EXPECT_GT(Runs({Circle(45, 35, 30.3, 300)}, true).constants, 40);
}

TEST_F(RunsTest, RunsRaiseMaskBytesAsWholeRowsDo) {
  for (auto const& c : Cases())
    for (bool nonZero : {true, false})
      for (int32_t opacity : {0x10000, 0x8000, 0}) {
        SCOPED_TRACE(testing::Message()
                     << c.name << (nonZero ? " non-zero" : " even-odd") << " opacity " << opacity);
        // At opacity 0 both ways must also leave the starting pattern alike.
        EXPECT_EQ(Mask(c.loops, nonZero, opacity, true), Mask(c.loops, nonZero, opacity, false));
      }
}

// A run's value alone raises every byte of the run as the same value given byte by byte does.
TEST(MaskRuns, RunValueRaisesEachByteAsItsCoverageWould) {
  // Goes below 0 and past 65536, so the limits at no coverage and at full coverage must agree
  // between the two ways as well.
  const int32_t values[] = {-300, 0, 1, 32768, 49152, 65535, 65536, 90000, 131072};
  const int32_t opacities[] = {0x10000, 0x8000, 0x4000, 0};
  constexpr long kCount = 40;  // past the width the byte loops take in blocks
  for (int32_t value : values)
    for (int32_t opacity : opacities) {
      SCOPED_TRACE(testing::Message() << "value " << value << " opacity " << opacity);
      std::vector<unsigned char> byRun(kCount), byValues(kCount);
      for (long i = 0; i < kCount; ++i)
        byRun[size_t(i)] = byValues[size_t(i)] = (unsigned char)(i * 61 % 256);
      CMask8 mask;
      mask.Init(kCount, 1, byRun.data());
      MaskSpanContext context{&mask, opacity};
      // Covers bytes 2 to 37 of 40; the two spare bytes at either end show a run that writes
      // outside its extent.
      scanrunmask8(&context, 0, 2, kCount - 4, value);
      std::vector<int32_t> coverage(kCount - 4, value);
      // Gives the same 36 bytes one equal coverage each, as the reference.
      composite_mask8(opacity, byValues.data() + 2, coverage.data(), short(kCount - 4));
      EXPECT_EQ(byRun, byValues);
    }
}

TEST_F(RunsTest, RenderingInRunsLeavesTheConverterClean) {
  const Loops circle = {Circle(45, 35, 30.3, 300)};
  // The reference comes from a converter that has rendered nothing else, so leftovers in the
  // shared one cannot reach it.
  std::unique_ptr<CScanConverter> fresh(CScanConverter::Create());
  CoverageGrid expected{kWidth, kHeight, std::vector<int64_t>(size_t(kWidth * kHeight), 0), {}};
  ASSERT_TRUE(fresh->StartRender(true, kWidth, kHeight));
  AddLoops(*fresh, circle);
  ASSERT_TRUE(fresh->Render(&expected, &CoverageGrid::Span));
  for (auto const& c : Cases()) {
    SCOPED_TRACE(c.name);
    // The result is dropped; what matters is the state this rendering leaves for the circle drawn
    // next.
    Runs(c.loops, true);
    EXPECT_EQ(Rows(circle, true).values, expected.values);
  }
}

// Edges reaching far beyond the raster, and shallow ones crossing many columns in one row.
TEST_F(RunsTest, LongAndShallowEdgesKeepTheirExactAreas) {
  // The first edge falls 3.5 rows over 89.3 columns, about 25 columns in each row. The far points
  // stay within 16.16, which ends at 32768 pixels. Each outline is a single loop that never
  // crosses itself, so both rules must give the same exact areas.
  const RunCase cases[] = {
      {"shallow", {{{0.3, 10.2}, {89.6, 13.7}, {2.1, 14.9}}}},
      {"shallow both ways", {{{1.7, 30.1}, {88.2, 28.4}, {86.9, 33.3}, {3.2, 31.6}}}},
      {"from far above", {{{10.5, -20000.25}, {60.25, 50.5}, {5.75, 60.5}}}},
      {"from far above and left", {{{-9000.5, -3000.75}, {85.25, 40.5}, {30.5, 66.25}}}},
      {"from far left", {{{-30000.5, 5.5}, {40.5, 30.25}, {-30000.5, 60.5}}}},
      {"to far right", {{{20.5, 5.5}, {30000.5, 30.25}, {20.5, 60.5}}}},
  };
  for (auto const& c : cases)
    for (bool nonZero : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (nonZero ? " non-zero" : " even-odd"));
      const CoverageGrid grid = Rows(c.loops, nonZero);
      for (long y = 0; y < kHeight; ++y)
        for (long x = 0; x < kWidth; ++x)
          ASSERT_NEAR(double(grid.At(x, y)), AreaInBox(c.loops[0], x, y, x + 1, y + 1) * 65536, 65.536)
              << "pixel " << x << "," << y;
    }
}

}  // namespace
