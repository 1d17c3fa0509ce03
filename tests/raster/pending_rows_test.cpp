// A tile given one value without its words written (a new layer's tile on its first write): only
// the rows asked for are written, and every reader, writer, page-out, copy and undo step sees the
// value in the rows not written yet.
#include <functional>
#include <string>

#include "raster/tiles/TileRows.h"
#include "raster_test_support.h"

using namespace rastertest;

namespace {

constexpr int kSide = 480;  // 2 x 2 tiles
constexpr uint32_t kFill = 0x80FF00FFu;

class PendingRows : public RasterTest {
 protected:
  void SetUp() override {
    RasterTest::SetUp();
    d = NewDb(kSide, kSide, kFill);
    // The tiles the cases get next hold other values in every word: a pending row read from
    // memory, not as its value, shows.
    for (int i = 0; i < 4; ++i) {
      ITile* t = d->load_tile(short(i % 2), short(i / 2), true, false);
      ASSERT_NE(t, nullptr);
      std::fill_n(t->GetData(), kTileWords, 0xBAD0BAD0u);
    }
    d->free_database();
  }

  uint32_t& At(int x, int y) { return model[size_t(y) * kSide + x]; }

  // Loads tile (tx, ty) for writing as a stroke's first dab does and writes `rows` of it through
  // Row() with a pattern; the model follows.
  ITile* Paint(int tx, int ty, std::initializer_list<int> rows, uint32_t salt = 0) {
    ITile* t = d->load_tile(short(tx), short(ty), true, false);
    if (!t) return nullptr;
    for (int r : rows) {
      uint32_t* p = t->Row(r);
      for (int x = 0; x < kTileSide; ++x)
        p[x] = At(tx * kTileSide + x, ty * kTileSide + r) = Pattern(tx * kTileSide + x, r, salt);
    }
    return t;
  }

  // The whole plane read row by row equals the model.
  void ExpectPlane(IPictureDatabase* db, std::vector<uint32_t> const& want, std::string const& when) {
    SCOPED_TRACE(when);
    std::vector<uint32_t> row(kSide);
    for (int y = 0; y < kSide; ++y) {
      ASSERT_TRUE(db->pb_get(y, 0, kSide, row.data()));
      for (int x = 0; x < kSide; ++x) ASSERT_EQ(row[x], want[size_t(y) * kSide + x]) << x << "," << y;
    }
  }

  IPictureDatabase* d = nullptr;
  std::vector<uint32_t> model = std::vector<uint32_t>(size_t(kSide) * kSide, kFill);
};

TEST_F(PendingRows, AFirstWriteWritesOnlyTheRowsAskedFor) {
  ITile* t = Paint(0, 0, {5, 239});
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->RowPending(5));
  EXPECT_FALSE(t->RowPending(239));
  EXPECT_TRUE(t->RowPending(0));
  EXPECT_TRUE(t->RowPending(6));
  EXPECT_TRUE(t->RowPending(238));
  // Asking for the whole tile writes the rest with the value.
  uint32_t const* all = t->GetData();
  EXPECT_FALSE(t->HasPendingRows());
  EXPECT_EQ(all[6 * kTileSide + 17], kFill);
  EXPECT_EQ(all[5 * kTileSide + 17], Pattern(17, 5));
  EXPECT_EQ(all[kTileWords - 1], Pattern(239, 239));
}

// Every reader over rows written and rows pending, in a tile painted on two rows, a tile loaded for
// reading only and a tile never loaded. None but the ones handing out tile memory writes a row.
TEST_F(PendingRows, EveryReaderSeesTheValueInRowsNotWritten) {
  ITile* painted = Paint(0, 0, {0, 7, 239});
  ASSERT_NE(painted, nullptr);
  ASSERT_NE(d->load_tile(1, 0, false, false), nullptr);
  Paint(1, 1, {120});
  IPictureDatabase* undo = NewDb(kSide, kSide, 0);  // no position saved: reads go to the live plane
  struct Reader {
    char const* name;
    bool writes_rows;
    std::function<uint32_t(int x, int y)> read;
  };
  std::vector<uint32_t> buf(kSide);
  Reader const readers[] = {
      {"pb_get", false, [&](int x, int y) { return d->pb_get(y, x, 1, buf.data()) ? buf[0] : 0xDEAD; }},
      {"pb_get run", false,
       [&](int x, int y) { return d->pb_get(y, 0, kSide, buf.data()) ? buf[x] : 0xDEAD; }},
      {"pb_get_extended", false,
       [&](int x, int y) { return d->pb_get_extended(y, x - 3, 6, buf.data()) ? buf[3] : 0xDEAD; }},
      {"pb_get_column", false,
       [&](int x, int y) { return d->pb_get_column(0, x, kSide, buf.data()) ? buf[y] : 0xDEAD; }},
      {"pb_get_rect", false,
       [&](int x, int y) {
         Rect r{short(y), short(x - 1 < 0 ? x : x - 1), short(y + 1), short(x + 1)};
         return d->pb_get_rect(&r, buf.data()) ? buf[x - r.left] : 0xDEAD;
       }},
      {"GetPixel", false, [&](int x, int y) { return d->GetPixel(y, x); }},
      {"GetMaskPixel (top byte)", false,
       [&](int x, int y) { return d->GetMaskPixel(y, 4 * x + 3) | (At(x, y) & 0x00FFFFFFu); }},
      {"pb_get_mask_packed", false,
       [&](int x, int y) {
         uint8_t b[4];
         if (!d->pb_get_mask_packed(y, 4 * x, 4, b, false)) return 0xDEADu;
         return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
       }},
      {"pb_get_mask_packed_rows", false,
       [&](int x, int y) {
         uint8_t b[2][4];  // the row asked for and the one below, or above on the last row
         int const top = y + 1 < kSide ? y : y - 1;
         if (!d->pb_get_mask_packed_rows(top, 4 * x, 4, 2, &b[0][0], 4, false)) return 0xDEADu;
         uint8_t const* row = b[y - top];
         return uint32_t(row[0]) | uint32_t(row[1]) << 8 | uint32_t(row[2]) << 16 | uint32_t(row[3]) << 24;
       }},
      {"pb_get_mask", false,
       [&](int x, int y) {
         uint32_t w = 0x00FFFFFFu & At(x, y);
         return d->pb_get_mask(y, 4 * x + 3, 1, &w, 3, false) ? w : 0xDEADu;
       }},
      {"pb_get_combined", false,
       [&](int x, int y) { return undo->pb_get_combined(d, y, 0, kSide, buf.data()) ? buf[x] : 0xDEAD; }},
      {"load_unaligned_tile", true,
       [&](int x, int y) {
         Rect r{short(y), short(x), short(y + kTileSide), short(x + kTileSide)};
         ITile* t = d->load_unaligned_tile(&r, true);
         return t ? t->GetData()[0] : 0xDEADu;
       }},
      {"pb_get_scanline", true,
       [&](int x, int y) {
         ScanLineIter it;
         if (!d->pb_get_scanline(y, x, 1, buf.data(), it)) return 0xDEADu;
         return *static_cast<uint32_t*>(it);
       }},
  };
  struct Where {
    int x, y;
  };
  Where const places[] = {{0, 0},    {3, 7},     {239, 239}, {100, 8},   {100, 100},
                          {300, 10}, {479, 239}, {250, 360}, {300, 250}, {10, 470}};
  for (Reader const& r : readers) {
    for (Where w : places) ASSERT_EQ(r.read(w.x, w.y), At(w.x, w.y)) << r.name << " at " << w.x << "," << w.y;
    if (!r.writes_rows) {
      EXPECT_TRUE(painted->RowPending(100) && painted->RowPending(8)) << r.name << " wrote rows it only read";
    }
  }
}

// Each writer on a tile with rows pending: what it does not replace keeps the value.
TEST_F(PendingRows, WritersKeepTheValueAroundWhatTheyWrite) {
  uint32_t const v = 0x11223344u;
  struct Writer {
    char const* name;
    std::function<void()> write;
  };
  Writer const writers[] = {
      {"pb_put",
       [&] {
         d->pb_put(10, 5, 1, &v);
         At(5, 10) = v;
       }},
      {"pb_put over a tile's whole row and into the next",
       [&] {
         std::vector<uint32_t> run(300, v);
         d->pb_put(14, 0, 300, run.data());
         for (int x = 0; x < 300; ++x) At(x, 14) = v;
       }},
      {"pb_put_nomask",
       [&] {
         d->pb_put_nomask(11, 6, 1, &v);
         At(6, 11) = (At(6, 11) & 0xFF000000u) | (v & 0x00FFFFFFu);
       }},
      {"pb_put_alpha",
       [&] {
         d->pb_put_alpha(12, 7, 1, &v);
         At(7, 12) = (At(7, 12) & 0x00FFFFFFu) | (v & 0xFF000000u);
       }},
      {"pb_put_column",
       [&] {
         std::vector<uint32_t> col(30, v);
         d->pb_put_column(225, 8, 30, col.data());
         for (int y = 225; y < 255; ++y) At(8, y) = v;
       }},
      {"pb_put_rect",
       [&] {
         Rect r{230, 230, 250, 250};
         std::vector<uint32_t> px(400, v);
         d->pb_put_rect(&r, px.data());
         for (int y = 230; y < 250; ++y)
           for (int x = 230; x < 250; ++x) At(x, y) = v;
       }},
      {"pb_put_mask_packed",
       [&] {
         uint8_t b = 0x5A;
         d->pb_put_mask_packed(13, 4 * 9 + 1, 1, &b);
         At(9, 13) = (At(9, 13) & 0xFFFF00FFu) | 0x5A00u;
       }},
      {"pb_put_mask_packed over a tile's whole row and into the next",
       [&] {
         std::vector<uint8_t> run(4 * 300, 0x5A);
         d->pb_put_mask_packed(15, 0, 4 * 300, run.data());
         for (int x = 0; x < 300; ++x) At(x, 15) = 0x5A5A5A5Au;
       }},
      {"pb_put_mask_packed_rows: whole tile rows and part of the next tile, across a tile row",
       [&] {
         int const n = 4 * kTileSide + 6, rows = 4;
         std::vector<uint8_t> band(size_t(n) * rows);
         for (size_t i = 0; i < band.size(); ++i) band[i] = uint8_t(i * 7 + 1);
         d->pb_put_mask_packed_rows(238, 0, n, rows, band.data(), n);
         for (int i = 0; i < rows; ++i)
           for (int k = 0; k < n; ++k) {
             uint32_t& w = At(k / 4, 238 + i);
             int const shift = 8 * (k % 4);
             w = (w & ~(0xFFu << shift)) | uint32_t(band[size_t(i * n + k)]) << shift;
           }
       }},
      {"invert_mask_database (rows 0-1)",
       [&] {
         d->invert_mask_database(2, 4 * kSide);
         for (int y = 0; y < 2; ++y)
           for (int x = 0; x < kSide; ++x) At(x, y) = ~At(x, y);
       }},
  };
  for (Writer const& w : writers) {
    // Every tile with rows pending when the writer comes: painted on one row, or loaded to read.
    Paint(0, 0, {100});
    d->load_tile(1, 0, false, false);
    d->load_tile(0, 1, false, false);
    w.write();
    ExpectPlane(d, model, w.name);
    if (HasFatalFailure()) return;
  }
}

TEST_F(PendingRows, AWholeRowPutLeavesTheOtherRowsPending) {
  ITile* t = d->load_tile(0, 0, false, false);
  ASSERT_NE(t, nullptr);
  std::vector<uint32_t> row(kTileSide);
  for (int x = 0; x < kTileSide; ++x) row[size_t(x)] = At(x, 3) = Pattern(x, 3);
  ASSERT_TRUE(d->pb_put(3, 0, kTileSide, row.data()));
  EXPECT_FALSE(t->RowPending(3));
  EXPECT_TRUE(t->RowPending(2));
  EXPECT_TRUE(t->RowPending(4));
  // The whole tile asked for: the rest written with the value, the row put kept.
  uint32_t const* all = t->GetData();
  EXPECT_EQ(all[3 * kTileSide + 17], Pattern(17, 3));
  EXPECT_EQ(all[4 * kTileSide + 17], kFill);
  ExpectPlane(d, model, "after the tile was asked for");
}

// Paging out a tile with rows pending writes the value for them (or keeps the position as the
// value when nothing else was written); it reads back the same.
TEST_F(PendingRows, PagingOutAndBackKeepsEveryPixel) {
  struct Case {
    char const* name;
    std::function<void(ITile*)> paint;
    bool stays_one_value;
  };
  Case const cases[] = {
      {"nothing written", [](ITile*) {}, true},
      {"a row written with the value itself", [](ITile* t) { std::fill_n(t->Row(9), kTileSide, kFill); },
       true},
      {"one word of one row differs", [](ITile* t) { t->Row(200)[3] = kFill ^ 1; }, false},
      {"the first row differs", [](ITile* t) { t->Row(0)[0] = 0; }, false},
      {"every row written", [](ITile* t) { t->GetData()[kTileWords - 1] = 7; }, false},
  };
  ASSERT_TRUE(ITileManager::instance()->open_temp_file());
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    d->free_database();
    ITile* t = d->load_tile(0, 0, true, false);
    ASSERT_NE(t, nullptr);
    c.paint(t);
    std::vector<uint32_t> want(kTileWords);
    ASSERT_TRUE(d->pb_get_rect(&t->rect, want.data()));
    uint32_t value = 0;
    EXPECT_EQ(tile_is_constant(t, value), c.stays_one_value);
    if (c.stays_one_value) {
      EXPECT_EQ(value, kFill);
    }
    ASSERT_TRUE(ITileManager::instance()->flush_tile(t, true));
    ITileControl* ctl = d->ControlAt(0, 0);
    EXPECT_EQ(ctl->IsConstant(), c.stays_one_value);
    EXPECT_EQ(ctl->GetFlag(kCtlHasSlot), !c.stays_one_value);
    std::vector<uint32_t> got(kTileWords);
    Rect const r{0, 0, kTileSide, kTileSide};
    ASSERT_TRUE(d->pb_get_rect(&r, got.data()));
    EXPECT_EQ(got, want);
  }
}

// Undo of a first write and of a second: the saved state is the one before each, whether the step
// saved by copying (no temp file) or by handing the tile over (aliasing).
TEST_F(PendingRows, UndoAndRedoOfFirstAndLaterWrites) {
  enum class Save { touch, copy, alias };
  for (Save how : {Save::touch, Save::copy, Save::alias}) {
    SCOPED_TRACE(how == Save::touch ? "copying a touched tile" : how == Save::copy ? "copying" : "aliasing");
    bool const alias = how == Save::alias;
    if (alias) {
      ASSERT_TRUE(ITileManager::instance()->open_temp_file());
    }
    d->free_database();
    model.assign(model.size(), kFill);

    auto step = [&](std::initializer_list<int> rows, uint32_t salt) {
      IPictureDatabase* undo = NewDb(kSide, kSide, kFill);
      std::vector<uint32_t> const before = model;
      if (how == Save::touch) d->TouchTile(undo, 0, 0);
      else d->alias_db(alias, undo, 0, 0, 0, 0);
      Paint(0, 0, rows, salt);
      if (alias) undo->cleanup_aliased_pdb();
      std::vector<uint32_t> const after = model;
      Rect changed{32767, 32767, -32767, -32767};
      d->SwapTileArrays(undo, false, changed);
      ExpectPlane(d, before, "undone");
      ExpectPlane(undo, after, "the undo plane holding the step");
      d->SwapTileArrays(undo, false, changed);
      ExpectPlane(d, after, "redone");
    };
    step({3, 4}, 1);    // the first write: the position was one value
    step({4, 200}, 2);  // a second step over a tile with rows still pending
    step({0, 239}, 3);  // and a third
    if (HasFatalFailure()) return;
  }
}

// Copies between tiles with and without rows pending: the copy reads as the source does, and
// rows pending in the source stay pending in the copy.
TEST_F(PendingRows, CopyingATileKeepsItsPendingRowsPending) {
  struct Case {
    char const* name;
    bool source_pending;  // the source painted on two rows, or written whole
    bool copy_pending;    // the tile copied into had rows pending from an earlier use
  };
  Case const cases[] = {{"pending into written", true, false},
                        {"pending into pending", true, true},
                        {"written into pending", false, true},
                        {"written into written", false, false}};
  IPictureDatabase* other = NewDb(kSide, kSide, 0x12345678u);
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    d->free_database();
    other->free_database();
    model.assign(model.size(), kFill);
    ITile* src = Paint(0, 0, {1, 50});
    ASSERT_NE(src, nullptr);
    if (!c.source_pending) src->GetData();
    ITile* dst = other->load_tile(0, 0, true, false);
    ASSERT_NE(dst, nullptr);
    if (!c.copy_pending) std::fill_n(dst->GetData(), kTileWords, 0xFFFFFFFFu);
    dst->CopyPixels(*src);
    EXPECT_EQ(dst->RowPending(2), c.source_pending);
    EXPECT_FALSE(dst->RowPending(50));
    uint32_t const* px = dst->GetData();
    for (int y = 0; y < kTileSide; ++y)
      for (int x = 0; x < kTileSide; x += 13) ASSERT_EQ(px[y * kTileSide + x], At(x, y)) << x << "," << y;
  }
}

// A tile taken for rows that will cover it whole is not filled; when the rows stop early, the rest
// gets the position's value, whatever an earlier use of the tile left pending in it.
TEST_F(PendingRows, RowsStoppingEarlyOnAReusedTileLeaveThePositionsValue) {
  ASSERT_NE(Paint(0, 0, {3}), nullptr);
  d->free_database();  // the tile goes back to the pool with rows still owing kFill
  uint32_t const value = 0x0A0B0C0Du;
  IPictureDatabase* other = NewDb(kSide, kSide, value);
  std::vector<uint32_t> row(kTileSide, 0x77777777u);
  {
    TileRows rows(other, 0, 0, kTileSide);
    for (int v = 0; v < 10; ++v) ASSERT_TRUE(rows.Put(v, row.data()));
  }
  std::vector<uint32_t> got(kTileSide);
  for (int v : {0, 9, 10, 100, 239}) {
    ASSERT_TRUE(other->pb_get(v, 0, kTileSide, got.data()));
    EXPECT_EQ(got[17], v < 10 ? 0x77777777u : value) << "row " << v;
  }
}

}  // namespace
