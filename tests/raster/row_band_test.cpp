// Rows gathered into bands and put as rectangles: wherever the rows start, whatever their order,
// and however the band is left, the plane ends up as if every row had been put on its own.
#include "raster/tiles/RowBand.h"

#include "raster_test_support.h"

using namespace rastertest;

namespace {

constexpr int kSide = 600;  // 3 x 3 tiles, the last ones partly outside
constexpr uint32_t kFill = 0x00C0FFEE;
constexpr int kNone = -1000000;

struct BandCase {
  char const* what;
  int top, left, width, rows;
  int late;      // put after all the others; kNone: none
  int never;     // never put; kNone: none
  bool ownRows;  // rows made in the band's own buffer
};

BandCase const kCases[] = {
    {"whole plane from the top", 0, 0, kSide, kSide, kNone, kNone, false},
    {"made in place", 0, 0, kSide, kSide, kNone, kNone, true},
    {"starting inside a tile, unaligned left", 100, 37, 400, 450, kNone, kNone, true},
    {"above and left of the plane", -30, -50, 300, 300, kNone, kNone, false},
    {"reaching past the right and bottom", 500, 480, 200, 200, kNone, kNone, true},
    {"a row out of order", 0, 0, kSide, kSide, 250, kNone, true},
    {"a row never put", 10, 0, kSide, 500, kNone, 479, false},
};

class RowBands : public RasterTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(RowBands, PlaneMatchesRowsPutOneByOne) {
  BandCase const& c = GetParam();
  IPictureDatabase* banded = NewDb(kSide, kSide, kFill);
  IPictureDatabase* direct = NewDb(kSide, kSide, kFill);
  std::vector<uint32_t> row(size_t(c.width));
  auto make = [&](int v, uint32_t* out) {
    for (int h = 0; h < c.width; ++h) out[h] = Pattern(c.left + h, v);
  };
  {
    RowBand band(banded, c.top, c.left, c.width);
    auto put = [&](int v) {
      uint32_t* out = c.ownRows ? band.Buffer(v) : row.data();
      ASSERT_NE(out, nullptr);
      make(v, out);
      bool const inside = v >= 0 && v < kSide && c.left >= 0 && c.left + c.width <= kSide;
      bool const put = band.Put(v, out);
      if (inside) {
        EXPECT_TRUE(put) << "row " << v;
      }
    };
    for (int v = c.top; v < c.top + c.rows; ++v)
      if (v != c.late && v != c.never) put(v);
    if (c.late != kNone) put(c.late);
  }  // what is still gathered is put here
  for (int v = c.top; v < c.top + c.rows; ++v) {
    if (v == c.never) continue;
    make(v, row.data());
    direct->pb_put(v, c.left, c.width, row.data());
  }
  std::vector<uint32_t> a(kSide), b(kSide);
  for (int v = 0; v < kSide; ++v) {
    banded->pb_get(v, 0, kSide, a.data());
    direct->pb_get(v, 0, kSide, b.data());
    ASSERT_EQ(a, b) << "row " << v;
  }
}

// Rows are gathered, not put one by one: the plane changes only when a band is complete or the
// band is flushed, and a row made in the band's buffer is not copied again.
class RowBandGathering : public RasterTest {};

TEST_F(RowBandGathering, ABandReachesThePlaneWhenCompleteOrFlushed) {
  IPictureDatabase* plane = NewDb(kSide, kSide, kFill);
  RowBand band(plane, 0, 0, kSide);
  std::vector<uint32_t> row(kSide);
  uint32_t* previous = nullptr;
  for (int v = 0; v < kTileSide + 10; ++v) {
    uint32_t* out = band.Buffer(v);
    ASSERT_NE(out, nullptr);
    if (v % kTileSide != 0) {
      EXPECT_EQ(out, previous + kSide) << "row " << v << " follows the one before";
    }
    previous = out;
    for (int h = 0; h < kSide; ++h) out[h] = Pattern(h, v);
    ASSERT_TRUE(band.Put(v, out));
    plane->pb_get(v, 0, kSide, row.data());
    // Only the row that completes the first band finds itself in the plane at once.
    EXPECT_EQ(row[5], v == kTileSide - 1 ? Pattern(5, v) : kFill) << "row " << v;
  }
  ASSERT_TRUE(band.Flush());
  plane->pb_get(kTileSide + 9, 0, kSide, row.data());
  EXPECT_EQ(row[5], Pattern(5, kTileSide + 9));
}

// Rows that give a constant position the value it holds throughout leave it without a tile (a
// blank page read row by row takes no memory for its pixels); any other value, or a position
// that has a tile already, is written as before.
TEST_F(RowBandGathering, APositionGivenItsOwnValueMakesNoTile) {
  constexpr uint32_t kOther = 0x00123456;
  const struct {
    const char* what;
    uint32_t value;       // every row's value
    int oddX, oddY;       // one pixel of another value; -1: none
    bool paintedFirst;    // position (0, 0) has a tile of another value before
    int tilesMade[3][3];  // per position [ty][tx]: 1 when it has a tile after
  } cases[] = {
      {"the plane's own value throughout", kFill, -1, -1, false, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
      {"one pixel of another value", kFill, 300, 250, false, {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}},
      {"one pixel in a tile partly outside", kFill, 599, 599, false, {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}},
      {"another value throughout", kOther, -1, -1, false, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}},
      {"over a tile painted before", kFill, -1, -1, true, {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    IPictureDatabase* plane = NewDb(kSide, kSide, kFill);
    if (c.paintedFirst) {
      const std::vector<uint32_t> painted(10, kOther);
      ASSERT_TRUE(plane->pb_put(3, 3, 10, painted.data()));
    }
    {
      RowBand band(plane, 0, 0, kSide);
      for (int v = 0; v < kSide; ++v) {
        uint32_t* out = band.Buffer(v);
        ASSERT_NE(out, nullptr);
        std::fill_n(out, kSide, c.value);
        if (v == c.oddY) out[c.oddX] = kOther ^ 1;
        ASSERT_TRUE(band.Put(v, out));
      }
    }
    for (int ty = 0; ty < 3; ++ty)
      for (int tx = 0; tx < 3; ++tx)
        EXPECT_EQ(plane->ControlAt(tx, ty)->tile != nullptr, c.tilesMade[ty][tx] == 1) << tx << ", " << ty;
    std::vector<uint32_t> row(kSide);
    for (int v = 0; v < kSide; ++v) {
      ASSERT_TRUE(plane->pb_get(v, 0, kSide, row.data()));
      for (int h = 0; h < kSide; ++h)
        ASSERT_EQ(row[size_t(h)], v == c.oddY && h == c.oddX ? (kOther ^ 1) : c.value) << h << ", " << v;
    }
  }
}

// Rows put again (the row put last, once more) reach the plane as that row put on its own: runs
// of them from a band's first row, across the end of a tile row, after a row of its own inside a
// band, after a row out of order, and rows of the plane's own value again make no tile.
TEST_F(RowBandGathering, ARowPutAgainIsTheRowPutLast) {
  const struct {
    const char* what;
    bool (*again)(int v);
    bool blank;      // every row made is the plane's own value
    bool ownRows;    // rows made in the band's own buffer
    int outOfOrder;  // a row made first, out of order; kNone: none
  } cases[] = {
      {"every row after the first", [](int v) { return v > 0; }, false, true, kNone},
      {"a blank plane", [](int v) { return v > 0; }, true, true, kNone},
      {"runs across the end of a tile row", [](int v) { return (v > 230 && v < 250) || v % 7 != 0; }, false,
       true, kNone},
      {"after rows of their own inside a band", [](int v) { return v % 10 > 4; }, false, false, kNone},
      {"alternating", [](int v) { return v % 2 == 1; }, false, true, kNone},
      {"with a row put out of order first", [](int v) { return v >= 300 && v < 320; }, false, true, 299},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    IPictureDatabase* banded = NewDb(kSide, kSide, kFill);
    IPictureDatabase* direct = NewDb(kSide, kSide, kFill);
    std::vector<uint32_t> row(kSide), last(kSide);
    auto make = [&](int v, uint32_t* out) {
      for (int h = 0; h < kSide; ++h) out[h] = c.blank ? kFill : Pattern(h, v);
    };
    {
      RowBand band(banded, 0, 0, kSide);
      if (c.outOfOrder != kNone) {
        make(c.outOfOrder, row.data());
        ASSERT_TRUE(band.Put(c.outOfOrder, row.data()));
      }
      for (int v = 0; v < kSide; ++v) {
        if (v == c.outOfOrder) continue;
        if (c.again(v) && (v > 0 || c.outOfOrder != kNone)) {
          ASSERT_TRUE(band.PutAgain(v)) << v;
          continue;
        }
        uint32_t* out = c.ownRows ? band.Buffer(v) : row.data();
        make(v, out);
        ASSERT_TRUE(band.Put(v, out)) << v;
      }
    }
    // The same rows, each put on its own.
    bool started = false;
    if (c.outOfOrder != kNone) {
      make(c.outOfOrder, last.data());
      direct->pb_put(c.outOfOrder, 0, kSide, last.data());
      started = true;
    }
    for (int v = 0; v < kSide; ++v) {
      if (v == c.outOfOrder) continue;
      if (!(c.again(v) && started)) make(v, last.data());
      started = true;
      direct->pb_put(v, 0, kSide, last.data());
    }
    std::vector<uint32_t> a(kSide), b(kSide);
    for (int v = 0; v < kSide; ++v) {
      banded->pb_get(v, 0, kSide, a.data());
      direct->pb_get(v, 0, kSide, b.data());
      ASSERT_EQ(a, b) << "row " << v;
    }
    if (c.blank) {
      int tiles = 0;
      for (int i = 0; i < banded->GetPositions(); ++i) tiles += banded->GetTileControl(i)->tile != nullptr;
      EXPECT_EQ(tiles, 0);
    }
  }
  RowBand fresh(NewDb(kSide, kSide, kFill), 0, 0, kSide);
  EXPECT_FALSE(fresh.PutAgain(0)) << "no row was put before";
}

TEST(RowBandWithoutAPlane, PutsNothingAndSaysSo) {
  RowBand band(nullptr, 0, 0, 10);
  std::vector<uint32_t> row(10, 1);
  EXPECT_FALSE(band.Put(0, row.data()));
  EXPECT_FALSE(band.Put(5, row.data()));
}

INSTANTIATE_TEST_SUITE_P(Cases, RowBands, ::testing::ValuesIn(kCases),
                         [](testing::TestParamInfo<BandCase> const& info) {
                           return "Case" + std::to_string(info.index);
                         });

}  // namespace
