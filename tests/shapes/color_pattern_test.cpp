// The colour-or-pattern fill: its packed form, and reads that must refuse damaged bytes whole.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/BigEndian.h"
#include "kvcore/memory/KVMemorySaver.h"
#include "shapes/float/ColorPattern.h"

namespace {

using platform::storeBE16;
using platform::storeBE32;

std::vector<uint8_t> Packed(CColorPattern const& c) {
  std::vector<uint8_t> out(std::size_t(c.GetPackedSize()) + 4, 0xEE);
  uint8_t* p = out.data();
  c.PackData(p);
  EXPECT_EQ(p - out.data(), c.GetPackedSize());
  out.resize(std::size_t(p - out.data()));
  return out;
}

// A packed pattern piece: the rectangle, then `pixels` words 0x01000000 + i.
std::vector<uint8_t> PatternPiece(int16_t top, int16_t left, int16_t bottom, int16_t right, long pixels) {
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
  KVStopFailingAllocations();
  EXPECT_FALSE(read);
  EXPECT_FALSE(fill.IsPattern());
  EXPECT_EQ(p, piece.data());
}

}  // namespace
