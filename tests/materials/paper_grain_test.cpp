// The flat paper that stands until paper textures exist, and the grain row copy.

#include <gtest/gtest.h>

#include <vector>

#include "materials/papers/PaperGrain.h"
#include "ScopedRestore.h"

namespace {

TEST(PaperGrain, AFlatPaperOfFullGrain) {
  EXPECT_EQ(grain_ncols, 1);
  EXPECT_EQ(grain_nrows, 1);
  EXPECT_FALSE(GetDirectionalGrain());
  // A direct read of up to 150 texels from any column stays inside the paper and is all 255.
  ASSERT_GE(grain_x_ncols, grain_ncols + kGrainRunOn);
  for (int i = 0; i < grain_ncols + kGrainRunOn; ++i) EXPECT_EQ(grain_body[i], 255) << i;
  std::vector<uint8_t> row(300, 0);
  grain_get(-7, 12345, 300, row.data());
  EXPECT_EQ(row, std::vector<uint8_t>(300, 255));
}

TEST(PaperGrain, RowCopiesWrapAroundThePaper) {
  ScopedRestore<MaterialsState> keep(materials_state);
  // 3 x 2 texels, row r column c holding 10 r + c.
  uint8_t paper[2 * 5] = {0, 1, 2, 0, 1, 10, 11, 12, 10, 11};
  grain_body = paper;
  grain_ncols = 3;
  grain_nrows = 2;
  grain_x_ncols = 5;
  struct Case {
    short row, column;
    std::vector<uint8_t> want;
  } cases[] = {
      {0, 0, {0, 1, 2, 0, 1, 2, 0}},
      {1, 2, {12, 10, 11, 12, 10, 11, 12}},
      {-1, -1, {12, 10, 11, 12, 10, 11, 12}},  // row -1 is row 1, column -1 is column 2
      {4, 7, {1, 2, 0, 1, 2, 0, 1}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out(7);
    grain_get(c.row, c.column, 7, out.data());
    EXPECT_EQ(out, c.want) << c.row << ", " << c.column;
  }
}

TEST(PaperGrain, AResetRecordIsTheFlatPaperAgain) {
  ScopedRestore<MaterialsState> keep(materials_state);
  uint8_t paper[2 * 5] = {};
  grain_body = paper;
  grain_ncols = 3;
  grain_nrows = 2;
  grain_x_ncols = 5;
  grain_x_offset = 7;
  materials_state = MaterialsState{};
  EXPECT_EQ(grain_ncols, 1);
  EXPECT_EQ(grain_nrows, 1);
  EXPECT_EQ(grain_x_offset, 0);
  ASSERT_NE(grain_body, nullptr);
  for (int i = 0; i < grain_ncols + kGrainRunOn; ++i) EXPECT_EQ(grain_body[i], 255) << i;
}

}  // namespace
