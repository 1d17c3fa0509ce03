// The picture reader: frames it refuses, small pictures of each pixel layout drawn to known pixels,
// and damaged or drawing pictures refused as a whole.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "documents/pict/PictDecoder.h"
#include "pict_bytes.h"

namespace {

using pict::Picture;
using pict::Refusal;

constexpr uint32_t W = pict::kWhite;
constexpr uint32_t K = pict::kBlack;

std::vector<uint32_t> draw_all(Picture const& p) {
  std::vector<uint32_t> out(static_cast<size_t>(p.height() * p.width()), 0xDEADBEEF);
  p.draw_rows(0, p.height(), out.data());
  return out;
}

Refusal refusal_of(std::vector<uint8_t> const& bytes) {
  Refusal why = Refusal::none;
  auto p = Picture::parse(bytes, &why);
  EXPECT_EQ(p.has_value(), why == Refusal::none);
  return why;
}

// ---- frames ---------------------------------------------------------------------------------------

struct FrameCase {
  int top, left, bottom, right;
  Refusal expected;
};

TEST(PictFrame, SidesUnderTwoOrAboveTheLimitsAreRefused) {
  FrameCase const cases[] = {
      {0, 0, 1, 100, Refusal::frame_too_small},      // 1 x 100
      {0, 0, 100, 1, Refusal::frame_too_small},      // 100 x 1
      {5, 5, 5, 50, Refusal::frame_too_small},       // no rows at all
      {10, 10, 8, 50, Refusal::frame_too_small},     // bottom above top
      {0, 0, 2, 2, Refusal::none},                   // the smallest
      {0, 0, 4001, 4000, Refusal::frame_too_large},  // 16,004,000 pixels
      {0, 0, 4000, 4000, Refusal::none},             // exactly 16,000,000
      {-100, -100, 3900, 3900, Refusal::none},       // a frame that does not start at 0
      {0, 0, 16382, 976, Refusal::none},             // 15,988,832 pixels, tallest side allowed
      {0, 0, 16383, 2, Refusal::frame_too_large},    // one row more than a layer can hold
      {0, 0, 2, 16383, Refusal::frame_too_large},
      {-32768, 0, 32767, 2, Refusal::frame_too_large},  // 65,535 rows
  };
  for (FrameCase const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.top << "," << c.left << "," << c.bottom << "," << c.right);
    PictBytes v2 = PictBytes::v2(c.top, c.left, c.bottom, c.right);
    v2.op(0x00FF);
    EXPECT_EQ(refusal_of(v2.b), c.expected);
    PictBytes v1 = PictBytes::v1(c.top, c.left, c.bottom, c.right);
    v1.u8(0xFF);
    EXPECT_EQ(refusal_of(v1.b), c.expected);
  }
}

TEST(PictFrame, AnEmptyPictureIsAllWhite) {
  PictBytes p = PictBytes::v2(20, 30, 23, 34);
  p.op(0x00FF);
  auto pic = Picture::parse(p.b);
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->height(), 3);
  EXPECT_EQ(pic->width(), 4);
  EXPECT_EQ(pic->version(), 2);
  EXPECT_EQ(draw_all(*pic), std::vector<uint32_t>(12, W));
}

// ---- an 8-bit indexed pixel map, packed ------------------------------------------------------------

// What to change in the 8-bit picture to damage it.
struct Indexed8 {
  unsigned row_bytes = 10;
  unsigned pixel_size = 8;
  int source_right = 10;
  unsigned mode = 0;
  std::vector<uint8_t> row0 = {0x07, 0xFC, 0x00, 0xFE, 0x01, 0x01, 0x02, 0x02};  // 5 x 0, 3 x 1, 2, 2
  std::vector<uint8_t> row1 = {0x02, 0xF7, 0x02};                                // 10 x 2
  std::function<void(PictBytes&)> before_image = [](PictBytes&) {};
};

// Frame (0, 0, 2, 10); colours 0 red, 1 green, 2 dark blue.
std::vector<uint8_t> indexed8(Indexed8 const& o) {
  PictBytes p = PictBytes::v2(0, 0, 2, 10);
  p.op(0x001E);                                   // default highlight: draws nothing
  p.op(0x00A1).u16(100).u16(3).bytes({1, 2, 3});  // a long comment of odd length
  p.op(0x0001).u16(10).rect(0, 0, 2, 10);         // clip to the frame
  o.before_image(p);
  p.op(0x0098).u16(0x8000 | o.row_bytes).rect(0, 0, 2, 10).pixmap(0, 0, o.pixel_size, 1, o.pixel_size);
  p.u32(0).u16(0).u16(2);  // colour table: seed, flags, three entries
  p.u16(0).u16(0xFFFF).u16(0).u16(0);
  p.u16(1).u16(0).u16(0xFFFF).u16(0);
  p.u16(2).u16(0).u16(0).u16(0x8000);
  p.rect(0, 0, 2, o.source_right).rect(0, 0, 2, 10).u16(o.mode);
  p.bytes(o.row0).bytes(o.row1);
  p.op(0x00FF);
  return p.b;
}

constexpr uint32_t R = 0x00FF0000, G = 0x0000FF00, B = 0x00000080;

TEST(PictIndexed, EightBitPackedRowsDrawTheirColours) {
  auto pic = Picture::parse(indexed8({}));
  ASSERT_TRUE(pic);
  std::vector<uint32_t> const expected = {R, R, R, R, R, G, G, G, B, B,  //
                                          B, B, B, B, B, B, B, B, B, B};
  EXPECT_EQ(draw_all(*pic), expected);
}

TEST(PictIndexed, ABandOfRowsIsThoseRowsOfTheWhole) {
  auto pic = Picture::parse(indexed8({}));
  ASSERT_TRUE(pic);
  std::vector<uint32_t> band(10, 0);
  pic->draw_rows(1, 1, band.data());
  EXPECT_EQ(band, std::vector<uint32_t>(10, B));
}

TEST(PictIndexed, DamagedOrDrawingPicturesAreRefused) {
  struct Case {
    char const* what;
    std::function<void(Indexed8&)> damage;
    Refusal expected;
  };
  Case const cases[] = {
      {"a row packs to one byte short",
       [](Indexed8& o) {
         o.row1 = {0x02, 0xF8, 0x02};
       },
       Refusal::inconsistent},
      {"a run runs past the row",
       [](Indexed8& o) {
         o.row1 = {0x02, 0xF6, 0x02};
       },
       Refusal::inconsistent},
      {"a literal runs past its count",
       [](Indexed8& o) {
         o.row1 = {0x02, 0x05, 0x02};
       },
       Refusal::inconsistent},
      {"row bytes too few for the width", [](Indexed8& o) { o.row_bytes = 9; }, Refusal::inconsistent},
      {"source beyond the bounds", [](Indexed8& o) { o.source_right = 11; }, Refusal::inconsistent},
      {"24 bits per index", [](Indexed8& o) { o.pixel_size = 24; }, Refusal::unsupported_pixels},
      {"transfer mode xor", [](Indexed8& o) { o.mode = 2; }, Refusal::unsupported_pixels},
      {"a painted rectangle",
       [](Indexed8& o) { o.before_image = [](PictBytes& p) { p.op(0x0031).rect(0, 0, 1, 1); }; },
       Refusal::drawing_opcode},
      {"a line", [](Indexed8& o) { o.before_image = [](PictBytes& p) { p.op(0x0020).rect(0, 0, 1, 1); }; },
       Refusal::drawing_opcode},
      {"text", [](Indexed8& o) { o.before_image = [](PictBytes& p) { p.op(0x0028).u32(0).u8(1).u8('a'); }; },
       Refusal::drawing_opcode},
      {"a compressed image", [](Indexed8& o) { o.before_image = [](PictBytes& p) { p.op(0x8200).u32(0); }; },
       Refusal::drawing_opcode},
      {"a clip that is not a rectangle",
       [](Indexed8& o) {
         o.before_image = [](PictBytes& p) { p.op(0x0001).u16(12).rect(0, 0, 2, 10).u16(0x7FFF); };
       },
       Refusal::unsupported_pixels},
      {"a moved origin",
       [](Indexed8& o) { o.before_image = [](PictBytes& p) { p.op(0x000C).u16(1).u16(0); }; },
       Refusal::unsupported_pixels},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Indexed8 o;
    c.damage(o);
    EXPECT_EQ(refusal_of(indexed8(o)), c.expected);
  }
}

TEST(PictIndexed, EveryShortenedCopyIsRefusedAsTruncated) {
  std::vector<uint8_t> const whole = indexed8({});
  for (size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(refusal_of(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(n))),
              Refusal::truncated);
  }
}

TEST(PictIndexed, UnknownVersionBytesAreRefused) {
  PictBytes p;
  p.u16(0).rect(0, 0, 2, 2).bytes({0x00, 0x11, 0x03, 0xFF}).op(0x00FF);
  EXPECT_EQ(refusal_of(p.b), Refusal::unknown_version);
}

TEST(PictIndexed, AFileSkipsItsHeader) {
  std::vector<uint8_t> file(512, 0xAA);
  std::vector<uint8_t> const body = indexed8({});
  file.insert(file.end(), body.begin(), body.end());
  auto pic = Picture::parse_file(file);
  ASSERT_TRUE(pic);
  EXPECT_EQ(draw_all(*pic)[5], G);
  EXPECT_FALSE(Picture::parse_file(std::vector<uint8_t>(511, 0)));
}

// ---- 32-bit direct pixel maps ----------------------------------------------------------------------

// Frame (100, 200, 102, 204); the 3 x 2 image lands one column in, so column 0 stays white.
std::vector<uint8_t> direct32(unsigned pack_type, unsigned components, std::vector<uint8_t> const& rows) {
  unsigned const row_bytes = 12;
  PictBytes p = PictBytes::v2(100, 200, 102, 204);
  p.op(0x009A)
      .u32(0x000000FF)
      .u16(0x8000 | row_bytes)
      .rect(0, 0, 2, 3)
      .pixmap(pack_type, 16, 32, components, 8);
  p.rect(0, 0, 2, 3).rect(100, 201, 102, 204).u16(64);  // dither copy draws like copy
  p.bytes(rows).op(0x00FF);
  return p.b;
}

TEST(PictDirect, ThirtyTwoBitLayoutsDrawTheSamePixels) {
  // Row 0: (10,20,30) (40,50,60) (70,80,90); row 1: three times (255,0,128).
  struct Case {
    char const* what;
    unsigned pack_type, components;
    std::vector<uint8_t> rows;
  };
  Case const cases[] = {
      {"planes packed, three components",
       4,
       3,
       {10, 0x08, 10, 40, 70, 20, 50, 80, 30, 60, 90,  //
        6, 0xFE, 0xFF, 0xFE, 0x00, 0xFE, 0x80}},
      {"planes packed by default",
       0,
       3,
       {10, 0x08, 10, 40, 70, 20, 50, 80, 30, 60, 90,  //
        6, 0xFE, 0xFF, 0xFE, 0x00, 0xFE, 0x80}},
      {"planes packed, alpha plane first and not drawn", 4, 4, {13,   0x0B, 0,    9,    255,  10,   40,
                                                                70,   20,   50,   80,   30,   60,   90,  //
                                                                8,    0xFE, 0x33, 0xFE, 0xFF, 0xFE, 0x00,
                                                                0xFE, 0x80}},
      {"raw x-red-green-blue", 1, 3, {0, 10,  20, 30,  0, 40,  50, 60,  0, 70,  80, 90,  //
                                      0, 255, 0,  128, 0, 255, 0,  128, 0, 255, 0,  128}},
      {"raw red-green-blue",
       2,
       3,
       {10, 20, 30, 40, 50, 60, 70, 80, 90,  //
        255, 0, 128, 255, 0, 128, 255, 0, 128}},
  };
  std::vector<uint32_t> const expected = {W, 0x000A141E, 0x0028323C, 0x0046505A,  //
                                          W, 0x00FF0080, 0x00FF0080, 0x00FF0080};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    auto pic = Picture::parse(direct32(c.pack_type, c.components, c.rows));
    ASSERT_TRUE(pic);
    EXPECT_EQ(draw_all(*pic), expected);
  }
}

TEST(PictDirect, DamagedRowsAreRefused) {
  // The second row's green plane holds two values instead of three.
  EXPECT_EQ(refusal_of(direct32(4, 3,
                                {10, 0x08, 10, 40, 70, 20, 50, 80, 30, 60, 90,  //
                                 6, 0xFE, 0xFF, 0xFF, 0x00, 0xFE, 0x80})),
            Refusal::inconsistent);
  // Packing by words belongs to 16-bit pixels.
  EXPECT_EQ(refusal_of(direct32(3, 3, {})), Refusal::unsupported_pixels);
}

// ---- 16-bit direct pixel maps ----------------------------------------------------------------------

TEST(PictDirect, SixteenBitWordsPackedExpandFiveBitsToEight) {
  // Width 4, row bytes 8: one row of a repeated word 0x7C00 (pure red) then the literal words 0x03E0
  // (green) and 0x0011 (blue 17).
  PictBytes p = PictBytes::v2(0, 0, 2, 4);
  p.op(0x009A).u32(0xFF).u16(0x8000 | 8).rect(0, 0, 1, 4).pixmap(0, 16, 16, 3, 5);
  p.rect(0, 0, 1, 4).rect(0, 0, 1, 4).u16(0);
  p.u8(8).bytes({0xFF, 0x7C, 0x00, 0x01, 0x03, 0xE0, 0x00, 0x11});
  p.op(0x00FF);
  auto pic = Picture::parse(p.b);
  ASSERT_TRUE(pic);
  uint32_t const blue17 = (17u << 3) | (17u >> 2);  // 5 bits widened with their top bits repeated
  std::vector<uint32_t> const expected = {0x00FF0000, 0x00FF0000, 0x0000FF00, blue17, W, W, W, W};
  EXPECT_EQ(draw_all(*pic), expected);
}

// ---- version 1 bitmaps ----------------------------------------------------------------------------

TEST(PictBitmap, OneBitRowsAreBlackOnWhite) {
  PictBytes p = PictBytes::v1(0, 0, 2, 16);
  p.u8(0x90).u16(2).rect(0, 0, 2, 16).rect(0, 0, 2, 16).rect(0, 0, 2, 16).u16(0);
  p.bytes({0xF0, 0x0F, 0xA5, 0x5A}).u8(0xFF);
  auto pic = Picture::parse(p.b);
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->version(), 1);
  std::vector<uint32_t> const expected = {K, K, K, K, W, W, W, W, W, W, W, W, K, K, K, K,  //
                                          K, W, K, W, W, K, W, K, W, K, W, K, K, W, K, W};
  EXPECT_EQ(draw_all(*pic), expected);
}

TEST(PictBitmap, OrModeKeepsWhatLiesUnderClearBits) {
  // A full black bitmap first, then an "or" bitmap of alternate bits: the result stays black. Then
  // a copy of the alternate bits over the right half clears its clear bits to white.
  PictBytes p = PictBytes::v1(0, 0, 2, 8);
  p.u8(0x90).u16(1).rect(0, 0, 2, 8).rect(0, 0, 2, 8).rect(0, 0, 2, 8).u16(0).bytes({0xFF, 0xFF});
  p.u8(0x90).u16(1).rect(0, 0, 2, 8).rect(0, 0, 2, 8).rect(0, 0, 2, 8).u16(1).bytes({0xAA, 0xAA});
  p.u8(0x90).u16(1).rect(0, 0, 2, 8).rect(0, 4, 2, 8).rect(0, 4, 2, 8).u16(0).bytes({0xAA, 0xAA});
  p.u8(0xFF);
  auto pic = Picture::parse(p.b);
  ASSERT_TRUE(pic);
  std::vector<uint32_t> const expected = {K, K, K, K, K, W, K, W,  //
                                          K, K, K, K, K, W, K, W};
  EXPECT_EQ(draw_all(*pic), expected);
}

TEST(PictBitmap, ASourceIsScaledToItsDestination) {
  // A 2 x 2 checker (black, white / white, black) drawn over 4 x 4: each pixel becomes a 2 x 2 block.
  PictBytes p = PictBytes::v1(0, 0, 4, 4);
  p.u8(0x90).u16(1).rect(0, 0, 2, 8).rect(0, 0, 2, 2).rect(0, 0, 4, 4).u16(0).bytes({0x80, 0x40});
  p.u8(0xFF);
  auto pic = Picture::parse(p.b);
  ASSERT_TRUE(pic);
  std::vector<uint32_t> const expected = {K, K, W, W, K, K, W, W, W, W, K, K, W, W, K, K};
  EXPECT_EQ(draw_all(*pic), expected);
}

TEST(PictBitmap, ARegionMaskClipsTheBitmap) {
  // PackBitsRgn with a rectangular mask over the left half; rows below 8 bytes are stored raw.
  PictBytes p = PictBytes::v2(0, 0, 2, 8);
  p.op(0x0099).u16(1).rect(0, 0, 2, 8).rect(0, 0, 2, 8).rect(0, 0, 2, 8).u16(0);
  p.u16(10).rect(0, 0, 2, 4).bytes({0xFF, 0xFF}).op(0x00FF);
  auto pic = Picture::parse(p.b);
  ASSERT_TRUE(pic);
  std::vector<uint32_t> const expected = {K, K, K, K, W, W, W, W, K, K, K, K, W, W, W, W};
  EXPECT_EQ(draw_all(*pic), expected);
}

}  // namespace
