// The whole-word bicubic passes of colour pixels and masks held bit for bit to the per-tap passes,
// byte by byte: each pass in each form this processor runs over row widths around the vector
// widths, enlargements and reductions, and rows built to reach the extremes of the sums; and the
// whole resampling against a model made of the per-tap passes with the edge rows and columns
// repeated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "RowPlane.h"
#include "transform/CubicPixelRows.h"
#include "transform/CubicTables.h"
#include "transform/ResizePic.h"
#include "transform/ResizeRows.h"

namespace {

constexpr CubicBytesForm kForms[] = {CubicBytesForm::kScalar, CubicBytesForm::kSse2, CubicBytesForm::kAvx2};
const char* const kFormNames[] = {"scalar", "SSE2", "AVX2"};

uint8_t Byte(uint32_t word, int b) { return uint8_t(word >> (8 * b)); }

// Source rows: random words, and rows whose bytes swing between 0 and 255 so that the negative
// and positive weights meet the largest sums of either sign.
std::vector<std::vector<uint32_t>> SourceRows(int width, std::mt19937& rng) {
  std::vector<std::vector<uint32_t>> rows(4, std::vector<uint32_t>(size_t(width)));
  for (int i = 0; i < width; ++i) {
    rows[0][size_t(i)] = rng();
    rows[1][size_t(i)] = i % 2 ? 0xFF00FF00u : 0x00FF00FFu;
    rows[2][size_t(i)] = (i / 2) % 2 ? 0xFFFFFFFFu : 0u;
    rows[3][size_t(i)] = i % 3 == 1 ? 0xFFFFFFFFu : 0u;
  }
  return rows;
}

struct Sizes {
  int from, to;
};

// Widths of 1 to 9 (below, at and above a vector's four and eight columns), each enlarged and
// reduced, and longer rows with uneven steps.
const Sizes kWidths[] = {{1, 1},  {1, 5},  {2, 1},   {2, 9},    {3, 2},     {3, 7},     {4, 4},    {4, 11},
                         {5, 3},  {7, 1},  {7, 3},   {7, 13},   {7, 29},    {8, 8},     {8, 17},   {9, 4},
                         {9, 33}, {17, 6}, {33, 45}, {100, 37}, {100, 137}, {251, 344}, {344, 251}};

TEST(CubicPixelRows, AcrossEqualsThePerTapPassOnEveryByte) {
  ASSERT_TRUE(init_cubic_tables());
  std::mt19937 rng(20261217);
  for (Sizes const& s : kWidths) {
    const CubicColumns columns(s.from, s.to);
    const std::vector<int64_t> xs = fixed_positions(s.from, s.to);
    std::vector<int> taps(static_cast<size_t>(s.to));
    std::vector<uint8_t> phases(static_cast<size_t>(s.to));
    for (size_t i = 0; i < xs.size(); ++i) {
      taps[i] = int(xs[i] >> 16) - 1;
      phases[i] = uint8_t((xs[i] >> 8) & 255);
    }
    for (auto const& row : SourceRows(s.from, rng)) {
      std::vector<int32_t> expected[4];
      for (int b = 0; b < 4; ++b) {
        std::vector<int32_t> values(static_cast<size_t>(s.from));
        for (int i = 0; i < s.from; ++i) values[size_t(i)] = Byte(row[size_t(i)], b);
        expected[b].resize(size_t(s.to));
        cubic_inter_horizontal(values.data(), s.from, taps.data(), phases.data(), s.to, expected[b].data());
      }
      for (size_t f = 0; f < std::size(kForms); ++f) {
        if (!cubic_bytes_form_available(kForms[f])) continue;
        std::vector<int16_t> out(size_t(s.to) * 4, int16_t(-32768));
        cubic_bytes_horizontal(row.data(), columns, out.data(), kForms[f]);
        for (int i = 0; i < s.to; ++i)
          for (int b = 0; b < 4; ++b)
            ASSERT_EQ(out[size_t(4 * i + b)], expected[b][size_t(i)])
                << kFormNames[f] << " " << s.from << " -> " << s.to << " column " << i << " byte " << b;
      }
    }
  }
}

TEST(CubicPixelRows, InteriorColumnsAreThoseWhoseTapsLieInTheRow) {
  ASSERT_TRUE(init_cubic_tables());
  for (Sizes const& s : kWidths) {
    const CubicColumns c(s.from, s.to);
    for (int i = 0; i < s.to; ++i) {
      const bool inside = c.taps[size_t(i)] >= 0 && c.taps[size_t(i)] + 3 < s.from;
      EXPECT_EQ(inside, i >= c.interiorBegin && i < c.interiorEnd)
          << s.from << " -> " << s.to << " column " << i;
    }
  }
}

// Each form's blend of four rows across against cubic_inter_vertical on each byte's values.
void ExpectBlendsAsPerTap(std::vector<int16_t> const (&rows)[4], int count, int phase,
                          std::string const& what) {
  std::vector<uint32_t> expected(static_cast<size_t>(count), 0);
  for (int b = 0; b < 4; ++b) {
    std::vector<int32_t> field[4];
    int32_t const* pointers[4];
    for (int t = 0; t < 4; ++t) {
      for (int i = 0; i < count; ++i) field[t].push_back(rows[t][size_t(4 * i + b)]);
      pointers[t] = field[t].data();
    }
    std::vector<int32_t> blended(static_cast<size_t>(count));
    cubic_inter_vertical(pointers, uint8_t(phase), count, 255, blended.data());
    for (int i = 0; i < count; ++i) expected[size_t(i)] |= uint32_t(blended[size_t(i)]) << (8 * b);
  }
  int16_t const* const pointers[4] = {rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data()};
  for (size_t f = 0; f < std::size(kForms); ++f) {
    if (!cubic_bytes_form_available(kForms[f])) continue;
    std::vector<uint32_t> out(static_cast<size_t>(count), 0xDEADBEEFu);
    cubic_bytes_vertical(pointers, uint8_t(phase), count, out.data(), kForms[f]);
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(out[size_t(i)], expected[size_t(i)])
          << kFormNames[f] << " " << what << " phase " << phase << " word " << i;
  }
}

TEST(CubicPixelRows, BlendEqualsThePerTapPassOnEveryByte) {
  ASSERT_TRUE(init_cubic_tables());
  std::mt19937 rng(71);
  // Values as the pass across leaves them: -1020 .. 9180, the extremes included.
  std::uniform_int_distribution<int> value(-1020, 9180);
  const int extremes[] = {-1020, 9180, 0, 8160};
  for (int count : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 33}) {
    for (int phase : {0, 1, 64, 127, 128, 200, 255}) {
      // Random values; the extremes mixed; the largest sum (the inner rows at the top, the
      // outer ones, weighted negatively, at the bottom) and the smallest.
      for (int fill = 0; fill < 4; ++fill) {
        const auto pick = [&](int t, size_t j) {
          const bool inner = t == 1 || t == 2;
          switch (fill) {
            case 0:
              return value(rng);
            case 1:
              return extremes[(j + size_t(t)) % 4];
            case 2:
              return inner ? 9180 : -1020;
            default:
              return inner ? -1020 : 9180;
          }
        };
        std::vector<int16_t> rows[4];
        for (int t = 0; t < 4; ++t) {
          rows[t].resize(size_t(count) * 4);
          for (size_t j = 0; j < rows[t].size(); ++j) rows[t][j] = int16_t(pick(t, j));
        }
        ExpectBlendsAsPerTap(rows, count, phase,
                             "count " + std::to_string(count) + " fill " + std::to_string(fill));
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Every value the pass across can give, in each row in another order, under every phase: the
// sums meet each rounding step from both sides.
TEST(CubicPixelRows, BlendRoundsAsThePerTapPassUnderEveryPhase) {
  ASSERT_TRUE(init_cubic_tables());
  constexpr int kValues = 9180 + 1020 + 1, kCount = (kValues + 3) / 4;
  const int strides[4] = {1, 7919, 4099, 10193};  // each prime to kValues
  std::vector<int16_t> rows[4];
  for (int t = 0; t < 4; ++t)
    for (int j = 0; j < 4 * kCount; ++j)
      rows[t].push_back(int16_t(-1020 + int64_t(j) * strides[t] % kValues));
  for (int phase = 0; phase < 256 && !HasFatalFailure(); ++phase)
    ExpectBlendsAsPerTap(rows, kCount, phase, "sweep");
}

// The whole resampling, through resizepic.
using Plane = RowPlane;

// Byte b of every pixel through the per-tap passes: output row r blends the rows across of source
// rows floor(y) - 1 .. floor(y) + 2, each taken as the nearest row of the picture.
std::vector<int32_t> ModelField(Plane const& in, int b, int toRows, int toColumns) {
  const std::vector<int64_t> xs = fixed_positions(in.columns, toColumns),
                             ys = fixed_positions(in.rows, toRows);
  std::vector<int> taps(static_cast<size_t>(toColumns));
  std::vector<uint8_t> phases(static_cast<size_t>(toColumns));
  for (size_t i = 0; i < xs.size(); ++i) {
    taps[i] = int(xs[i] >> 16) - 1;
    phases[i] = uint8_t((xs[i] >> 8) & 255);
  }
  std::vector<std::vector<int32_t>> across(size_t(in.rows), std::vector<int32_t>(size_t(toColumns)));
  for (int r = 0; r < in.rows; ++r) {
    std::vector<int32_t> values(static_cast<size_t>(in.columns));
    for (int c = 0; c < in.columns; ++c) values[size_t(c)] = Byte(in.words[size_t(r * in.columns + c)], b);
    cubic_inter_horizontal(values.data(), in.columns, taps.data(), phases.data(), toColumns,
                           across[size_t(r)].data());
  }
  std::vector<int32_t> out;
  for (int r = 0; r < toRows; ++r) {
    const int k = int(ys[size_t(r)] >> 16);
    int32_t const* rows[4];
    for (int t = 0; t < 4; ++t) rows[t] = across[size_t(std::clamp(k - 1 + t, 0, in.rows - 1))].data();
    std::vector<int32_t> blended(static_cast<size_t>(toColumns));
    cubic_inter_vertical(rows, uint8_t((ys[size_t(r)] >> 8) & 255), toColumns, 255, blended.data());
    out.insert(out.end(), blended.begin(), blended.end());
  }
  return out;
}

TEST(CubicPixelRows, ResamplingColourAndMaskEqualsThePerTapModel) {
  ASSERT_TRUE(init_cubic_tables());
  struct Case {
    int rows, columns, toRows, toColumns;
  };
  // Each side up, down or kept, so long as one grows (a reduction in both is box filtered).
  const Case cases[] = {{1, 1, 3, 5},   {1, 7, 1, 13},   {2, 2, 5, 3},   {3, 3, 7, 2},
                        {3, 7, 8, 3},   {5, 1, 9, 2},    {7, 2, 4, 9},   {9, 7, 4, 13},
                        {6, 17, 16, 5}, {13, 33, 5, 45}, {20, 9, 41, 8}, {31, 40, 23, 55}};
  std::mt19937 rng(3);
  for (Case const& c : cases) {
    for (int pattern = 0; pattern < 2; ++pattern) {
      Plane in{c.rows, c.columns, {}};
      for (int r = 0; r < c.rows; ++r)
        for (int i = 0; i < c.columns; ++i)
          in.words.push_back(pattern ? ((r + i) % 2 ? 0xFFFFFFFFu : 0u) : rng());
      const std::string what = std::to_string(c.rows) + "x" + std::to_string(c.columns) + " -> " +
                               std::to_string(c.toRows) + "x" + std::to_string(c.toColumns);
      for (tile_data_type kind : {kResizeColour, kResizeMask}) {
        Plane source = in, out{0, c.toColumns, {}};
        ASSERT_EQ(resizepic(true, c.rows, c.columns, c.toRows, c.toColumns, GetPlaneRow, &source, PutPlaneRow,
                            &out, false, kind, 0, 0),
                  kResizeDone)
            << what;
        ASSERT_EQ(out.rows, c.toRows) << what;
        ASSERT_LE(source.next, c.rows) << what;
        // A mask is the top byte alone; the bytes below it in the source are no part of it.
        const int bytes = kind == kResizeMask ? 1 : 4;
        std::vector<uint32_t> expected(size_t(c.toRows * c.toColumns), 0);
        for (int b = 4 - bytes; b < 4; ++b) {
          const std::vector<int32_t> field = ModelField(in, b, c.toRows, c.toColumns);
          for (size_t j = 0; j < field.size(); ++j) expected[j] |= uint32_t(field[j]) << (8 * b);
        }
        for (size_t j = 0; j < expected.size(); ++j)
          ASSERT_EQ(out.words[j], expected[j]) << what << " kind " << int(kind) << " pixel " << j;
      }
    }
  }
}

}  // namespace
