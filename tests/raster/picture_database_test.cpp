// Picture databases: creation, every accessor on aligned and unaligned runs, masks, rectangles,
// the scan-line iterator, unaligned tiles, whole-database operations, paging round trips.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "raster_test_support.h"

using namespace rastertest;

namespace {

// Checks picture databases, grids of 240 x 240 tiles of 32-bit words, mostly by writing through
// one accessor a pattern that depends on position and reading it back through another. The fixture
// adds two ways to lay that pattern down, by rows and by whole tiles, and the tests then probe
// tile edges, positions still held as one constant, masks packed four to a word, and tiles paged
// out to the temp file. The databases share one tile manager, so its tile budget, locks and disk
// error state reach across them. Static hooks and the error flag that a test replaces or raises
// have to be put back before it ends.
class PictureDb : public RasterTest {
 protected:
  // Fills the database with Pattern through rows.
  void FillPattern(IPictureDatabase* d, int w, int h, uint32_t salt = 0) {
    // The width and height may exceed the database's own, up to the edge of its last tiles. A
    // failed ASSERT here leaves only this helper, and the calling test goes on.
    std::vector<uint32_t> row(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) row[x] = Pattern(x, y, salt);
      ASSERT_TRUE(d->pb_put(y, 0, w, row.data()));
    }
  }
  // The same, a whole tile at a time, so a small budget does not thrash.
  void FillPatternByTiles(IPictureDatabase* d, uint32_t salt = 0) {
    // Visits each tile once, left to right and then down, writing it whole even where it reaches
    // past the database's width or height. Tests with a small budget count on this order: with
    // room for 8 tiles and 9 written, the first one is paged out.
    std::vector<uint32_t> buf(kTileWords);
    for (int ty = 0; ty < d->GetYTiles(); ++ty)
      for (int tx = 0; tx < d->GetXTiles(); ++tx) {
        for (int y = 0; y < 240; ++y)
          for (int x = 0; x < 240; ++x) buf[y * 240 + x] = Pattern(tx * 240 + x, ty * 240 + y, salt);
        // Rect holds top, left, bottom, right, with the last two exclusive. The members are
        // shorts, so coordinates have to stay within 32767.
        Rect r{short(ty * 240), short(tx * 240), short(ty * 240 + 240), short(tx * 240 + 240)};
        ASSERT_TRUE(d->pb_put_rect(&r, buf.data()));
      }
  }
};

TEST_F(PictureDb, NewDatabaseIsConstantAndUsesNoTile) {
  IPictureDatabase* d = NewDb(1, 1, 0xCAFEBABE);
  ASSERT_TRUE(d->IsValid());
  EXPECT_EQ(d->GetXTiles(), 1);
  EXPECT_EQ(d->GetYTiles(), 1);
  // The count is taken before the read, so the last check shows that reading a constant position
  // neither attaches a tile to it nor allocates one.
  uint32_t before = ITileManager::instance()->GetNTiles();
  uint32_t v = 0;
  EXPECT_TRUE(d->pb_get(0, 0, 1, &v));
  EXPECT_EQ(v, 0xCAFEBABEu);
  EXPECT_EQ(d->ControlAt(0, 0)->tile, nullptr);
  EXPECT_EQ(ITileManager::instance()->GetNTiles(), before);
}

TEST_F(PictureDb, DefaultRangesOfIntAndFloatPlanes) {
  struct Case {
    tile_data_type type;
    double min, max;
  } const cases[] = {{kTileDataInt, -2147483647.0, 2147483647.0},
                     {kTileDataFloat, -3.4028234663852886e38, 3.4028234663852886e38},
                     {kTileDataColour, 0, 0}};
  // The int range is symmetric, leaving out -2147483648, and the float range ends at the largest
  // finite values. Colour planes report 0 for both ends.
  for (auto const& c : cases) {
    IPictureDatabase* d = NewDb(10, 10, 0, c.type);
    EXPECT_EQ(d->GetMinVal(), c.min);
    EXPECT_EQ(d->GetMaxVal(), c.max);
  }
  // A database with a zero side still comes back as an object that can be asked, but an invalid
  // one.
  EXPECT_FALSE(NewDb(0, 10)->IsValid());
}

TEST_F(PictureDb, RowRunsAlignedAndAcrossTiles) {
  IPictureDatabase* d = NewDb(1000, 500, 0);
  FillPattern(d, 1000, 500);
  // The runs are picked by tile edges at 240, 480 and 720: the full width over five tile columns,
  // 20 pixels over a corner region (columns 230 to 249 of row 239), exactly one tile's row, a run
  // from the last column of one tile to the last pixel of the database, and a single pixel.
  struct Run {
    int v, h, n;
  } const runs[] = {{0, 0, 1000}, {239, 230, 20}, {240, 240, 240}, {499, 719, 281}, {17, 3, 1}};
  for (auto const& r : runs) {
    std::vector<uint32_t> buf(size_t(r.n));
    ASSERT_TRUE(d->pb_get(r.v, r.h, r.n, buf.data()));
    for (int i = 0; i < r.n; ++i) ASSERT_EQ(buf[i], Pattern(r.h + i, r.v)) << r.v << "," << r.h + i;
  }
}

TEST_F(PictureDb, ColumnRunsAcrossTileRows) {
  IPictureDatabase* d = NewDb(500, 1000, 0);
  std::vector<uint32_t> col(1000);
  for (int x : {0, 239, 240, 499}) {
    for (int y = 0; y < 1000; ++y) col[y] = Pattern(x, y);
    ASSERT_TRUE(d->pb_put_column(0, x, 1000, col.data()));
  }
  // Rows 230 to 529 cross the tile edges at 240 and 480, so each column is put together from three
  // tiles. Columns 239 and 240 lie on either side of a vertical edge.
  for (int x : {0, 239, 240, 499}) {
    std::vector<uint32_t> got(300);
    ASSERT_TRUE(d->pb_get_column(230, x, 300, got.data()));
    for (int i = 0; i < 300; ++i) ASSERT_EQ(got[i], Pattern(x, 230 + i));
    EXPECT_EQ(d->GetPixel(700, x), Pattern(x, 700));
  }
}

TEST_F(PictureDb, PartialWritesKeepTheOtherBits) {
  IPictureDatabase* d = NewDb(480, 10, 0x11223344);
  std::vector<uint32_t> src(300, 0xAABBCCDD), got(300);
  // Columns 100 to 399 cross the edge at 240. The nomask put keeps the old top byte, so 0x11223344
  // under 0xAABBCCDD becomes 0x11BBCCDD; the alpha put replaces only that byte and gives
  // 0xAA223344.
  ASSERT_TRUE(d->pb_put_nomask(1, 100, 300, src.data()));
  ASSERT_TRUE(d->pb_put_alpha(2, 100, 300, src.data()));
  d->pb_get(1, 100, 300, got.data());
  EXPECT_TRUE(std::all_of(got.begin(), got.end(), [](uint32_t v) { return v == 0x11BBCCDDu; }));
  d->pb_get(2, 100, 300, got.data());
  EXPECT_TRUE(std::all_of(got.begin(), got.end(), [](uint32_t v) { return v == 0xAA223344u; }));
  // Columns 99 and 400 are the neighbours just outside the run, and must keep the old word.
  EXPECT_EQ(d->GetPixel(1, 99), 0x11223344u);
  EXPECT_EQ(d->GetPixel(1, 400), 0x11223344u);
}

TEST_F(PictureDb, ExtendedReadersFillOutsideTheDatabase) {
  IPictureDatabase* d = NewDb(300, 300, 0xFEEDFEED);
  FillPattern(d, 480, 300);  // the whole tile extent
  uint32_t buf[10];
  // Starting at column -5, the run gets five fill words and then columns 0 to 4. It returns true
  // although part of it is outside, where pb_get would refuse.
  ASSERT_TRUE(d->pb_get_extended(0, -5, 10, buf));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(buf[i], 0xFEEDFEEDu);
  for (int i = 5; i < 10; ++i) EXPECT_EQ(buf[i], Pattern(i - 5, 0));
  d->pb_get_extended(-1, 0, 10, buf);
  EXPECT_TRUE(std::all_of(buf, buf + 10, [](uint32_t v) { return v == 0xFEEDFEEDu; }));
  // Past the last tile column: fill; inside the last tile beyond the width: the tile's values.
  d->pb_get_extended(3, 475, 10, buf);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(buf[i], Pattern(475 + i, 3));
  for (int i = 5; i < 10; ++i) EXPECT_EQ(buf[i], 0xFEEDFEEDu);
  // The column twin starts two rows above the top: two fill words, then rows 0 and 1.
  d->pb_get_column_extended(-2, 7, 4, buf);
  EXPECT_EQ(buf[0], 0xFEEDFEEDu);
  EXPECT_EQ(buf[1], 0xFEEDFEEDu);
  EXPECT_EQ(buf[2], Pattern(7, 0));
  EXPECT_EQ(buf[3], Pattern(7, 1));
}

TEST_F(PictureDb, RunsOutsideTheDatabaseAreRefusedNotWritten) {
  // At 240 x 240 the database ends exactly where its only tile does, so there are no spare columns
  // or rows past its size that could take a write.
  IPictureDatabase* d = NewDb(240, 240, 0);
  std::vector<uint32_t> buf(300, 7);
  // The false result does not mean that nothing happened: columns 100 to 239 are stored and the
  // other 160 values dropped.
  EXPECT_FALSE(d->pb_put(0, 100, 300, buf.data()));  // the part inside is written
  EXPECT_EQ(d->GetPixel(0, 239), 7u);
  EXPECT_FALSE(d->pb_put(240, 0, 10, buf.data()));
  EXPECT_FALSE(d->pb_get(-1, 0, 10, buf.data()));
  EXPECT_FALSE(d->pb_get_column(0, 240, 10, buf.data()));
}

// A packed mask whose tile became the constant 0x00FF00FF reads 0xFF, 0x00, 0xFF, 0x00, ...
TEST_F(PictureDb, ConstantPackedMaskReadsThroughEveryMaskReader) {
  IPictureDatabase* d = NewDb(480, 480, 0x00FF00FF);
  uint8_t bytes[8];
  uint32_t words[8];
  // One word holds four mask values, the lowest byte first, and a true last argument inverts them
  // as they are read.
  ASSERT_TRUE(d->pb_get_mask_packed(0, 0, 8, bytes, false));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], i % 2 == 0 ? 0xFF : 0x00) << i;
  d->pb_get_mask_packed(0, 0, 8, bytes, true);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], i % 2 == 0 ? 0x00 : 0xFF) << i;
  std::fill_n(words, 8, 0x12345678u);
  d->pb_get_mask(5, 958, 4, words, 3, false);  // crosses into the next tile column of masks
  EXPECT_EQ(words[0], 0xFF345678u);
  EXPECT_EQ(words[1], 0x00345678u);
  EXPECT_EQ(words[2], 0xFF345678u);
  std::fill_n(words, 8, 0u);
  // Mask column 3 is the top byte of word 0, here 0x00, and column 2 is the byte below it, 0xFF.
  // The value lands in byte 0 of each output word.
  d->pb_get_mask_column(100, 3, 4, words, 0);
  EXPECT_TRUE(std::all_of(words, words + 4, [](uint32_t v) { return v == 0u; }));
  d->pb_get_mask_column(100, 2, 4, words, 0);
  EXPECT_TRUE(std::all_of(words, words + 4, [](uint32_t v) { return v == 0xFFu; }));
  // GetMaskPixel returns its value in the top byte: mask 4 is byte 0 of word 1, so 0xFF becomes
  // 0xFF000000.
  EXPECT_EQ(d->GetMaskPixel(7, 4), 0xFF000000u);
  EXPECT_EQ(d->GetMaskPixel(7, 5), 0u);
}

TEST_F(PictureDb, MaskWritersRoundTripAcrossMaskTiles) {
  IPictureDatabase* d = NewDb(2000 / 4 + 1, 300, 0);  // 2000 mask values across
  std::vector<uint8_t> bytes(1500), back(1500);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + 3);
  // Mask values 400 to 1899 cross the edge at 960, since a tile of 240 words holds 960 mask values
  // across.
  ASSERT_TRUE(d->pb_put_mask_packed(250, 400, 1500, bytes.data()));
  ASSERT_TRUE(d->pb_get_mask_packed(250, 400, 1500, back.data(), false));
  EXPECT_EQ(back, bytes);
  std::vector<uint32_t> words(1500);
  for (size_t i = 0; i < words.size(); ++i) words[i] = uint32_t(i) << 8;  // byte 1
  // Takes byte 1 of each word and stores it inverted. Reading back into byte 2 must then give 255
  // - i in bits 16 to 23, with i wrapping at 256.
  ASSERT_TRUE(d->pb_put_mask(3, 900, 100, words.data(), 1, true));
  std::vector<uint32_t> got(100, 0);
  d->pb_get_mask(3, 900, 100, got.data(), 2, false);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(got[i], uint32_t(255 - (i & 0xFF)) << 16);
  std::vector<uint32_t> colw(300);
  for (int i = 0; i < 300; ++i) colw[i] = uint32_t(i & 0xFF);
  ASSERT_TRUE(d->pb_put_mask_column(0, 961, 300, colw.data(), 0));
  // The upper bytes are preset to 0xFF to show that the reader replaces only byte 0 of each word.
  std::vector<uint32_t> colr(300, 0xFFFFFF00u);
  d->pb_get_mask_column(0, 961, 300, colr.data(), 0);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(colr[i], 0xFFFFFF00u | uint32_t(i & 0xFF));
  // Each mask byte sits at byte offset (y mod 240) * 960 + (x mod 960) of its tile.
  ITile* t = d->load_tile(1, 1, false, false);
  ASSERT_NE(t, nullptr);
  auto const* raw = reinterpret_cast<uint8_t const*>(t->GetData());
  // Byte 600 of the run that began at mask 400 is mask 1000 of row 250, which is row 10 and mask
  // 40 of tile (1, 1): byte 10 * 960 + 40 = 9640.
  EXPECT_EQ(raw[(250 - 240) * 960 + (1000 - 960)], bytes[600]);
}

TEST_F(PictureDb, InvertMaskDatabaseStopsAtTheWidth) {
  IPictureDatabase* d = NewDb(300, 2, 0x10101010);
  // The width counts mask values, not words: 1000 of the 1200 in a row. Mask 999 turns from 0x10
  // to 0xEF and mask 1000, the first byte of word 250, stays.
  d->invert_mask_database(2, 1000);
  uint8_t row[1200];
  d->pb_get_mask_packed(1, 0, 1200, row, false);
  EXPECT_EQ(row[0], 0xEF);
  EXPECT_EQ(row[999], 0xEF);
  EXPECT_EQ(row[1000], 0x10);
}

TEST_F(PictureDb, RectanglesAlignedUnalignedAndClipped) {
  IPictureDatabase* d = NewDb(700, 700, 0x5);
  FillPattern(d, 720, 720);
  struct Case {
    Rect r;
  } const cases[] = {{{0, 0, 240, 240}}, {{100, 200, 500, 650}}, {{239, 239, 241, 241}}};
  // The second rectangle touches nine tiles, and the last is 2 x 2 pixels with one in each of four
  // tiles.
  for (auto const& c : cases) {
    int w = c.r.right - c.r.left, h = c.r.bottom - c.r.top;
    std::vector<uint32_t> buf(size_t(w * h));
    ASSERT_TRUE(d->pb_get_rect(&c.r, buf.data()));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(buf[y * w + x], Pattern(c.r.left + x, c.r.top + y));
    // Writes the complement, so a put that did nothing would show, and afterwards puts the pattern
    // back for the cases that follow.
    for (auto& v : buf) v = ~v;
    ASSERT_TRUE(d->pb_put_rect(&c.r, buf.data()));
    EXPECT_EQ(d->GetPixel(c.r.top, c.r.left), ~Pattern(c.r.left, c.r.top));
    for (auto& v : buf) v = ~v;
    d->pb_put_rect(&c.r, buf.data());
  }
  // A rectangle reaching outside: only the inside part is touched.
  Rect out{-10, 710, 10, 730};
  std::vector<uint32_t> buf(20 * 20, 0xDEAD);
  // Rows -10 to -1 and columns 720 to 729 are dropped. Column 710 is past the width of 700 but
  // inside the last tile, which ends at 720, so it is written.
  d->pb_put_rect(&out, buf.data());
  EXPECT_EQ(d->GetPixel(0, 710), 0xDEADu);
  EXPECT_EQ(buf[0], 0xDEADu);
}

TEST_F(PictureDb, HandleRectanglesStayInsideTheOwner) {
  picture_database h;
  picture_database::new_database(h, nullptr, 100, 100, 0, kTileDataColour, true, 0, 0);
  uint32_t buf[4] = {1, 2, 3, 4};
  Rect inside{0, 0, 2, 2}, outside{-1, 0, 1, 2};
  // Unlike the member pb_put_rect, which clips, the handle version refuses a rectangle that is
  // partly outside: top -1 is enough.
  EXPECT_TRUE(pb_put_rect(h, &inside, buf));
  EXPECT_FALSE(pb_put_rect(h, &outside, buf));
  EXPECT_EQ(h->GetPixel(1, 1), 4u);
  // The size hook is static and outlives the test, so the guard restores the previous one on
  // leaving the scope, also when an assertion fails.
  const ScopedRestore<decltype(HostInfoStorage::pfnPictureSize)> size_hook(HostInfoStorage::pfnPictureSize);
  HostInfoStorage::pfnPictureSize = [](picture*, short* ht, short* wd) {
    *ht = 1;
    *wd = 1;
    return true;
  };
  // The owner only has to be a non-null pointer, since the hook never looks at it. The hook
  // reports a 1 x 1 picture, so the 2 x 2 rectangle that fitted before is refused.
  h.SetOwner(reinterpret_cast<picture*>(&h));
  EXPECT_FALSE(pb_get_rect(h, &inside, buf));
}

TEST_F(PictureDb, HandleCountsShareOneDatabase) {
  picture_database a;
  picture_database::new_database(a, nullptr, 10, 10, 3, kTileDataColour, true, 0, 0);
  ASSERT_TRUE(a.valid());
  {
    picture_database b = a;
    EXPECT_EQ(a.GetCell()->count, 2);
    EXPECT_TRUE(b.GetFlag());
    picture_database c;
    // Built on the model of b, c takes over its constant value 3. It holds no share of the first
    // database: once the block ends the count is back to 1.
    picture_database::new_database(c, nullptr, 20, 20, b);
    EXPECT_EQ(c->GetConstValue(), 3u);
    EXPECT_TRUE(c.GetFlag());
  }
  EXPECT_EQ(a.GetCell()->count, 1);
  picture_database d = a;
  // Disposing through one handle ends the database for every handle sharing its cell, so d turns
  // invalid without being touched.
  a.dispose();
  EXPECT_FALSE(a.valid());
  EXPECT_FALSE(d.valid());
}

TEST_F(PictureDb, ScanLineIteratorWalksSegmentsIntoTileMemory) {
  IPictureDatabase* d = NewDb(500, 300, 0x77);
  FillPattern(d, 720, 300);
  std::vector<uint32_t> buf(800);
  ScanLineIter it;
  // 10 fill values on the left, then the three tile columns, then 70 beyond the database.
  ASSERT_TRUE(d->pb_get_scanline(5, -10, 800, buf.data(), it));
  // The 800 values split as 10 + 240 + 240 + 240 + 70: a fill segment, three tiles, and a fill
  // segment.
  EXPECT_EQ(it.Segments(), 5u);
  for (int i = 0; i < 800; ++i) {
    ASSERT_FALSE(it.Exhausted());
    uint32_t want = (i < 10 || i >= 730) ? 0x77u : Pattern(i - 10, 5);
    ASSERT_EQ(*static_cast<uint32_t*>(it), want) << i;
    it++;
  }
  EXPECT_TRUE(it.Exhausted());
  // Running off the end does not unlock the three tiles the iterator points into. They stay locked
  // until ReleaseTiles, so a caller that forgets it keeps them locked.
  EXPECT_EQ(ITileManager::instance()->locked_tiles(), 3u);
  it.Reset();
  // Position 250 is the first value of the second tile, because the run began 10 columns to the
  // left of column 0. Both [] and () count from the current position, not from the start.
  it += 250;
  EXPECT_EQ(*static_cast<uint32_t*>(it), Pattern(240, 5));
  EXPECT_EQ(*it[5], Pattern(245, 5));
  EXPECT_EQ(*it(230), Pattern(470, 5));  // into the next segment
  uint32_t* bad = it[100000];
  *bad = 0;  // harmless
  it.ReleaseTiles();
  EXPECT_EQ(ITileManager::instance()->locked_tiles(), 0u);
  // A wide run needs a heap block for its segments.
  IPictureDatabase* wide = NewDb(240 * 40, 1, 1);
  std::vector<uint32_t> wbuf(240 * 40);
  ScanLineIter wit;
  // From column 120 over 39 tile widths, the run covers half of the first tile, 38 whole ones and
  // half of the last: 40 segments.
  ASSERT_TRUE(wide->pb_get_scanline(0, 120, 240 * 39, wbuf.data(), wit));
  EXPECT_EQ(wit.Segments(), 40u);
}

TEST_F(PictureDb, UnalignedTileAssemblesFromFourTilesAndTheFill) {
  IPictureDatabase* d = NewDb(480, 480, 0xF1F1F1F1);
  FillPattern(d, 480, 480);
  Rect r{-10, -10, 230, 230};
  ITile* t = d->load_unaligned_tile(&r, false);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->GetFlag(kTileScratch));
  EXPECT_FALSE(t->GetFlag(kTileLocked));
  // The rectangle starts 10 above and 10 left of the database, so rows 0 to 9 of the result are
  // fill, and its pixel (10, 10) is the database's (0, 0).
  EXPECT_EQ(t->GetData()[0], 0xF1F1F1F1u);
  EXPECT_EQ(t->GetData()[9 * 240 + 100], 0xF1F1F1F1u);
  EXPECT_EQ(t->GetData()[10 * 240 + 10], Pattern(0, 0));
  EXPECT_EQ(t->GetData()[239 * 240 + 239], Pattern(229, 229));
  Rect mid{100, 130, 340, 370};
  t = d->load_unaligned_tile(&mid, false);
  // The four source tiles meet at column 240 - 130 = 110 and row 240 - 100 = 140 of the result.
  // The samples lie on both sides of these seams and at the outer corners.
  for (int y : {0, 139, 140, 239})
    for (int x : {0, 109, 110, 239}) ASSERT_EQ(t->GetData()[y * 240 + x], Pattern(130 + x, 100 + y));
  // Aligned without copy: the tile itself.
  Rect aligned{240, 240, 480, 480};
  EXPECT_EQ(d->load_unaligned_tile(&aligned, false), d->ControlAt(1, 1)->tile);
  // All from constants: marked constant.
  IPictureDatabase* flat = NewDb(480, 480, 9);
  t = flat->load_unaligned_tile(&mid, true);
  EXPECT_TRUE(t->GetFlag(kTileConstant));
  EXPECT_EQ(t->constant, 9u);
}

TEST_F(PictureDb, ResizeShiftsTilesAndFillsNewOnes) {
  IPictureDatabase* d = NewDb(480, 240, 0xEE);
  std::vector<uint32_t> row(480);
  for (int i = 0; i < 480; ++i) row[i] = uint32_t(i + 1);
  d->pb_put(0, 0, 480, row.data());
  // The arguments are tiles added at the top, left, bottom and right, negative to remove. Dropping
  // the left column and adding one on the right keeps two, and old column 240, holding 241, moves
  // to column 0.
  ASSERT_TRUE(d->resize_database(0, -1, 0, 1));
  EXPECT_EQ(d->GetXTiles(), 2);
  EXPECT_EQ(d->GetPixel(0, 0), 241u);
  EXPECT_EQ(d->GetPixel(0, 240), 0xEEu);
  // A tile that moves has its own rect shifted along with its position.
  EXPECT_EQ(d->ControlAt(0, 0)->tile->rect.left, 0);
  // A tile row added on top pushes the content down by 240 rows and gives the new positions the
  // constant value.
  ASSERT_TRUE(d->resize_database(1, 0, 0, 0));
  EXPECT_EQ(d->GetPixel(240, 0), 241u);
  EXPECT_EQ(d->GetPixel(0, 0), 0xEEu);
  // Removing both remaining tile columns would leave none, and is refused.
  EXPECT_FALSE(d->resize_database(0, -2, 0, 0));
}

TEST_F(PictureDb, TileBoundsIgnoreFillValuedConstants) {
  IPictureDatabase* d = NewDb(240 * 5, 240 * 4, 0x00FFFFFF);
  int t, l, b, r;
  EXPECT_FALSE(d->FindDatabaseTileBounds(t, l, b, r, 0xFFFFFFFF));
  uint32_t v = 1;
  d->pb_put(300, 500, 1, &v);
  d->pb_put(700, 1000, 1, &v);
  ASSERT_TRUE(d->FindDatabaseTileBounds(t, l, b, r, 0xFFFFFFFF));
  // The bounds are tile indices, both ends included: row 300 is in tile row 1 and row 700 in 2,
  // column 500 in tile column 2 and column 1000 in 4.
  EXPECT_EQ(t, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(l, 2);
  EXPECT_EQ(r, 4);
  d->ClearTiles();
  EXPECT_FALSE(d->FindDatabaseTileBounds(t, l, b, r, 0xFFFFFFFF));
  EXPECT_EQ(d->GetPixel(300, 500), 0x00FFFFFFu);
}

TEST_F(PictureDb, FillExtraDataCoversTheRestOfTheLastTiles) {
  IPictureDatabase* d = NewDb(250, 245, 0);
  // The tiles reach to 480 both ways. Columns from 250 and rows from 245 get the value; column 249
  // and row 244, the last real ones, keep theirs.
  d->FillExtraData(250, 245, 0xAB);
  EXPECT_EQ(d->GetPixel(0, 249), 0u);
  EXPECT_EQ(d->GetPixel(0, 250), 0xABu);
  EXPECT_EQ(d->GetPixel(244, 0), 0u);
  EXPECT_EQ(d->GetPixel(245, 0), 0xABu);
  EXPECT_EQ(d->GetPixel(479, 479), 0xABu);
}

// Paging: a database several times larger than the budget survives in any order of access.
TEST_F(PictureDb, PagingRoundTripUnderASmallBudget) {
  SetTileBudget(10);
  const int w = 240 * 6, h = 240 * 5;  // 30 tiles
  IPictureDatabase* d = NewDb(w, h, 0);
  // One pixel row spans six tiles, which fit in the budget of 10, so each band of tiles can stay
  // in memory while its 240 rows are written.
  FillPattern(d, w, h, 3);
  EXPECT_LE(ITileManager::instance()->GetNTiles(), 10u);
  std::vector<int> order(30);
  std::iota(order.begin(), order.end(), 0);
  // A fixed seed makes the shuffled order repeat from run to run, so a failure can be reproduced.
  std::mt19937 rng(42);
  std::shuffle(order.begin(), order.end(), rng);
  std::vector<uint32_t> buf(kTileWords);
  for (int k : order) {
    int tx = k % 6, ty = k / 6;
    Rect r{short(ty * 240), short(tx * 240), short(ty * 240 + 240), short(tx * 240 + 240)};
    ASSERT_TRUE(d->pb_get_rect(&r, buf.data()));
    for (int y = 0; y < 240; y += 17)
      for (int x = 0; x < 240; x += 13) ASSERT_EQ(buf[y * 240 + x], Pattern(tx * 240 + x, ty * 240 + y, 3));
  }
  // The tile pass above only samples each tile; this one compares every pixel, in row order.
  std::vector<uint32_t> row(static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    ASSERT_TRUE(d->pb_get(y, 0, w, row.data()));
    for (int x = 0; x < w; ++x) ASSERT_EQ(row[x], Pattern(x, y, 3));
  }
}

TEST_F(PictureDb, FlushDatabaseWritesDirtyTilesInDiskOrder) {
  SetTileBudget(8);
  IPictureDatabase* d = NewDb(240 * 8, 240, 0);
  FillPatternByTiles(d);
  ASSERT_TRUE(ITileManager::instance()->open_temp_file());
  d->flush_database();
  for (int tx = 0; tx < 8; ++tx) {
    ITile* t = d->ControlAt(tx, 0)->tile;
    ASSERT_NE(t, nullptr);
    // Flushing saves the tiles without dropping them: each is still attached, no longer dirty, and
    // has a slot in the temp file. A tile of one value would not do for the last check, as it is
    // kept as a constant without a slot.
    EXPECT_FALSE(t->GetFlag(kTileDirty));
    EXPECT_TRUE(d->ControlAt(tx, 0)->GetFlag(kCtlHasSlot));
  }
}

TEST_F(PictureDb, FailedReadIsReportedByTheRunAndLeavesTheBufferAlone) {
  SetTileBudget(8);
  IPictureDatabase* d = NewDb(240 * 9, 240, 0);
  FillPatternByTiles(d);  // tile 0 has been paged out
  ASSERT_EQ(d->ControlAt(0, 0)->tile, nullptr);
  // Only reads fail; writing and reserving space use the real calls. The table is static because
  // SetIO is given its address.
  static TempFileIO const broken{[](int, void*, size_t, off_t) -> ssize_t { return -1; }, ::pwrite,
                                 [](int fd, off_t o, off_t l) { return posix_fallocate(fd, o, l); }};
  TempFile::SetIO(&broken);
  std::vector<uint32_t> buf(480, 0x42);
  // The run needs tile 0, whose read fails, so it reports false with the preset 0x42 still in
  // place. GetPixel has no way to report failure and returns 0.
  EXPECT_FALSE(d->pb_get(0, 0, 480, buf.data()));
  EXPECT_EQ(buf[0], 0x42u);
  EXPECT_EQ(d->GetPixel(1, 1), 0u);
  EXPECT_TRUE(d->pb_get(0, 8 * 240, 10, buf.data()));  // still in memory
  EXPECT_EQ(buf[0], Pattern(8 * 240, 0));
  EXPECT_TRUE(RIP_GetDiskError());
  // The default file access and a cleared error flag have to be back before other tests run. The
  // final read then succeeds, which shows that the failed one did not lose the saved pixels.
  TempFile::SetIO(nullptr);
  RIP_SetDiskError(false);
  EXPECT_EQ(d->GetPixel(1, 1), Pattern(1, 1));
}

TEST_F(PictureDb, AliasedPositionWithoutPartnerFailsInsteadOfGivingStalePixels) {
  IPictureDatabase* d = NewDb(240, 240, 0);
  FillPattern(d, 240, 240);
  // The tile has to be out of memory first, so that loading it must look for its pixels elsewhere.
  ASSERT_TRUE(ITileManager::instance()->flush_tile(d->ControlAt(0, 0)->tile, true));
  d->ControlAt(0, 0)->SetFlag(kCtlAliased);  // as if its undo database went away
  uint32_t v = 0x99;
  EXPECT_EQ(d->load_tile(0, 0, false, false), nullptr);
  EXPECT_FALSE(d->pb_get(0, 0, 1, &v));
  EXPECT_EQ(v, 0x99u);
  // The flag was set by hand and has no partner behind it, so it is removed before the fixture
  // tears the database down.
  d->ControlAt(0, 0)->ClearFlag(kCtlAliased);
}

// The legacy entry points are the members under another name: the same runs
// read and written through either give the same pixels, on a database whose
// runs cross tile edges.
TEST_F(PictureDb, LegacyEntryPointsDoWhatTheirMembersDo) {
  constexpr int kW = 300, kH = 260;
  struct Read {
    // Each row pairs a free function taking the database as its first argument with the member of
    // the same signature, so one loop can call both with equal arguments.
    const char* name;
    bool (*twin)(IPictureDatabase*, int, int, int, uint32_t*);
    bool (IPictureDatabase::*member)(int, int, int, uint32_t*);
  };
  const Read reads[] = {
      {"pb_get", RIP_pb_get, &IPictureDatabase::pb_get},
      {"pb_get_column", RIP_pb_get_column, &IPictureDatabase::pb_get_column},
      {"pb_get_extended", RIP_pb_get_extended, &IPictureDatabase::pb_get_extended},
      {"pb_get_column_extended", RIP_pb_get_column_extended, &IPictureDatabase::pb_get_column_extended},
  };
  IPictureDatabase* d = NewDb(kW, kH, 0);
  FillPattern(d, kW, kH);
  for (const Read& r : reads) {
    // The buffers are longer than the run and preset to 7, so the comparison also catches a write
    // past the 20 values asked for.
    std::vector<uint32_t> a(250, 7), b(250, 7);
    EXPECT_EQ(r.twin(d, 5, 230, 20, a.data()), (d->*r.member)(5, 230, 20, b.data())) << r.name;
    EXPECT_EQ(a, b) << r.name;
  }
  std::vector<uint32_t> a(40, 7), b(40, 7);  // the mask read fills one byte of each word
  EXPECT_EQ(RIP_pb_get_mask(d, 3, 225, 30, a.data(), 2, true), d->pb_get_mask(3, 225, 30, b.data(), 2, true));
  EXPECT_EQ(a, b);

  struct Write {
    const char* name;
    bool (*twin)(IPictureDatabase*, int, int, int, uint32_t const*);
    bool (IPictureDatabase::*member)(int, int, int, uint32_t const*);
  };
  const Write writes[] = {
      {"pb_put", RIP_pb_put, &IPictureDatabase::pb_put},
      {"pb_put_nomask", RIP_pb_put_nomask, &IPictureDatabase::pb_put_nomask},
      {"pb_put_alpha", RIP_pb_put_alpha, &IPictureDatabase::pb_put_alpha},
      {"pb_put_column", RIP_pb_put_column, &IPictureDatabase::pb_put_column},
  };
  std::vector<uint32_t> run(30);
  // The XOR changes the top byte from one value to the next, so the writers that treat that byte
  // separately have varied data to work on.
  for (int i = 0; i < 30; ++i) run[i] = Pattern(i, 7, 3) ^ (uint32_t(i * 9) << 24);
  for (const Write& w : writes) {
    // Each writer gets a fresh pair of identical databases, so a difference left by one cannot
    // show up under another's name.
    IPictureDatabase* x = NewDb(kW, kH, 0x11223344);
    IPictureDatabase* y = NewDb(kW, kH, 0x11223344);
    FillPattern(x, kW, kH);
    FillPattern(y, kW, kH);
    EXPECT_EQ(w.twin(x, 235, 225, 30, run.data()), (y->*w.member)(235, 225, 30, run.data())) << w.name;
    // From row 235 and column 225, the row runs cross column 240 and the column run crosses row
    // 240. The window compared starts a few pixels before both, so stray writes next to the run
    // are caught too.
    for (int v = 230; v < kH; ++v)
      for (int h = 220; h < kW; ++h) ASSERT_EQ(x->GetPixel(v, h), y->GetPixel(v, h)) << w.name;
  }

  ASSERT_EQ(d->GetYTiles(), 2);
  EXPECT_TRUE(RIP_resize_database(d, 0, 0, 1, 0));  // one more row of tiles below
  EXPECT_EQ(d->GetYTiles(), 3);
  EXPECT_EQ(d->GetPixel(250, 290), Pattern(290, 250));
}

}  // namespace
