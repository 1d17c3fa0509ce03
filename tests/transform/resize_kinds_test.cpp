// Resampling of every plane kind: the cubic tables, the worked values of box filtering, bilinear
// and bicubic interpolation, edge rows, the stop and cancel rules and the ranges of the results.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "RowPlane.h"
#include "transform/CubicTables.h"
#include "transform/ResizePic.h"
#include "transform/ResizeRows.h"

namespace {

using Plane = RowPlane;

// What one run leaves behind: the result code, the rows written and how many source rows were
// fetched, so tests can check the reading as well as the pixels.
struct Outcome {
  short result;
  Plane out;
  int rowsRead;
};

// Runs resizepic between two planes. The source is taken by value, so its read cursor starts
// afresh for each call and a test can reuse its plane. The output needs its column count
// beforehand, because PutPlaneRow copies that many words per row. With stopAfter 0 the first row
// put is already answered with a stop; -1 never stops.
Outcome Resize(Plane in, int toRows, int toColumns, tile_data_type kind, bool bicubic, bool abortable = false,
               double min = 0, double max = 0, int stopAfter = -1) {
  Plane out{0, toColumns, {}, 0, stopAfter};
  const short result = resizepic(bicubic, in.rows, in.columns, toRows, toColumns, GetPlaneRow, &in,
                                 PutPlaneRow, &out, abortable, kind, min, max);
  return {result, out, in.next};
}

// Builds a mask plane from values of 0 to 255, held in the top byte with the lower bytes zero.
Plane Mask(int rows, int columns, std::vector<int> values) {
  Plane p{rows, columns, {}};
  for (int v : values) p.words.push_back(uint32_t(v) << 24);
  return p;
}

class Resampling : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(init_cubic_tables()); }
};

// In thirteen bits 8192 stands for 1.0, so the 4608 at the half phase is 9/16 and the -512 is
// -1/16.
TEST_F(Resampling, CubicTablePhasesSumToOneInThirteenBits) {
  struct Case {
    int phase;
    CubicPhase weights;
  };
  for (Case c :
       {Case{0, {0, 8192, 0, 0}}, Case{64, {-448, 6720, 2240, -320}}, Case{128, {-512, 4608, 4608, -512}}})
    EXPECT_EQ(cubic_table[c.phase], c.weights) << c.phase;
  // The sum must be exact in every phase: weights rounded one by one could add up to 8191 or 8193,
  // and a flat area would then drift from its value.
  for (int p = 0; p < 256; ++p) {
    CubicPhase const& w = cubic_table[p];
    EXPECT_EQ(w[0] + w[1] + w[2] + w[3], 8192) << p;
  }
  // The float table is the sampler's: one table.
  EXPECT_EQ(cubic_4x4_table, &cubic_weights(0));
}

TEST_F(Resampling, HorizontalBoxAveragesPairs) {
  const int32_t row[] = {10, 20, 30, 40, 40};  // the last a copy of the row's end
  int32_t out[2];
  // The step is the 16.16 ratio 2.0, and the scale is its reciprocal 1/2, 0x8000, cut to its low
  // 16 bits.
  downsample(row, 4, 2, FixRatio(4, 2), FixRatio(2, 4) & 0xFFFF, out);
  EXPECT_EQ(out[0], 15);  // (0xFFFF x 10 + 65536 x 20) rounded is 30, halved
  EXPECT_EQ(out[1], 35);
}

// The box pass over whole colour words gives each byte what the pass over that byte alone gives,
// at ratios with fractional ends, exact ones, and inner runs longer than 256 words.
TEST_F(Resampling, HorizontalBoxOverWordsMatchesTheBoxOverEachByte) {
  struct Ratio {
    int from, to;
  };
  std::mt19937 rng(46);
  for (Ratio r : {Ratio{8, 2}, Ratio{7, 3}, Ratio{1000, 999}, Ratio{5, 4}, Ratio{600, 2}, Ratio{1031, 4}}) {
    std::vector<uint32_t> words(size_t(r.from) + 1);
    for (uint32_t& w : words) w = rng();
    // The row carries one word beyond its length, a repeat of the last one, as in the test above.
    words.back() = words[size_t(r.from) - 1];
    // At 600 to 2 each output gathers 300 words, and 300 x 255 is 76500, more than 16 bits hold.
    if (r.from == 600)  // all 255: the largest sums
      std::fill(words.begin(), words.end(), 0xFFFFFFFFu);
    const int32_t sx = FixRatio(r.from, r.to), kx = FixRatio(r.to, r.from) & 0xFFFF;
    std::vector<std::vector<int32_t>> fields(4, std::vector<int32_t>(size_t(r.to)));
    int32_t* const out[4] = {fields[0].data(), fields[1].data(), fields[2].data(), fields[3].data()};
    downsample_bytes(words.data(), r.from, r.to, sx, kx, out);
    for (int f = 0; f < 4; ++f) {
      std::vector<int32_t> bytes(words.size()), alone(size_t(r.to));
      // Field 0 is the top byte and field 3 the lowest, the order in which downsample_bytes fills
      // its four outputs.
      for (size_t i = 0; i < words.size(); ++i) bytes[i] = int32_t((words[i] >> (24 - 8 * f)) & 255);
      downsample(bytes.data(), r.from, r.to, sx, kx, alone.data());
      EXPECT_EQ(fields[size_t(f)], alone) << r.from << " -> " << r.to << " field " << f;
    }
  }
}

// The ends map onto the ends, so the middle output lies halfway, at 127.5. Bicubic rounds it to
// 128 and bilinear rounds down to 127; dyes do the same at 511.5. For the bicubic taps the edge
// pixels repeat, 0, 0, 255, 255, and (4608 - 512) x 255 / 8192 is again 127.5.
TEST_F(Resampling, WideningZeroTo255InterpolatesTheMiddle) {
  struct Case {
    bool bicubic;
    tile_data_type kind;
    int shift;
    uint32_t top;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {true, kResizeMask, 24, 255, {0, 128, 255}},   {false, kResizeMask, 24, 255, {0, 127, 255}},
      {true, kResizeColour, 8, 255, {0, 128, 255}},  {false, kResizeColour, 8, 255, {0, 127, 255}},
      {true, kResizeDyes, 10, 1023, {0, 512, 1023}}, {false, kResizeDyes, 10, 1023, {0, 511, 1023}},
  };
  for (Case const& c : cases) {
    Plane in{1, 2, {0, c.top << c.shift}};
    Outcome run = Resize(in, 1, 3, c.kind, c.bicubic);
    ASSERT_EQ(run.result, kResizeDone);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ((run.out.At(0, i) >> c.shift) & c.top, c.expected[size_t(i)])
          << int(c.kind) << " " << c.bicubic;
  }
}

// 3 x 3 -> 9 x 5 puts samples on quarter columns and half rows, exactly: each field is blended
// across both rows (a + floor((b - a) * fx)), then between them, from random fields.
TEST_F(Resampling, BilinearWideningBlendsTheFourPixelsAroundEverySampleInEveryField) {
  struct Kind {
    tile_data_type kind;
    std::vector<int> shifts;
    uint32_t top;
  };
  const Kind kinds[] = {
      {kResizeColour, {0, 8, 16, 24}, 255}, {kResizeMask, {24}, 255}, {kResizeDyes, {0, 10, 20}, 1023}};
  // The floor applies to the difference, so a falling step rounds downwards: from 10 to 9 at a
  // quarter gives 10 + floor(-0.25) = 9, where truncation would leave 10.
  const auto blend = [](double a, double b, double f) { return a + std::floor((b - a) * f); };
  std::mt19937 rng(46);
  for (Kind const& k : kinds) {
    Plane in{3, 3, std::vector<uint32_t>(9, 0)};
    // Fills just the bits that belong to the kind's fields; the rest of the word stays zero.
    for (uint32_t& w : in.words)
      for (int shift : k.shifts) w |= (rng() % (k.top + 1)) << shift;
    Outcome run = Resize(in, 5, 9, k.kind, false);
    ASSERT_EQ(run.result, kResizeDone);
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 9; ++c)
        for (int shift : k.shifts) {
          // The column step is (3 - 1) / (9 - 1) = 1/4 and the row step 1/2. Pixel c = 5, r = 3
          // therefore blends columns 1 and 2 at 0.25 and rows 1 and 2 at 0.5. On the last column
          // or row the second neighbour is held at index 2, where its weight is zero.
          const int top = std::min(r / 2, 2), left = std::min(c / 4, 2);
          const int bottom = std::min(top + 1, 2), right = std::min(left + 1, 2);
          const double fx = (c % 4) / 4.0, fy = (r % 2) / 2.0;
          const auto field = [&](int row, int column) {
            return double((in.At(row, column) >> shift) & k.top);
          };
          const double upper = blend(field(top, left), field(top, right), fx);
          const double lower = blend(field(bottom, left), field(bottom, right), fx);
          // The order counts: each blend rounds down, so going across first and then between the
          // rows can differ from the reverse order.
          EXPECT_EQ((run.out.At(r, c) >> shift) & k.top, uint32_t(blend(upper, lower, fy)))
              << int(k.kind) << " field at " << shift << " pixel " << c << "," << r;
        }
  }
}

TEST_F(Resampling, OneRowOrColumnUpsampledRepeatsIt) {
  for (bool bicubic : {false, true}) {
    Outcome rows = Resize(Mask(1, 3, {10, 200, 40}), 4, 3, kResizeMask, bicubic);
    ASSERT_EQ(rows.result, kResizeDone);
    // All rows needed for the vertical blend are the same one, so a single fetch has to do.
    EXPECT_EQ(rows.rowsRead, 1);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(rows.out.At(r, c) >> 24, (std::vector<uint32_t>{10, 200, 40})[size_t(c)]);
    Outcome columns = Resize(Mask(3, 1, {10, 200, 40}), 3, 5, kResizeMask, bicubic);
    // With a single source column every output column must match the first one in its row,
    // whichever interpolation runs.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 5; ++c) EXPECT_EQ(columns.out.At(r, c) >> 24, columns.out.At(r, 0) >> 24);
    // A destination of one row (widening, so interpolated) takes source row 0.
    Outcome one = Resize(Mask(3, 2, {7, 7, 100, 100, 250, 250}), 1, 4, kResizeMask, bicubic);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(one.out.At(0, c) >> 24, 7u);
  }
}

// The row step is 2/4, so output row 2 falls exactly on source row 1 and output row 4 on source
// row 2, and both must come out unblended.
TEST_F(Resampling, ThreeRowsToFiveEndOnTheLastRow) {
  for (bool bicubic : {false, true}) {
    Outcome run = Resize(Mask(3, 2, {0, 0, 90, 90, 255, 255}), 5, 2, kResizeMask, bicubic);
    ASSERT_EQ(run.out.rows, 5);
    EXPECT_EQ(run.out.At(4, 0) >> 24, 255u);
    EXPECT_EQ(run.out.At(2, 1) >> 24, 90u);
    // The rows below the edge have to be repeats held by the resampler: GetPlaneRow does not check
    // its cursor, and a fourth fetch would read past the plane.
    EXPECT_EQ(run.rowsRead, 3);
  }
}

TEST_F(Resampling, StopAndCancelEndAfterTheRowJustPut) {
  bool userCancels = true;
  // The hook lambda captures nothing, so it reaches the local flag through a static pointer, which
  // is set again on each run of the test.
  static bool* cancels = nullptr;
  cancels = &userCancels;
  ScopedHook abortHook(picture_hooks().test_abort, [] { return *cancels; });
  struct Case {
    int toRows, toColumns;  // equal size, box filtering, interpolation
  };
  for (Case c : {Case{4, 4}, Case{2, 4}, Case{8, 8}}) {
    const Plane in = Mask(4, 4, std::vector<int>(16, 9));
    Outcome stopped = Resize(in, c.toRows, c.toColumns, kResizeMask, false, false, 0, 0, 0);
    EXPECT_EQ(stopped.result, kResizeStopped);
    // PutPlaneRow stores and counts a row before it answers, so the row that brings the stop is
    // part of the output.
    EXPECT_EQ(stopped.out.rows, 1);
    // The hook asks for a cancel here too, but a run that is not abortable has to finish with
    // every row.
    Outcome notAbortable = Resize(in, c.toRows, c.toColumns, kResizeMask, true, false);
    EXPECT_EQ(notAbortable.result, kResizeDone);
    EXPECT_EQ(notAbortable.out.rows, c.toRows);
    Outcome cancelled = Resize(in, c.toRows, c.toColumns, kResizeMask, true, true);
    EXPECT_EQ(cancelled.result, kResizeCancelled);
    EXPECT_EQ(cancelled.out.rows, 1);
  }
}

// Equal sizes are copied without regard to the kind, even for numbers that resizing refuses. The
// words include one that is a NaN when read as a float and some with the top two bits set, which
// arithmetic on floats or dye fields would not keep; the 0 to 1 range is not applied either.
TEST_F(Resampling, EqualSizesCopyEveryKindBitForBit) {
  const Plane in{2, 3, {0xDEADBEEF, 0xFFFFFFFF, 0, 0xC0000001, 0x7F800001, 0x12345678}};
  for (int kind : {0, 1, 2, 3, 4, 5, 9}) {
    Outcome run = Resize(in, 2, 3, tile_data_type(kind), true, false, 0, 1);
    EXPECT_EQ(run.result, kResizeDone) << kind;
    EXPECT_EQ(run.out.words, in.words) << kind;
  }
  // A change of size with this kind fails before the first row is fetched.
  Outcome refused = Resize(in, 4, 3, tile_data_type(1), true);
  EXPECT_EQ(refused.result, kResizeFailed);
  EXPECT_EQ(refused.rowsRead, 0);
}

// Three ten-bit fields fill the low 30 bits. Each source word has both top bits set, so they must
// be dropped by the box filter in the first two cases and by the interpolation in the 3 x 3 ones.
TEST_F(Resampling, DyeWordsComeOutWithTheTopBitsClear) {
  const Plane in{2, 2, {0xFFFFFFFF, 0xC0000000 | (1000u << 20), 0xFFFFFFFF, 0xC00FFC00}};
  struct Case {
    int rows, columns;
    bool bicubic;
  };
  for (Case c : {Case{1, 2, false}, Case{1, 1, true}, Case{3, 3, false}, Case{3, 3, true}}) {
    Outcome run = Resize(in, c.rows, c.columns, kResizeDyes, c.bicubic);
    ASSERT_EQ(run.result, kResizeDone);
    for (uint32_t w : run.out.words) EXPECT_EQ(w >> 30, 0u) << c.rows << "x" << c.columns;
  }
}

// Values that jump between the ends of their range make the negative cubic weights overshoot on
// both sides, so the results depend on clamping.
TEST_F(Resampling, SteepSourcesStayInsideTheirRanges) {
  Plane mask = Mask(2, 4, {0, 255, 0, 255, 255, 0, 255, 0});
  Outcome up = Resize(mask, 7, 13, kResizeMask, true);
  for (uint32_t w : up.out.words) EXPECT_LE(w >> 24, 255u);
  Plane dyes{1, 4, {0, 1023u << 20, 0, 1023u << 20}};
  Outcome dyeUp = Resize(dyes, 1, 13, kResizeDyes, true);
  bool overshootClamped = false;
  for (uint32_t w : dyeUp.out.words) {
    EXPECT_LE((w >> 20) & 1023, 1023u);
    overshootClamped |= ((w >> 20) & 1023) == 1023;
  }
  EXPECT_TRUE(overshootClamped);
  // The limits 10 and 900 lie inside the source's 0 to 1000. Every fourth output falls right on a
  // source pixel, so even bilinear results, which never overshoot, need the clamp.
  Plane ints{1, 4, {0, 1000, 0, 1000}};
  for (bool bicubic : {false, true}) {
    Outcome i = Resize(ints, 1, 13, kResizeInt, bicubic, false, 10, 900);
    for (uint32_t w : i.out.words) {
      EXPECT_GE(int32_t(w), 10);
      EXPECT_LE(int32_t(w), 900);
    }
    // Floats travel as their bit patterns in the 32-bit words, moved by memcpy both ways. Their
    // limits equal the source's range, so here the clamp has work to do just where bicubic
    // overshoots.
    Plane floats{1, 4, {}};
    for (float f : {0.f, 1.f, 0.f, 1.f}) {
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      floats.words.push_back(bits);
    }
    Outcome fl = Resize(floats, 1, 13, kResizeFloat, bicubic, false, 0.0, 1.0);
    for (uint32_t w : fl.out.words) {
      float f;
      std::memcpy(&f, &w, 4);
      EXPECT_GE(f, 0.f);
      EXPECT_LE(f, 1.f);
    }
  }
}

// 300 : 1 reductions: a 32-bit horizontal sum would overflow; the averages stay within a step or
// two of the flat source (the ratios are rounded to 16.16, and a span's first pixel weighs 0xFFFF).
TEST_F(Resampling, ReductionsOf300To1AverageWithinRange) {
  struct Case {
    int rows, columns, toRows, toColumns;
  };
  // The cases reduce by 300 in height, in width and in both. One span of 255s weighted by 65536
  // sums to about 5.0e9, beyond even an unsigned 32-bit number.
  for (Case c : {Case{600, 2, 2, 2}, Case{2, 600, 1, 2}, Case{600, 600, 2, 2}}) {
    Plane in{c.rows, c.columns, std::vector<uint32_t>(size_t(c.rows * c.columns), 0xFFC8FF00u)};
    Outcome run = Resize(in, c.toRows, c.toColumns, kResizeColour, false);
    ASSERT_EQ(run.result, kResizeDone);
    for (uint32_t w : run.out.words) {
      EXPECT_NEAR(double(w >> 24), 255, 2) << c.rows << "x" << c.columns;
      EXPECT_NEAR(double((w >> 16) & 255), 200, 2) << c.rows << "x" << c.columns;
      // A zero field must stay exactly zero: rounded ratios can shift a nonzero average, but they
      // have nothing to scale here.
      EXPECT_EQ(w & 255, 0u);
    }
  }
}

// Whole-number reductions: every output is its own k x k block. Each source row's k bytes are
// summed and scaled by 1/k rounded to 16 bits, then the k row results of the block are summed and
// scaled the same way in height. Odd sizes, ratios up to the largest block sums and past them,
// width kept, and equal sizes; random words and all bits set.
TEST_F(Resampling, WholeNumberReductionsAverageEachBlockInTwoRoundedSteps) {
  struct Case {
    int rows, columns, toRows, toColumns;
    bool flat;  // every word 0xFFFFFFFF: the largest sums
  };
  // Scales a sum by 1/k held as a 16-bit fraction, rounding to nearest. Used once across and once
  // down, it can differ from a single average: a 2 x 2 block of 0, 1, 0, 0 gives row results 1 and
  // 0, then 1, although the mean is 0.25.
  const auto scaled = [](int64_t sum, int k) {
    return k == 1 ? sum : (sum * std::lround(65536.0 / k) + 0x8000) >> 16;
  };
  std::mt19937 rng(4646);
  // The wide cases sit around the 16-bit limit: a run of 255 bytes sums to at most 65025, one of
  // 257 to exactly 65535, and one of 300 to 76500.
  for (Case c : {Case{14, 18, 7, 9, false}, Case{28, 36, 7, 9, false}, Case{21, 15, 7, 5, false},
                 Case{20, 9, 5, 3, false}, Case{10, 7, 5, 7, false}, Case{9, 1, 3, 1, false},
                 Case{5, 7, 5, 7, false}, Case{4, 510, 2, 2, true}, Case{510, 4, 2, 4, true},
                 Case{514, 514, 2, 2, false}, Case{600, 600, 2, 2, true}}) {
    Plane in{c.rows, c.columns, std::vector<uint32_t>(size_t(c.rows * c.columns), 0xFFFFFFFFu)};
    if (!c.flat)
      for (uint32_t& w : in.words) w = rng();
    // Both quotients are exact in every case of the list; the block arithmetic below relies on it.
    const int kr = c.rows / c.toRows, kc = c.columns / c.toColumns;
    for (tile_data_type kind : {kResizeColour, kResizeMask}) {
      Outcome run = Resize(in, c.toRows, c.toColumns, kind, false);
      ASSERT_EQ(run.result, kResizeDone);
      ASSERT_EQ(run.rowsRead, c.rows);
      ASSERT_EQ(run.out.words.size(), size_t(c.toRows * c.toColumns));
      for (int r = 0; r < c.toRows; ++r)
        for (int col = 0; col < c.toColumns; ++col) {
          uint32_t expected = 0;
          // For a mask the loop covers the top byte alone, so the expected lower bytes are zero
          // even though the source holds random bits there.
          for (int shift = kind == kResizeMask ? 24 : 0; shift < 32; shift += 8) {
            int64_t rowSums = 0;
            for (int j = 0; j < kr; ++j) {
              int64_t bytes = 0;
              for (int i = 0; i < kc; ++i) bytes += (in.At(r * kr + j, col * kc + i) >> shift) & 255;
              rowSums += scaled(bytes, kc);
            }
            // The limit matters when 1/k rounds up: at k = 1000 the factor 65.536 becomes 66, and
            // a full sum of 255000 would scale to 257 and spill into the next byte.
            expected |= uint32_t(std::min<int64_t>(scaled(rowSums, kr), 255)) << shift;
          }
          if (kr == 1 && kc == 1) expected = in.At(r, col);  // equal sizes copy whole words
          ASSERT_EQ(run.out.At(r, col), expected)
              << c.rows << "x" << c.columns << " -> " << c.toRows << "x" << c.toColumns << " kind "
              << int(kind) << " at " << r << "," << col;
        }
    }
  }
}

// Bicubic is asked for, but no side grows, so pairs of rows are averaged: 10 and 30 give 20, 30
// and 50 give 40, 200 and 0 give 100. The width is kept, so no column mixes with its neighbour.
TEST_F(Resampling, HalvingOnlyTheHeightBoxFiltersAndCopiesEachRowAcross) {
  Outcome run = Resize(Mask(4, 3, {10, 20, 30, 30, 40, 50, 200, 200, 200, 0, 0, 0}), 2, 3, kResizeMask, true);
  ASSERT_EQ(run.result, kResizeDone);
  EXPECT_EQ(run.out.At(0, 0) >> 24, 20u);
  EXPECT_EQ(run.out.At(0, 2) >> 24, 40u);
  EXPECT_EQ(run.out.At(1, 1) >> 24, 100u);
}

}  // namespace
