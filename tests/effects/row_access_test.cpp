// Rows and columns read past a picture's edges and written back clipped, on a 5 x 4 picture whose
// pixel at (row, column) is row << 8 | column.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "effects/core/RowAccess.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"

namespace {

// Checks readers that always fill the caller's buffer and writers that drop whatever falls outside
// the picture. Pixels are painted with their own position, so a result tells which pixel was
// fetched or left alone. Reads past an edge repeat it, wrap round or give black, depending on the
// reader, and the same rule is tried along rows and columns. Writes use numbered marks instead, to
// show which buffer entry landed where.
constexpr short kWidth = 5, kHeight = 4;
// The row sits above the low eight bits, so At(2, 3) is 0x203 and no two pixels of the picture are
// equal.
uint32_t At(int row, int col) { return uint32_t(row << 8 | col); }

class RowAccessTest : public ::testing::Test {
 protected:
  // Runs once for the suite, before any picture is made.
  static void SetUpTestSuite() { ASSERT_TRUE(RIP_init()); }
  void SetUp() override {
    // Height comes before width here, as row comes before column in the pixel calls.
    pic = make_picture_scrap(kHeight, kWidth, 0);
    ASSERT_NE(pic, nullptr);
    Paint();
  }
  void TearDown() override { dispose_picture(pic); }
  void Paint() {
    for (int r = 0; r < kHeight; ++r)
      for (int c = 0; c < kWidth; ++c) {
        uint32_t v = At(r, c);
        pic->color_db->pb_put(r, c, 1, &v);
      }
  }
  // Reads through color_db and not through the row classes under test, so a fault there cannot
  // hide itself.
  std::vector<uint32_t> Row(int r) {
    std::vector<uint32_t> out(kWidth);
    pic->color_db->pb_get(r, 0, kWidth, out.data());
    return out;
  }
  layer* pic = nullptr;
};

// Columns a read is expected to deliver, as picture columns (the row is fixed).
std::vector<uint32_t> Columns(int row, std::initializer_list<int> cols) {
  std::vector<uint32_t> out;
  for (int c : cols) out.push_back(At(row, c));
  return out;
}

TEST_F(RowAccessTest, ReadsFillTheWholeBufferByTheEdgeRule) {
  struct Case {
    const char* name;
    bool wrap;
    // col may be negative and count may exceed the width. From -3, ten pixels span columns -3 to
    // 6: repeating gives 0 for the first three, and wrapping starts at column 2, since -3 + 5 is
    // 2.
    short row, col, count;
    std::vector<uint32_t> want;
  };
  const Case cases[] = {
      {"pads repeat the edge", false, 1, -3, 10, Columns(1, {0, 0, 0, 0, 1, 2, 3, 4, 4, 4})},
      {"pads wrap", true, 1, -3, 10, Columns(1, {2, 3, 4, 0, 1, 2, 3, 4, 0, 1})},
      {"a pad wider than the picture wraps modulo", true, 2, -7, 19,
       Columns(2, {3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1})},
      {"a row above reads row 0", false, -7, 0, 5, Columns(0, {0, 1, 2, 3, 4})},
      {"a row at the height reads the last", false, kHeight, 0, 5, Columns(3, {0, 1, 2, 3, 4})},
      {"a run wholly to the right repeats the last column", false, 0, 8, 3, Columns(0, {4, 4, 4})},
      {"a run wholly to the left repeats the first column", false, 3, -9, 2, Columns(3, {0, 0})},
      {"a run wholly to the right wraps", true, 0, 6, 3, Columns(0, {1, 2, 3})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Prefilled with a value no painted pixel has, so any entry the reader skips shows up.
    std::vector<uint32_t> got(size_t(c.count), 0xDEADBEEF);
    soften_rows(pic, c.wrap).get(c.row, c.col, c.count, got.data());
    EXPECT_EQ(got, c.want);
  }
}

TEST_F(RowAccessTest, ColumnsReadLikeRows) {
  std::vector<uint32_t> got(8);
  // The column comes first, then the starting row. Rows -2 to 5 are read from a picture with rows
  // 0 to 3, so both ends are padded.
  soften_rows(pic, false).get_column(9, -2, 8, got.data());  // column 9 is read as column 4
  EXPECT_EQ(got, (std::vector<uint32_t>{At(0, 4), At(0, 4), At(0, 4), At(1, 4), At(2, 4), At(3, 4), At(3, 4),
                                        At(3, 4)}));
  // Wrapping goes by the height here: row -2 is read as row 2, and row 4 as row 0.
  soften_rows(pic, true).get_column(1, -2, 8, got.data());
  EXPECT_EQ(got, (std::vector<uint32_t>{At(2, 1), At(3, 1), At(0, 1), At(1, 1), At(2, 1), At(3, 1), At(0, 1),
                                        At(1, 1)}));
}

TEST_F(RowAccessTest, TheShadowReaderPadsWithOpaqueBlack) {
  std::vector<uint32_t> got(7);
  // Columns -1 to 5 reach one pixel past each side, so both pads are seen in one read.
  shadow_rows(pic).get(0, -1, 7, got.data());
  EXPECT_EQ(got, (std::vector<uint32_t>{0xFF000000u, At(0, 0), At(0, 1), At(0, 2), At(0, 3), At(0, 4),
                                        0xFF000000u}));
}

TEST_F(RowAccessTest, WritesKeepOnlyWhatLiesInside) {
  struct Case {
    const char* name;
    short row, col, count;
    // Rows outside the picture are dropped on writing, whereas a read moves them to the nearest
    // row.
    int changedRow;                 // -1: nothing changes
    std::vector<uint32_t> wantRow;  // the changed row afterwards
  };
  const uint32_t m = 0x00ABCD00;  // marked pixels are m + their index in the buffer
  // The buffer is clipped, not shifted: five pixels from column -3 lose their first three, and
  // entries 3 and 4 land in columns 0 and 1.
  const Case cases[] = {
      {"starting left of the picture", 1, -3, 5, 1, {m + 3, m + 4, At(1, 2), At(1, 3), At(1, 4)}},
      {"running past the right", 2, 3, 6, 2, {At(2, 0), At(2, 1), At(2, 2), m + 0, m + 1}},
      {"covering and overhanging both sides", 0, -1, 8, 0, {m + 1, m + 2, m + 3, m + 4, m + 5}},
      {"a row above", -1, 0, 5, -1, {}},
      {"a row at the height", kHeight, 0, 5, -1, {}},
      {"starting at the width", 0, kWidth, 3, -1, {}},
      {"ending before column 0", 0, -4, 4, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the previous case's marks, so each case starts from the same picture.
    Paint();
    std::vector<uint32_t> buf(size_t(c.count));
    for (size_t i = 0; i < buf.size(); ++i) buf[i] = m + uint32_t(i);
    disc_rows(pic).put(c.row, c.col, c.count, buf.data());
    // Every row is compared, so a write that strays into a neighbour is caught. A changedRow of -1
    // matches none, and all four must be as painted.
    for (int r = 0; r < kHeight; ++r) {
      if (r == c.changedRow) EXPECT_EQ(Row(r), c.wantRow) << "row " << r;
      else EXPECT_EQ(Row(r), Columns(r, {0, 1, 2, 3, 4})) << "row " << r;
    }
  }
}

TEST_F(RowAccessTest, ColumnWritesClipLikeRows) {
  std::vector<uint32_t> buf = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  disc_rows(pic).put_column(2, -2, 6, buf.data());
  // Starting at row -2, entry r + 2 lands in row r: 0x33 in row 0 and 0x66 in row 3.
  for (int r = 0; r < kHeight; ++r) EXPECT_EQ(Row(r)[2], buf[size_t(r + 2)]) << "row " << r;
  disc_rows(pic).put_column(kWidth, 0, 4, buf.data());  // outside: nothing
  // A writer that moved column 5 back to the last one, as the readers do, would have left 0x11
  // here.
  EXPECT_EQ(Row(0)[4], At(0, 4));
}

}  // namespace
