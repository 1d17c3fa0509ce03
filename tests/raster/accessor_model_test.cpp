// Every reader and writer of a picture database against a plain in-memory model of the same
// plane, on runs and rectangles that are tile-aligned, unaligned and crossing tiles, under a tile
// budget smaller than the database so that tiles are paged out and read back between accesses.
#include <cstring>
#include <functional>
#include <string>

#include "raster_test_support.h"

using namespace rastertest;

namespace {

constexpr int kSide = 720;  // 3 x 3 tiles
constexpr int kMaskSide = kSide * 4;
constexpr uint32_t kFill = 0x0F1E2D3C;

struct Span {
  int v, h, n;
};

// Rows (h, n in values) and columns (v, n in values, h the column).
Span const kRuns[] = {
    {240, 240, 240},  // one whole tile row, aligned
    {17, 3, 100},     // inside one tile
    {239, 230, 20},   // across two tiles
    {479, 100, 600},  // across three
    {719, 0, 720},    // the whole width, last row
    {480, 479, 1},    // one value at a tile corner
};
// Mask runs: h and n in mask values (four to a word, 960 to a tile row).
Span const kMaskRuns[] = {
    {5, 958, 4},      // across a tile column of masks
    {240, 960, 960},  // one whole mask tile row, aligned
    {300, 100, 2700},
    {719, 2879, 1},
};
Rect const kRects[] = {
    {240, 240, 480, 480},  // one tile, aligned
    {100, 130, 340, 370},  // four tiles, unaligned
    {0, 0, kSide, kSide},  // everything
    {239, 239, 241, 241},  // a 2 x 2 sliver around a corner
};

// The plane as plain memory: words row by row; mask value (x, y) is byte x of row y.
struct Model {
  std::vector<uint32_t> px = std::vector<uint32_t>(size_t(kSide) * kSide, kFill);
  uint32_t& at(int x, int y) { return px[size_t(y) * kSide + x]; }
  uint8_t& mask(int x, int y) { return reinterpret_cast<uint8_t*>(&px[size_t(y) * kSide])[x]; }
};

class AccessorModel : public RasterTest {
 protected:
  void SetUp() override {
    RasterTest::SetUp();
    SetTileBudget(8);
    for (auto& g : grabbed) g = ITileManager::instance()->grab_tile();  // five tiles are left
    d = NewDb(kSide, kSide, kFill);
    // Seven tiles get a pattern; tiles (1, 2) and (2, 2) stay constant with the fill value.
    std::vector<uint32_t> buf(kTileWords);
    for (int k = 0; k < 7; ++k) {
      int tx = k % 3, ty = k / 3;
      for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 240; ++x)
          buf[y * 240 + x] = model.at(tx * 240 + x, ty * 240 + y) = Pattern(tx * 240 + x, ty * 240 + y);
      Rect r{short(ty * 240), short(tx * 240), short(ty * 240 + 240), short(tx * 240 + 240)};
      ASSERT_TRUE(d->pb_put_rect(&r, buf.data()));
    }
    ASSERT_EQ(d->ControlAt(0, 0)->tile, nullptr) << "the first tiles must have been paged out";
    ASSERT_TRUE(d->ControlAt(0, 0)->GetFlag(kCtlHasSlot));
  }

  // Every reader on every run, compared with the model.
  void ExpectAllReadersAgree(std::string const& after) {
    SCOPED_TRACE("after " + after);
    for (Span const& r : kRuns) {
      SCOPED_TRACE(testing::Message() << "run " << r.v << "," << r.h << "," << r.n);
      std::vector<uint32_t> got(size_t(r.n) + 10);
      ASSERT_TRUE(d->pb_get(r.v, r.h, r.n, got.data()));
      for (int i = 0; i < r.n; ++i) ASSERT_EQ(got[i], model.at(r.h + i, r.v)) << "pb_get " << i;
      // Columns: the same numbers with rows and columns exchanged.
      ASSERT_TRUE(d->pb_get_column(r.h, r.v, r.n, got.data()));
      for (int i = 0; i < r.n; ++i) ASSERT_EQ(got[i], model.at(r.v, r.h + i)) << "column " << i;
      // Extended: five values before and after the run, the fill value outside the plane.
      auto extended = [&](int k, int x, int y) {
        bool inside = x >= 0 && x < kSide && y >= 0 && y < kSide;
        ASSERT_EQ(got[k], inside ? model.at(x, y) : kFill) << "extended " << k;
      };
      ASSERT_TRUE(d->pb_get_extended(r.v, r.h - 5, r.n + 10, got.data()));
      for (int k = 0; k < r.n + 10; ++k) extended(k, r.h - 5 + k, r.v);
      ASSERT_TRUE(d->pb_get_column_extended(r.h - 5, r.v, r.n + 10, got.data()));
      for (int k = 0; k < r.n + 10; ++k) extended(k, r.v, r.h - 5 + k);
      ASSERT_EQ(d->GetPixel(r.v, r.h + r.n - 1), model.at(r.h + r.n - 1, r.v));
      // The scan-line iterator hands out the same values straight from tile memory.
      ScanLineIter it;
      ASSERT_TRUE(d->pb_get_scanline(r.v, r.h, r.n, got.data(), it));
      for (int i = 0; i < r.n; ++i, it++) ASSERT_EQ(*static_cast<uint32_t*>(it), model.at(r.h + i, r.v));
      EXPECT_TRUE(it.Exhausted());
    }
    for (Span const& r : kMaskRuns) {
      SCOPED_TRACE(testing::Message() << "mask run " << r.v << "," << r.h << "," << r.n);
      std::vector<uint8_t> bytes(size_t(r.n));
      for (bool inv : {false, true}) {
        uint8_t flip = inv ? 0xFF : 0;
        ASSERT_TRUE(d->pb_get_mask_packed(r.v, r.h, r.n, bytes.data(), inv));
        for (int i = 0; i < r.n; ++i) ASSERT_EQ(bytes[i], model.mask(r.h + i, r.v) ^ flip) << i;
        std::vector<uint32_t> words(size_t(r.n), 0xA5A5A5A5u);
        ASSERT_TRUE(d->pb_get_mask(r.v, r.h, r.n, words.data(), 2, inv));
        for (int i = 0; i < r.n; ++i)
          ASSERT_EQ(words[i], 0xA500A5A5u | uint32_t(model.mask(r.h + i, r.v) ^ flip) << 16) << i;
      }
      // Mask columns: down from row 0 through all three tile rows at mask column h.
      std::vector<uint32_t> col(kSide, 0x11111111u);
      ASSERT_TRUE(d->pb_get_mask_column(0, r.h, kSide, col.data(), 0));
      for (int y = 0; y < kSide; ++y) ASSERT_EQ(col[y], 0x11111100u | model.mask(r.h, y)) << y;
      ASSERT_EQ(d->GetMaskPixel(r.v, r.h), uint32_t(model.mask(r.h, r.v)) << 24);
    }
    for (Rect const& r : kRects) {
      SCOPED_TRACE(testing::Message()
                   << "rect " << r.top << "," << r.left << "," << r.bottom << "," << r.right);
      int w = r.right - r.left, h = r.bottom - r.top;
      std::vector<uint32_t> buf(size_t(w) * h);
      ASSERT_TRUE(d->pb_get_rect(&r, buf.data()));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(buf[y * w + x], model.at(r.left + x, r.top + y));
      ITile* t = d->load_unaligned_tile(const_cast<Rect*>(&r), true);
      ASSERT_NE(t, nullptr);
      for (int y = 0; y < 240; y += 7)
        for (int x = 0; x < 240; x += 11) {
          int mx = r.left + x, my = r.top + y;
          uint32_t want = mx < kSide && my < kSide ? model.at(mx, my) : kFill;
          ASSERT_EQ(t->GetData()[y * 240 + x], want) << "unaligned " << x << "," << y;
        }
    }
  }

  ITile* grabbed[3] = {};
  IPictureDatabase* d = nullptr;
  Model model;
};

TEST_F(AccessorModel, StartingPlaneReadsTheSameThroughEveryReader) {
  EXPECT_TRUE(d->ControlAt(2, 2)->IsConstant());
  ExpectAllReadersAgree("set-up");
}

// Each writer on every run of its kind; after each, every reader must still agree with the model.
TEST_F(AccessorModel, EveryWriterOnEveryRunKeepsTheModel) {
  uint32_t salt = 1;
  using RowWrite = std::function<void(Span const&, std::vector<uint32_t> const&)>;
  struct Writer {
    char const* name;
    RowWrite apply;
  };
  Writer const writers[] = {
      {"pb_put",
       [&](Span const& r, auto const& src) {
         ASSERT_TRUE(d->pb_put(r.v, r.h, r.n, src.data()));
         for (int i = 0; i < r.n; ++i) model.at(r.h + i, r.v) = src[i];
       }},
      {"pb_put_nomask",
       [&](Span const& r, auto const& src) {
         ASSERT_TRUE(d->pb_put_nomask(r.v, r.h, r.n, src.data()));
         for (int i = 0; i < r.n; ++i) {
           uint32_t& m = model.at(r.h + i, r.v);
           m = (m & 0xFF000000u) | (src[i] & 0x00FFFFFFu);
         }
       }},
      {"pb_put_alpha",
       [&](Span const& r, auto const& src) {
         ASSERT_TRUE(d->pb_put_alpha(r.v, r.h, r.n, src.data()));
         for (int i = 0; i < r.n; ++i) {
           uint32_t& m = model.at(r.h + i, r.v);
           m = (m & 0x00FFFFFFu) | (src[i] & 0xFF000000u);
         }
       }},
      {"pb_put_column",
       [&](Span const& r, auto const& src) {
         ASSERT_TRUE(d->pb_put_column(r.h, r.v, r.n, src.data()));
         for (int i = 0; i < r.n; ++i) model.at(r.v, r.h + i) = src[i];
       }},
  };
  for (Writer const& w : writers) {
    for (Span const& r : kRuns) {
      std::vector<uint32_t> src(size_t(r.n));
      for (int i = 0; i < r.n; ++i) src[i] = Pattern(i, r.v, ++salt);
      w.apply(r, src);
      ExpectAllReadersAgree(std::string(w.name) + " " + std::to_string(r.v) + "," + std::to_string(r.h));
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(AccessorModel, MaskWritersOnEveryMaskRunKeepTheModel) {
  uint32_t salt = 100;
  for (Span const& r : kMaskRuns) {
    std::vector<uint32_t> words(size_t(r.n));
    for (int i = 0; i < r.n; ++i) words[i] = Pattern(i, r.v, ++salt);
    ASSERT_TRUE(d->pb_put_mask(r.v, r.h, r.n, words.data(), 1, true));
    for (int i = 0; i < r.n; ++i) model.mask(r.h + i, r.v) = uint8_t(~(words[i] >> 8));
    ExpectAllReadersAgree("pb_put_mask");

    std::vector<uint8_t> bytes(size_t(r.n));
    for (int i = 0; i < r.n; ++i) bytes[i] = uint8_t(Pattern(r.h + i, r.v, ++salt) >> 3);
    ASSERT_TRUE(d->pb_put_mask_packed(r.v, r.h, r.n, bytes.data()));
    for (int i = 0; i < r.n; ++i) model.mask(r.h + i, r.v) = bytes[i];
    ExpectAllReadersAgree("pb_put_mask_packed");

    std::vector<uint32_t> col(kSide);
    for (int y = 0; y < kSide; ++y) col[y] = Pattern(r.h, y, ++salt);
    ASSERT_TRUE(d->pb_put_mask_column(0, r.h, kSide, col.data(), 3));
    for (int y = 0; y < kSide; ++y) model.mask(r.h, y) = uint8_t(col[y] >> 24);
    ExpectAllReadersAgree("pb_put_mask_column");
    if (HasFatalFailure()) return;
  }
  d->invert_mask_database(kSide, kMaskSide - 3);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kMaskSide - 3; ++x) model.mask(x, y) = uint8_t(255 - model.mask(x, y));
  ExpectAllReadersAgree("invert_mask_database");
}

TEST_F(AccessorModel, RectangleWriterAlignedUnalignedAndClipped) {
  uint32_t salt = 500;
  for (Rect const& r : kRects) {
    int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<uint32_t> buf(size_t(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) buf[y * w + x] = model.at(r.left + x, r.top + y) = Pattern(x, y, salt);
    ++salt;
    ASSERT_TRUE(d->pb_put_rect(&r, buf.data()));
    ExpectAllReadersAgree("pb_put_rect");
    if (HasFatalFailure()) return;
  }
  // Reaching past every edge: only the part inside the plane is written, the rest of the
  // buffer is neither read into the plane nor overwritten.
  Rect over{-30, 700, 30, 760};
  std::vector<uint32_t> buf(60 * 60);
  for (size_t i = 0; i < buf.size(); ++i) buf[i] = uint32_t(i) | 0x80000000u;
  ASSERT_TRUE(d->pb_put_rect(&over, buf.data()));
  for (int y = 0; y < 30; ++y)
    for (int x = 700; x < kSide; ++x) model.at(x, y) = buf[size_t(y + 30) * 60 + (x - 700)];
  ExpectAllReadersAgree("pb_put_rect past the edges");
  std::vector<uint32_t> back(60 * 60, 0x5555);
  ASSERT_TRUE(d->pb_get_rect(&over, back.data()));
  EXPECT_EQ(back[0], 0x5555u) << "outside the plane the buffer is left alone";
  EXPECT_EQ(back[30 * 60], model.at(700, 0));
}

// Bands of mask rows in one call (h, n in mask values; rows from v down): whole, aligned, around
// a tile corner, with partial tiles at both ends, and reaching past the plane's edges, where only
// the part inside is stored or loaded and the call says false as a row run past the edge does.
struct Band {
  int v, h, n, rows;
};
Band const kMaskBands[] = {
    {0, 0, kMaskSide, kSide},  // everything
    {240, 960, 960, 240},      // one whole tile, aligned
    {230, 950, 20, 20},        // around a tile corner
    {100, 5, 2000, 400},       // partial tiles at both ends, across tile rows
    {700, 2870, 10, 40},       // the last tile's corner, rows past the bottom
    {-3, -4, 30, 10},          // before the first row and column
};

TEST_F(AccessorModel, MaskBandsStoreAndLoadAsRowByRowDoes) {
  uint32_t salt = 900;
  for (Band const& b : kMaskBands) {
    SCOPED_TRACE(testing::Message() << "band " << b.v << "," << b.h << "," << b.n << "," << b.rows);
    std::ptrdiff_t const stride = b.n + 7;  // the caller's rows need not be packed
    std::vector<uint8_t> bytes(size_t(stride) * size_t(b.rows));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(Pattern(int(i % 997), int(i / 997), salt));
    ++salt;
    bool inside = b.v >= 0 && b.h >= 0 && b.v + b.rows <= kSide && b.h + b.n <= kMaskSide;
    EXPECT_EQ(d->pb_put_mask_packed_rows(b.v, b.h, b.n, b.rows, bytes.data(), stride), inside);
    for (int i = 0; i < b.rows; ++i)
      for (int k = 0; k < b.n; ++k) {
        int const y = b.v + i, x = b.h + k;
        if (y >= 0 && y < kSide && x >= 0 && x < kMaskSide) model.mask(x, y) = bytes[size_t(i * stride + k)];
      }
    ExpectAllReadersAgree("pb_put_mask_packed_rows");
    if (HasFatalFailure()) return;
    for (bool inv : {false, true}) {
      // One call against a call a row, both into buffers of the same bytes.
      std::vector<uint8_t> band(bytes.size(), 0x5A), rows(bytes.size(), 0x5A);
      bool rows_ok = true;
      for (int i = 0; i < b.rows; ++i)
        rows_ok &= d->pb_get_mask_packed(b.v + i, b.h, b.n, rows.data() + i * stride, inv);
      EXPECT_EQ(d->pb_get_mask_packed_rows(b.v, b.h, b.n, b.rows, band.data(), stride, inv), rows_ok);
      EXPECT_EQ(rows_ok, inside);
      ASSERT_EQ(band, rows) << (inv ? "inverted" : "plain");
    }
  }
}

}  // namespace
