// The relief brushes: rows read with the picture's edges repeated, the filters on small fixtures
// (an even picture stays even, a lone bright pixel blurs to the kernel), a dab partly outside and
// one wider than a thousand pixels, the comb's sectors, no opacity, and the grain noise's dither.
#include <gtest/gtest.h>

#include <vector>

#include "brush_host.h"
#include "builtins/brushes/ReliefBrush.h"
#include "picture/model/Canvas.h"
#include "picture_test_support.h"

using namespace brushtest;

namespace {

// Lays single dabs of the filter brushes on small canvases and checks the resulting pixels, mostly
// against levels worked out by hand or a snapshot taken before. The fixture starts and locks the
// plug-in, and each test makes its document before laying a dab on it. Dabs change the document in
// place, so tests that compare several runs build it afresh for each. The grain noise is called
// directly on plain arrays instead, as it works on a span and not on a dab.
constexpr int32_t kOne = 0x10000;

uint32_t Even(int, int) { return 0xFF806040; }
// Each pixel differs from the others while there are fewer than 40 columns, so a pixel read from
// the wrong place cannot match by chance.
uint32_t Distinct(int y, int x) { return 0xFF000000u | uint32_t(y * 40 + x) << 8 | uint32_t(x * 7); }
// Stripes and steps: something for every filter to change.
uint32_t Texture(int y, int x) {
  // The remainders make hard steps: in row 0 red climbs to 222 at column 6 and drops to 3 at
  // column 7. Green varies only by column and blue only by row, which gives the comb something
  // different along each axis.
  return 0xFF000000u | uint32_t((x * 37 + y * 11) % 256) << 16 | uint32_t((x % 3) * 100) << 8 |
         uint32_t(y * 9 % 256);
}

Dab Square(short size, uint8_t coverage = 255) {
  return Dab(size, size, [coverage](int, int) { return coverage; });
}

struct Filter {
  const char* what;
  StoreProc store;
};
constexpr Filter kFilters[] = {
    {"blur", ReliefBrush::blur_store},
    {"comb", ReliefBrush::comb_store},
    {"relief", ReliefBrush::relief_store},
    {"sharpen", ReliefBrush::sharpen_store},
};

class ReliefBrushes : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    globals_ = start(ReliefBrush::Entry);
    // Locking must succeed before any dab is laid; a failure here skips the test body.
    ASSERT_EQ(lock(ReliefBrush::Entry, globals_, 2), 0);
  }
  void TearDown() override {
    delete doc_;
    finish(ReliefBrush::Entry, globals_);
    reset();
  }
  // Replaces the fixture's document, and the old one is deleted, so pointers to it must not be
  // kept. The fill is a plain function pointer, so a lambda passed here cannot capture anything.
  void Document(short height, short width, uint32_t (*fill)(int, int)) {
    delete doc_;
    doc_ = gradient_document(height, width, fill);
  }
  uintptr_t globals_ = 0;
  canvas* doc_ = nullptr;
};

TEST_F(ReliefBrushes, RowsRepeatThePicturesEdges) {
  // Expected pixels are written as row x 100 + column, so 203 is row 2, column 3. Reading four
  // pixels of row 7 from column 2 clamps the row to 2 and the columns 2, 3, 4, 5 to 2, 3, 3, 3.
  Document(3, 4, Distinct);
  struct Case {
    short row, column, count;
    std::vector<uint32_t> want;  // as (row, column) of the source pixel
  } const cases[] = {
      {-1, -2, 8, {0, 0, 0, 1, 2, 3, 3, 3}}, {1, 1, 2, {101, 102}}, {7, 2, 4, {202, 203, 203, 203}},
      {2, -5, 3, {200, 200, 200}},           {0, 6, 2, {3, 3}},
  };
  for (Case const& c : cases) {
    std::vector<uint32_t> got(size_t(c.count), 0);
    ReliefBrush::xget_picture(doc_, 3, 3, 4, c.row, c.column, c.count, got.data());
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_EQ(got[i], Distinct(int(c.want[i] / 100), int(c.want[i] % 100)))
          << c.row << ", " << c.column << " #" << i;
  }
}

// An even picture has no detail to find: every filter keeps it, also where the dab hangs over
// the edges and the neighbourhood repeats them.
TEST_F(ReliefBrushes, AnEvenPictureStaysEvenUpToItsEdges) {
  Document(20, 20, Even);
  std::vector<uint32_t> const before = pixels_of(doc_);
  Dab dab = Square(9);
  for (Filter const& f : kFilters)
    for (Point at : {Point{10, 10}, Point{0, 0}, Point{19, 3}, Point{2, 19}}) {
      // The document is not rebuilt between dabs, since each one should leave it unchanged; after
      // a first failure the later ones may fail merely as a consequence.
      BrushStateRec s = state(kOne, kOne);
      lay(f.store, dab, at.v, at.h, doc_, s);
      EXPECT_EQ(pixels_of(doc_), before) << f.what << " at " << at.v << ", " << at.h;
    }
}

TEST_F(ReliefBrushes, ALoneBrightPixelBlursToTheKernel) {
  Document(9, 9, [](int y, int x) { return 0xFF000000u | (y == 4 && x == 4 ? 0xFFFFFFu : 0u); });
  Dab dab = Square(5);
  BrushStateRec s = state(kOne, kOne);
  // The expected levels are a 1-2-1 kernel in both directions over 16, rounded: the centre is (4 x
  // 255 + 8) >> 4 = 64, a side neighbour (2 x 255 + 8) >> 4 = 32, a corner (255 + 8) >> 4 = 16.
  // They hold only if neighbours are read as they were before the dab wrote to them.
  lay(ReliefBrush::blur_store, dab, 4, 4, doc_, s);
  struct Case {
    int y, x;
    uint32_t level;
  } const cases[] = {{4, 4, 64}, {3, 4, 32}, {4, 5, 32}, {3, 3, 16}, {5, 5, 16}, {2, 4, 0}, {0, 0, 0}};
  // (2, 4) is under the dab but two rows from the bright pixel, while (0, 0) is outside the dab
  // altogether. The multiplication copies the level into all three channels.
  for (Case const& c : cases)
    EXPECT_EQ(pixel_at(doc_, c.y, c.x), 0xFF000000u | c.level * 0x010101u) << c.y << ", " << c.x;
}

TEST_F(ReliefBrushes, ADabPartlyOutsideFiltersOnlyThePartInside) {
  Document(20, 20, Texture);
  std::vector<uint32_t> const before = pixels_of(doc_);
  Dab dab = Square(9);
  BrushStateRec s = state(kOne, kOne);
  lay(ReliefBrush::sharpen_store, dab, 1, 18, doc_, s);
  std::vector<uint32_t> const after = pixels_of(doc_);
  int changed = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      // A 9-pixel dab centred at (1, 18) spans rows -3 to 5 and columns 14 to 22; the picture's
      // edges leave rows 0 to 5 and columns 14 to 19.
      bool const under = y <= 5 && x >= 14;
      if (!under) {
        EXPECT_EQ(after[size_t(y * 20 + x)], before[size_t(y * 20 + x)]) << y << ", " << x;
      }
      changed += after[size_t(y * 20 + x)] != before[size_t(y * 20 + x)];
    }
  EXPECT_GT(changed, 0);
}

// Row buffers are sized for the engine's widest dab: a 1200-pixel dab fits them (the address
// sanitizer watches the rows either side).
TEST_F(ReliefBrushes, ADabWiderThanAThousandPixelsIsFilteredWhole) {
  // The new size must be set before the second lock, because the plug-in's row buffers are made
  // for the size in force when it is locked.
  size_buffers(3, 1200);
  ASSERT_EQ(lock(ReliefBrush::Entry, globals_, 2), 0);
  Document(3, 1300, [](int, int x) { return 0xFF000000u | (x % 2 ? 0xFFFFFFu : 0u); });
  Dab dab(1, 1200, [](int, int) { return uint8_t(255); });
  BrushStateRec s = state(kOne, kOne);
  // Centred on column 650, the dab covers columns 50 to 1249. The kernel gives the middle column a
  // weight of 8 and the two side columns 8 together, so black and white columns blur to the same
  // grey.
  lay(ReliefBrush::blur_store, dab, 1, 650, doc_, s);
  // Black and white columns in turn: every blurred pixel is (8 x 255 + 8) >> 4 = 128, blended in whole.
  for (int x : {50, 61, 600, 1100, 1249}) EXPECT_EQ(pixel_at(doc_, 1, x), 0xFF808080u) << x;
  EXPECT_EQ(pixel_at(doc_, 1, 49), 0xFFFFFFFFu) << "left of the dab";
  EXPECT_EQ(pixel_at(doc_, 1, 1250), 0xFF000000u) << "right of the dab";
}

// Sectors are 25736 wide and centred on their multiples, so 12867, just under half a sector, still
// rounds to 0. The result wraps at 16: -102944 is -4 and becomes 12, and 411776 is 16 and becomes
// 0. 6553600 rounds to 255, which leaves 15.
TEST(CombSector, RoundsTheDirectionToASixteenthOfATurn) {
  struct Case {
    int32_t theta;
    int sector;
  } const cases[] = {{0, 0},        {25736, 1},  {12867, 0},  {102944, 4},  {205888, 8},
                     {-102944, 12}, {411776, 0}, {180152, 7}, {6553600, 15}};
  for (Case const& c : cases) EXPECT_EQ(ReliefBrush::comb_sector(c.theta), c.sector) << c.theta;
}

// Opposite sectors are 8 apart and comb along the same line. The value for no direction lands in
// sector 15, the opposite of 7, which is why it matches 180152.
TEST_F(ReliefBrushes, OppositeSectorsCombAlikeAndNoDirectionCombsAsSector7) {
  struct Case {
    const char* what;
    int32_t a, b;
  } const cases[] = {
      {"0 and 8", 0, 205888},
      {"3 and 11", 77208, 283096},
      {"no direction and 7", 6553600, 180152},
  };
  Dab dab = Square(7);
  for (Case const& c : cases) {
    std::vector<uint32_t> results[2];
    int32_t const directions[2] = {c.a, c.b};
    for (int i = 0; i < 2; ++i) {
      // Combing changes the document in place, so each direction needs a fresh texture for the
      // results to be comparable.
      Document(16, 16, Texture);
      engine().direction = directions[i];
      BrushStateRec s = state(kOne, kOne);
      lay(ReliefBrush::comb_store, dab, 8, 8, doc_, s);
      results[i] = pixels_of(doc_);
    }
    EXPECT_EQ(results[0], results[1]) << c.what;
  }
  // And the direction matters: across and along comb apart.
  std::vector<uint32_t> across[2];
  // A quarter turn apart, sectors 0 and 4. Without this check a comb that ignored the direction
  // would pass the comparisons above.
  for (int i = 0; i < 2; ++i) {
    Document(16, 16, Texture);
    engine().direction = i ? 102944 : 0;
    BrushStateRec s = state(kOne, kOne);
    lay(ReliefBrush::comb_store, dab, 8, 8, doc_, s);
    across[i] = pixels_of(doc_);
  }
  EXPECT_NE(across[0], across[1]);
}

// With no opacity the filters blend nothing in; inside the selection a mask byte of 0 blends
// nothing either, and a draw mode of 0 nothing anywhere.
TEST_F(ReliefBrushes, NoWeightBlendsNothing) {
  struct Case {
    const char* what;
    int32_t opacity;
    uint8_t mode;
    uint32_t mask;
  } const cases[] = {
      {"opacity 0", 0, 1, 0xFF000000},
      {"inside a mask of 0", kOne, 2, 0x00000000},
      {"outside a mask of 255", kOne, 3, 0xFF000000},
      {"mode 0", kOne, 0, 0xFF000000},
  };
  Dab dab = Square(9);
  for (Filter const& f : kFilters)
    for (Case const& c : cases) {
      Document(16, 16, Texture);
      // Texture sets every mask byte to 255, so the case's own value is written over it with the
      // colours kept. The snapshot has to come after this step, or the mask change would count as
      // a change by the filter.
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          picturetest::set_pixel(doc_, PictureLayerType(0), y, x, (pixel_at(doc_, y, x) & 0xFFFFFF) | c.mask);
      std::vector<uint32_t> const before = pixels_of(doc_);
      BrushStateRec s = state(c.opacity, kOne, c.mode);
      lay(f.store, dab, 8, 8, doc_, s);
      EXPECT_EQ(pixels_of(doc_), before) << f.what << ", " << c.what;
    }
}

// The message only points into the four vectors, so they must outlive it and not be resized while
// it is used. They must also be equally long, as the count is taken from the pixels alone.
VectorBrushMessage GrainRun(std::vector<uint32_t>& pixels, std::vector<uint8_t>& coverage,
                            std::vector<uint8_t>& grain, std::vector<uint32_t>& mask, int mode) {
  VectorBrushMessage m{};
  m.flags = uint16_t(mode | 0x8000);
  m.count = int16_t(pixels.size());
  m.dest = pixels.data();
  m.pen = coverage.data();
  m.grain = grain.data();
  m.selection = mask.data();
  return m;
}

TEST_F(ReliefBrushes, GrainNoiseLightensAboveMidGrainAndOnlyDithersWithoutOpacity) {
  // Changes are measured from a level of 128, so 127 reaches white and -128 reaches black. Opacity
  // 0 still lets the dither through, whereas a mask that shuts the pixel out, or mode 0, must
  // leave it exactly as it was.
  struct Case {
    const char* what;
    int32_t opacity;
    uint8_t grain;
    int mode;
    uint32_t mask;
    int low, high;  // the range every channel's change falls in
  } const cases[] = {
      {"opacity 0 dithers by 0 or -1", 0, 255, 1, 0xFF000000, -1, 0},
      {"high grain lightens", kOne, 255, 1, 0xFF000000, 124, 127},
      {"low grain darkens", kOne, 0, 1, 0xFF000000, -128, -127},
      {"inside a mask of 0", kOne, 255, 2, 0x00000000, 0, 0},
      {"outside a mask of 255", kOne, 255, 3, 0xFF000000, 0, 0},
      {"mode 0", kOne, 255, 0, 0xFF000000, 0, 0},
  };
  for (Case const& c : cases) {
    std::vector<uint32_t> pixels(64, 0x55808080), mask(64, c.mask);
    std::vector<uint8_t> coverage(64, 255), grain(64, c.grain);
    // One hole in the coverage shows that an uncovered pixel escapes even the dither.
    coverage[5] = 0;
    BrushStateRec s = state(c.opacity, kOne);
    VectorBrushMessage m = GrainRun(pixels, coverage, grain, mask, c.mode);
    ReliefBrush::grain_noise_vector(&m, &s);
    EXPECT_EQ(pixels[5], 0x55808080u) << c.what << ": uncovered";
    for (size_t i = 0; i < pixels.size(); ++i) {
      if (!coverage[i]) continue;
      uint32_t const p = pixels[i];
      EXPECT_EQ(p >> 24, 0x55u) << c.what;
      // The change is measured on green, and red is then required to match it, so dithering the
      // two separately would fail.
      int const d = int((p >> 8) & 0xFF) - 128;
      EXPECT_GE(d, c.low) << c.what;
      EXPECT_LE(d, c.high) << c.what;
      EXPECT_EQ((p >> 16) & 0xFF, (p >> 8) & 0xFF) << c.what << ": one offset for all three";
    }
  }
}

}  // namespace
