// Rows written straight into a plane's tiles: wherever the rows start, whatever their order,
// wherever they stop and whatever the plane held before, it ends up as if every row had been put
// on its own.
#include "raster/tiles/TileRows.h"

#include "raster_test_support.h"

using namespace rastertest;

namespace {

constexpr int kSide = 600;  // 3 x 3 tiles, the last ones partly outside
constexpr uint32_t kFill = 0x00C0FFEE;
constexpr int kNone = -1000000;

struct RowsCase {
  char const* what;
  int top, left, width, rows;
  int late;      // put after all the others; kNone: none
  int never;     // never put; kNone: none
  bool ownRows;  // rows made in the writer's own buffer
  bool painted;  // the plane holds pixels of its own before the rows come
};

RowsCase const kCases[] = {
    {"whole plane from the top", 0, 0, kSide, kSide, kNone, kNone, false, false},
    {"made in place", 0, 0, kSide, kSide, kNone, kNone, true, false},
    {"starting inside a tile, unaligned left", 100, 37, 400, 450, kNone, kNone, true, false},
    {"above and left of the plane", -30, -50, 300, 300, kNone, kNone, false, false},
    {"reaching past the right and bottom", 500, 480, 200, 200, kNone, kNone, true, false},
    {"a row out of order", 0, 0, kSide, kSide, 250, kNone, true, false},
    {"a row never put", 10, 0, kSide, 500, kNone, 479, false, false},
    {"stopping inside a tile taken unfilled", 0, 0, kSide, 300, kNone, kNone, true, false},
    {"the first row of a tile row never put", 0, 0, kSide, kSide, kNone, 240, true, false},
    {"over a plane with pixels, stopping early", 0, 0, kSide, 130, kNone, kNone, true, true},
    {"over a plane with pixels, a row out of order", 0, 0, kSide, kSide, 3, kNone, false, true},
    {"right of the plane", 0, 700, 50, 20, kNone, kNone, false, false},
    {"a run of three across a tile edge", 230, 238, 3, 20, kNone, kNone, true, false},
    {"odd widths at every alignment", 0, 9, 591, 30, kNone, kNone, false, false},
};

class TileRowsCases : public RasterTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(TileRowsCases, PlaneMatchesRowsPutOneByOne) {
  RowsCase const& c = GetParam();
  IPictureDatabase* written = NewDb(kSide, kSide, kFill);
  IPictureDatabase* direct = NewDb(kSide, kSide, kFill);
  std::vector<uint32_t> row(size_t(c.width));
  if (c.painted) {
    // Pixels in every tile before the rows arrive: rows not put must keep them.
    std::vector<uint32_t> old(kSide);
    for (int v = 0; v < kSide; v += 7) {
      for (int h = 0; h < kSide; ++h) old[size_t(h)] = Pattern(h, v, 99);
      written->pb_put(v, 0, kSide, old.data());
      direct->pb_put(v, 0, kSide, old.data());
    }
  }
  auto make = [&](int v, uint32_t* out) {
    for (int h = 0; h < c.width; ++h) out[h] = Pattern(c.left + h, v);
  };
  {
    TileRows rows(written, c.top, c.left, c.width);
    auto put = [&](int v) {
      uint32_t* out = c.ownRows ? rows.Buffer(v) : row.data();
      ASSERT_NE(out, nullptr);
      make(v, out);
      bool const inside = v >= 0 && v < kSide && c.left >= 0 && c.left + c.width <= kSide;
      bool const put = rows.Put(v, out);
      if (inside) {
        EXPECT_TRUE(put) << "row " << v;
      }
    };
    for (int v = c.top; v < c.top + c.rows; ++v)
      if (v != c.late && v != c.never) put(v);
    if (c.late != kNone) put(c.late);
  }  // the tiles still held are given back here
  for (int v = c.top; v < c.top + c.rows; ++v) {
    if (v == c.never) continue;
    make(v, row.data());
    direct->pb_put(v, c.left, c.width, row.data());
  }
  std::vector<uint32_t> a(kSide), b(kSide);
  for (int v = 0; v < kSide; ++v) {
    written->pb_get(v, 0, kSide, a.data());
    direct->pb_get(v, 0, kSide, b.data());
    ASSERT_EQ(a, b) << "row " << v;
  }
}

TEST(TileRowsWithoutAPlane, PutsNothingAndSaysSo) {
  TileRows rows(nullptr, 0, 0, 10);
  std::vector<uint32_t> row(10, 1);
  EXPECT_FALSE(rows.Put(0, row.data()));
  EXPECT_FALSE(rows.Put(5, row.data()));
}

INSTANTIATE_TEST_SUITE_P(Cases, TileRowsCases, ::testing::ValuesIn(kCases),
                         [](testing::TestParamInfo<RowsCase> const& info) {
                           return "Case" + std::to_string(info.index);
                         });

}  // namespace
