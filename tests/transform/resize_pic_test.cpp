// Row resampling: each source row read once in order, each target row written once, and the
// pixels of squeezed, stretched and unchanged sizes.
#include <gtest/gtest.h>

#include <vector>

#include "transform/ResizePic.h"

namespace {

struct Source {
  std::vector<uint32_t> pixels;
  int columns = 0;
  int next = 0;
};

struct Target {
  std::vector<uint32_t> pixels;
  int columns = 0;
  int rows = 0;
};

short read_row(void* state, uint32_t* row) {
  auto* s = static_cast<Source*>(state);
  for (int c = 0; c < s->columns; ++c) row[c] = s->pixels[size_t(s->next * s->columns + c)];
  ++s->next;
  return 0;
}

short write_row(void* state, uint32_t* row) {
  auto* t = static_cast<Target*>(state);
  t->pixels.insert(t->pixels.end(), row, row + t->columns);
  ++t->rows;
  return 0;
}

Target resize(std::vector<uint32_t> pixels, int rows, int columns, int to_rows, int to_columns,
              int* rows_read = nullptr) {
  Source s{std::move(pixels), columns, 0};
  Target t{{}, to_columns, 0};
  EXPECT_EQ(resizepic(false, rows, columns, to_rows, to_columns, read_row, &s, write_row, &t, false,
                      kResizeColour, 0.0, 0.0),
            kResizeDone);
  if (rows_read) *rows_read = s.next;
  return t;
}

TEST(ResizePic, ReadsEverySourceRowOnceAndWritesEveryTargetRow) {
  struct Case {
    int rows, columns, to_rows, to_columns;
  } const cases[] = {{64, 65, 64, 65}, {60, 90, 30, 30}, {1, 1, 30, 30}, {7, 3, 5, 11}, {100, 2, 3, 1}};
  for (auto const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns << " -> " << c.to_rows << "x"
                                    << c.to_columns);
    std::vector<uint32_t> src(size_t(c.rows * c.columns));
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint32_t(i * 2654435761u);
    int read = 0;
    Target t = resize(src, c.rows, c.columns, c.to_rows, c.to_columns, &read);
    EXPECT_EQ(read, c.rows);
    EXPECT_EQ(t.rows, c.to_rows);
    if (c.rows == c.to_rows && c.columns == c.to_columns) {
      EXPECT_EQ(t.pixels, src);  // same size: a copy
    }
  }
}

TEST(ResizePic, SqueezingAveragesEachByteAndStretchingInterpolates) {
  // Two by two blocks of a 4 x 4 picture become its 2 x 2 means.
  std::vector<uint32_t> const src = {
      0x00000000, 0x02040608, 0xFF000000, 0xFF000000,  //
      0x00000000, 0x02040608, 0xFF000000, 0xFF000000,  //
      0x10101010, 0x10101010, 0x20202020, 0x20202020,  //
      0x10101010, 0x10101010, 0x20202020, 0x40404040,  //
  };
  Target t = resize(src, 4, 4, 2, 2);
  EXPECT_EQ(t.pixels, (std::vector<uint32_t>{0x01020304, 0xFF000000, 0x10101010, 0x28282828}));

  // Stretching interpolates with the corners aligned: a third of 0x44 is 0x16 (22.66 truncated), two
  // thirds 0x2D, and the last column reaches 0x43 of it (the step rounded down).
  Target up = resize({0x11223344, 0x55667788}, 1, 2, 2, 4);
  EXPECT_EQ(up.pixels, (std::vector<uint32_t>{0x11223344, 0x2738495A, 0x3E4F6071, 0x54657687, 0x11223344,
                                              0x2738495A, 0x3E4F6071, 0x54657687}));
}

TEST(ResizePic, SizesBelowOneAreRefused) {
  std::vector<uint32_t> one(1);
  Source s{one, 1, 0};
  Target t{{}, 1, 0};
  EXPECT_EQ(resizepic(false, 0, 1, 1, 1, read_row, &s, write_row, &t, false, kResizeColour, 0.0, 0.0),
            kResizeFailed);
  EXPECT_EQ(resizepic(false, 1, 1, 1, 0, read_row, &s, write_row, &t, false, kResizeColour, 0.0, 0.0),
            kResizeFailed);
  EXPECT_EQ(resizepic(true, 0, 0, 0, 0, read_row, &s, write_row, &t, false, kResizeColour, 0.0, 0.0),
            kResizeFailed);
  EXPECT_EQ(s.next, 0);
  EXPECT_EQ(t.rows, 0);
}

}  // namespace
