// The colour-or-pattern fill: its packed form, reads that must refuse damaged bytes whole, and
// the pattern tiled over a target.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/BigEndian.h"
#include "kvcore/memory/KVMemorySaver.h"
#include "shapes/float/ColorPattern.h"
#include "shapes/float/PatternFill.h"

namespace {

using platform::storeBE16;
using platform::storeBE32;

// Checks a fill's packed bytes in both directions and the tiling of its pattern through a view.
// Packed and PatternPiece supply the bytes, and UnpackData is given a pointer that it moves on
// only when the whole piece has been accepted. PatternFill works on a CColorPattern and a view
// passed to it, finding the pattern pixel for a target pixel by going back through the view into
// the document.
std::vector<uint8_t> Packed(CColorPattern const& c) {
  // Four spare bytes give room for a small overrun, which then shows as a wrong pointer difference
  // below instead of a write past the buffer.
  std::vector<uint8_t> out(std::size_t(c.GetPackedSize()) + 4, 0xEE);
  uint8_t* p = out.data();
  c.PackData(p);
  EXPECT_EQ(p - out.data(), c.GetPackedSize());
  out.resize(std::size_t(p - out.data()));
  return out;
}

// A packed pattern piece: the rectangle, then `pixels` words 0x01000000 + i.
std::vector<uint8_t> PatternPiece(int16_t top, int16_t left, int16_t bottom, int16_t right, long pixels) {
  // One byte marks a pattern, eight hold the rectangle and four go to each pixel, so 6 pixels make
  // 33 bytes. The pixel count is passed apart from the rectangle so that a test can make the two
  // disagree.
  std::vector<uint8_t> out(std::size_t(9 + 4 * pixels));
  out[0] = 1;
  storeBE16(out.data() + 1, uint16_t(top));
  storeBE16(out.data() + 3, uint16_t(left));
  storeBE16(out.data() + 5, uint16_t(bottom));
  storeBE16(out.data() + 7, uint16_t(right));
  for (long i = 0; i < pixels; ++i) storeBE32(out.data() + 9 + 4 * i, 0x01000000u + uint32_t(i));
  return out;
}

TEST(ColorPattern, PlainColoursAndPatternsPackAndComeBack) {
  EXPECT_EQ(Packed(CColorPattern(0x12, 0x34, 0x56, 0x78)), (std::vector<uint8_t>{0, 0x12, 0x34, 0x56, 0x78}));
  EXPECT_EQ(kSelectionDisplayColor.Colour(), 0xFF008080u);

  // 2 rows by 3 columns: 9 + 24 bytes.
  const std::vector<uint8_t> piece = PatternPiece(4, -1, 6, 2, 6);
  CColorPattern c(0x00ABCDEFu);
  uint8_t const* p = piece.data();
  // Ten bytes more than the piece are offered, and the pointer must still stop after its 33, since
  // other data may follow a fill. The rectangle gives 2 - (-1) = 3 columns and 6 - 4 = 2 rows.
  ASSERT_TRUE(c.UnpackData(p, long(piece.size()) + 10));
  EXPECT_EQ(p, piece.data() + 33);
  EXPECT_TRUE(c.IsPattern());
  EXPECT_EQ(c.Colour(), 0x00ABCDEFu) << "a pattern read keeps the colour word";
  EXPECT_EQ(c.PatternWidth(), 3);
  EXPECT_EQ(c.PatternHeight(), 2);
  EXPECT_EQ(c.PatternPixels()[4], 0x01000004u);
  EXPECT_EQ(c.GetPackedSize(), 33);
  EXPECT_EQ(Packed(c), piece);

  // A plain colour read over it drops the pattern.
  const uint8_t plain[] = {0, 1, 2, 3, 4};
  p = plain;
  ASSERT_TRUE(c.UnpackData(p, 5));
  EXPECT_FALSE(c.IsPattern());
  EXPECT_EQ(c.Colour(), 0x01020304u);
  EXPECT_EQ(c.GetPackedSize(), 5);
}

TEST(ColorPattern, DamagedPiecesFailAndChangeNothing) {
  struct Case {
    char const* what;
    std::vector<uint8_t> bytes;
    long available;  // -1: all of them
  };
  // The rectangle of 2 by 3 needs 33 bytes and gets 32. Inverted both ways, -3 times -3 is a
  // believable 9 pixels, so width and height must be tested one by one and not by their product.
  // The largest extent is 65535 each way, and its 17179344900 bytes of pixels don't fit in 32
  // bits.
  const Case cases[] = {
      {"nothing", {}, 0},
      {"a colour cut short", {0, 1, 2, 3}, -1},
      {"a rectangle cut short", {1, 0, 0, 0, 0, 0, 2, 0}, -1},
      {"pixels past the bytes left", PatternPiece(0, 0, 2, 3, 6), 32},
      {"inverted both ways", PatternPiece(5, 5, 2, 2, 9), -1},
      {"inverted rows", PatternPiece(5, 0, 2, 3, 9), -1},
      {"a negative width", PatternPiece(0, 3, 3, 0, 9), -1},
      {"an extent no record holds", PatternPiece(-32768, -32768, 32767, 32767, 4), -1},
  };
  for (Case const& c : cases) {
    CColorPattern fill(0x00445566u);
    // The fill starts with a pattern and a pixel of its own, so a read that frees or overwrites
    // anything before it has checked the piece is noticed.
    ASSERT_TRUE(fill.AllocPattern(Rect{0, 0, 1, 1}));
    fill.PatternPixels()[0] = 0x99;
    uint8_t const* p = c.bytes.data();
    EXPECT_FALSE(fill.UnpackData(p, c.available < 0 ? long(c.bytes.size()) : c.available)) << c.what;
    EXPECT_EQ(p, c.bytes.data()) << c.what;
    EXPECT_TRUE(fill.IsPattern()) << c.what;
    EXPECT_EQ(fill.PatternPixels()[0], 0x99u) << c.what;
    EXPECT_EQ(fill.Colour(), 0x00445566u) << c.what;
  }

  // No memory for the pixels: refused, and the plain colour stays.
  const std::vector<uint8_t> piece = PatternPiece(0, 0, 2, 3, 6);
  CColorPattern fill(0x00445566u);
  uint8_t const* p = piece.data();
  KVFailAllocationsAfter(0);
  const bool read = fill.UnpackData(p, long(piece.size()));
  // Allocation is let through again before the checks, so a failing check can't leave it switched
  // off for later tests.
  KVStopFailingAllocations();
  EXPECT_FALSE(read);
  EXPECT_FALSE(fill.IsPattern());
  EXPECT_EQ(p, piece.data());
}

// A 3 x 2 pattern over document pixels (10, 20) to (13, 22), pixel i being 0x00AB0000 + i.
struct Tiled {
  Tiled() {
    // The rectangle is given as top, left, bottom, right: rows 20 and 21, columns 10 to 12.
    EXPECT_TRUE(fill.AllocPattern(Rect{20, 10, 22, 13}));
    // The pattern's top byte is 0xFF and the base's below is 0x7F, so a result shows which of the
    // two it was taken from.
    for (uint32_t i = 0; i < 6; ++i) fill.PatternPixels()[i] = 0xFFAB0000u + i;
  }
  CColorPattern fill{0x00112233u};
};

TEST(PatternFill, TilesTheDocumentFromItsRectangleThroughTheView) {
  Tiled t;
  DTAffine2D identity, zoom2, shifted, mirrored;
  zoom2.Init(2.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f);
  shifted.Init(1.0f, 0.0f, 0.0f, 1.0f, -100.0f, -7.0f);
  mirrored.Init(-1.0f, 0.0f, 0.0f, 1.0f, 50.0f, 0.0f);
  // The index is 3 * ((y - 20) mod 2) + ((x - 10) mod 3) in document pixels, with remainders that
  // are never negative. For (-2, -3) the offsets are -12 and -23, which give column 0 and row 1,
  // so index 3; the % operator alone would give row -1. The mirrored case needs the pixel's
  // centre: 50 - 38.5 is 11.5, in column 11, where the edge would give 12.
  struct Case {
    const char* what;
    DTAffine2D const& view;
    long x, y;
    uint32_t index;  // the pattern pixel expected
  } const cases[] = {
      {"its first pixel", identity, 10, 20, 0},
      {"along the row", identity, 12, 20, 2},
      {"the second row", identity, 11, 21, 4},
      {"repeated right and down", identity, 13 + 3 * 5, 22 + 2 * 7, 0},
      {"repeated left and up, past zero", identity, -2, -3, 1 * 3 + 0},
      {"a zoomed view: two target pixels a pixel", zoom2, 2 * 11 + 1, 2 * 20, 1},
      {"a scrolled view", shifted, 12 - 100, 21 - 7, 5},
      {"a mirrored view", mirrored, 50 - 11 - 1, 20, 1},
  };
  const CPixel base{0x7F000000u};
  for (Case const& c : cases) {
    PatternFill const f(&t.fill, c.view);
    ASSERT_TRUE(f.Active()) << c.what;
    EXPECT_EQ(f.At(c.x, c.y, base).v, 0x7FAB0000u + c.index)
        << c.what << ": the base's top byte, the pattern's colour";
  }

  // A run is the pixels one by one; a shifted fill is the same fill from another origin.
  PatternFill const f(&t.fill, identity);
  CPixel run[7];
  // The run starts two pixels left of the rectangle and is longer than two repeats of the pattern,
  // so it wraps several times along the way.
  f.Row(8, 21, 7, base, run);
  for (long i = 0; i < 7; ++i) EXPECT_EQ(run[i].v, f.At(8 + i, 21, base).v) << i;
  EXPECT_EQ(f.Shifted(10, 20).At(0, 0, base).v, f.At(10, 20, base).v);
  EXPECT_EQ(f.Shifted(-4, 3).At(5, 5, base).v, f.At(1, 8, base).v);
}

TEST(PatternFill, NoPatternNoFill) {
  Tiled t;
  DTAffine2D flat;
  flat.Init(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  CColorPattern plain(0x00112233u), empty(0x00112233u);
  // Top and bottom are both 4, so the allocation succeeds with no rows. Such a fill must count as
  // inactive, because tiling would take a remainder by zero.
  ASSERT_TRUE(empty.AllocPattern(Rect{4, 4, 4, 9}));
  EXPECT_FALSE(PatternFill().Active());
  EXPECT_FALSE(PatternFill(nullptr, DTAffine2D()).Active());
  EXPECT_FALSE(PatternFill(&plain, DTAffine2D()).Active());
  EXPECT_FALSE(PatternFill(&empty, DTAffine2D()).Active()) << "no rows";
  EXPECT_FALSE(PatternFill(&t.fill, flat).Active()) << "a view that flattens the plane";
  EXPECT_EQ(PatternFill().At(3, 3, CPixel{0x00445566u}).v, 0x00445566u) << "the colour itself";
}

}  // namespace
