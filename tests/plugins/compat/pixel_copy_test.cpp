// Copying rectangles between the document side (transparency byte first) and a module's layouts:
// planes picked and reordered, dummy planes, the gray, planar and interleaved conversions of
// bitmap, gray and indexed sources, the clipping and refusals; and the downsampling of strips.
#include <gtest/gtest.h>

#include <vector>

#include "plugins/compat/PixelCopy.h"

namespace {

// A layout over `bytes`: mode, pixels, bits per pixel and sample, samples, the byte distances
// and the plane map's first entries.
sEntireImageInfo Layout(std::vector<uint8_t>& bytes, int mode, int width, int height, int bpp, int spp,
                        int colBytes, int rowBytes, int planeBytes, std::vector<int16_t> map) {
  // The layout borrows the vector's storage, so the vector has to outlive it and must not be
  // resized while the layout is in use.
  sEntireImageInfo s;
  s.data = bytes.data();
  s.mode = mode;
  s.width = width;
  s.height = height;
  s.bitsPerPixel = bpp;
  s.samplesPerPixel = spp;
  // The division gives 8 for 32 bits in 4 samples and 2 for packed 2-bit gray; the max guards
  // against dividing by zero samples.
  s.bitsPerSample = bpp / std::max(1, spp);
  s.colBytes = colBytes;
  s.rowBytes = rowBytes;
  s.planeBytes = planeBytes;
  for (size_t i = 0; i < map.size(); ++i) s.planeMap[i] = map[i];
  return s;
}

// The list's order is the order of the request. Entries past the count are left as the type sets
// them up.
sPlanesList Planes(std::vector<int16_t> codes) {
  sPlanesList p;
  p.count = int16_t(codes.size());
  for (size_t i = 0; i < codes.size(); ++i) p.planes[i] = codes[i];
  return p;
}

TEST(PixelCopy, DocumentPixelsGoToAModuleBufferInTheOrderAsked) {
  // Two document pixels: transparency, red, green, blue.
  std::vector<uint8_t> doc = {9, 1, 2, 3, 8, 4, 5, 6};
  // The map tells which plane sits at each byte of a pixel: byte 0 holds plane 3, the
  // transparency, and byte 1 holds plane 0, red. Asking for planes 0, 1, 2 therefore reads bytes
  // 1, 2, 3.
  sEntireImageInfo src = Layout(doc, 3, 2, 1, 32, 4, 4, 8, 1, {3, 0, 1, 2});
  struct Case {
    const char* what;
    std::vector<int16_t> planes;
    uint16_t dummy;
    std::vector<uint8_t> expected;
  };
  Case const cases[] = {
      {"red, green, blue", {0, 1, 2}, 0xFFFF, {1, 2, 3, 4, 5, 6}},
      {"blue first", {2, 1, 0}, 0xFFFF, {3, 2, 1, 6, 5, 4}},
      {"a dummy plane takes the dummy value", {kPlaneDummy, 0, 1}, 0xFFFF, {255, 1, 2, 255, 4, 5}},
      {"dummy value 7", {0, kPlaneDummy, 2}, 7, {1, 7, 3, 4, 7, 6}},
      {"red and blue, not side by side", {0, 2}, 0xFFFF, {1, 3, 4, 6}},
      {"the transparency byte, then a dummy", {kPlaneAlpha, kPlaneDummy}, 0xFFFF, {9, 255, 8, 255}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // The module's strip holds the planes asked for, in that order.
    int const n = int(c.planes.size());
    // The fill value 0xEE appears in none of the expected rows, so a byte the copy skips makes the
    // comparison fail.
    std::vector<uint8_t> out(size_t(2 * n), 0xEE);
    sEntireImageInfo dst = Layout(out, 3, 2, 1, 8 * n, n, n, 2 * n, 1, c.planes);
    // In 8-bit output the value 0xFFFF is expected as 255 and 7 as 7.
    dst.dummyValue = c.dummy;
    // The corners run top, left, bottom, right, with bottom and right exclusive: one row of two
    // pixels.
    sSectionInfo const r{0, 0, 1, 2};
    sPlanesList const p = Planes(c.planes);
    ASSERT_EQ(CopyPixelsRect(&src, &r, &dst, &r, &p), 0);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(PixelCopy, PackedGraySamplesWidenAndBitmapsTakeTheirTableColours) {
  struct Case {
    const char* what;
    int mode, bpp;
    std::vector<uint8_t> source;
    uint8_t lut0, lut1;
    std::vector<uint8_t> expected;  // four gray pixels
  };
  // Samples are read from the high bits down and stretched to the full range: 2-bit values are
  // multiplied by 85, so 2 gives 170, and 4-bit values by 17, so 3 gives 51. For a bitmap with
  // equal table entries a set bit is black and a clear bit white; with differing entries the bit
  // picks its entry, 0 giving 40 and 1 giving 200.
  Case const cases[] = {
      {"2-bit gray", 1, 2, {0b10'01'11'00}, 0, 0, {170, 85, 255, 0}},
      {"4-bit gray", 1, 4, {0x3F, 0x01}, 0, 0, {51, 255, 0, 17}},
      {"1-bit bitmap, equal tables", 0, 1, {0b1010'0000}, 0, 0, {0, 255, 0, 255}},
      {"1-bit bitmap, own colours", 0, 1, {0b0110'0000}, 40, 200, {40, 200, 200, 40}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> in = c.source;
    uint8_t red[256] = {};
    red[0] = c.lut0, red[1] = c.lut1;
    // The row distance is the source's byte count, since packed pixels share bytes: four 4-bit
    // pixels take 2 bytes, four 2-bit pixels take 1.
    sEntireImageInfo src = Layout(in, c.mode, 4, 1, c.bpp, 1, 1, int(in.size()), 1, {0});
    src.redLUT = red;
    std::vector<uint8_t> out(4, 0xEE);
    sEntireImageInfo dst = Layout(out, 1, 4, 1, 8, 1, 1, 4, 1, {0});
    sSectionInfo const r{0, 0, 1, 4};
    sPlanesList const p = Planes({0});
    ASSERT_EQ(CopyPixelsRect(&src, &r, &dst, &r, &p), 0);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(PixelCopy, IndexedAndGraySourcesSpreadIntoInterleavedPixels) {
  uint8_t red[256], green[256], blue[256];
  // Each table adds a different offset, so index 10 becomes 11, 12, 13 and a swapped or unused
  // table is noticed. Only entries 10 and 20 matter here, far from where the cast wraps.
  for (int i = 0; i < 256; ++i) red[i] = uint8_t(i + 1), green[i] = uint8_t(i + 2), blue[i] = uint8_t(i + 3);
  struct Case {
    const char* what;
    int mode, colBytes;
    std::vector<uint8_t> expected;
  };
  // With four bytes per pixel the colours start at byte 1 and the leading byte is expected as 0,
  // not left at the fill value. Gray sources repeat their value and ignore the tables, which would
  // have turned 10 into 11.
  Case const cases[] = {
      {"indexed, 3 bytes", 2, 3, {11, 12, 13, 21, 22, 23}},
      {"indexed, 4 bytes", 2, 4, {0, 11, 12, 13, 0, 21, 22, 23}},
      {"gray, 3 bytes", 1, 3, {10, 10, 10, 20, 20, 20}},
      {"gray, 4 bytes", 1, 4, {0, 10, 10, 10, 0, 20, 20, 20}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> in = {10, 20};
    sEntireImageInfo src = Layout(in, c.mode, 2, 1, 8, 1, 1, 2, 1, {0});
    src.redLUT = red, src.greenLUT = green, src.blueLUT = blue;
    std::vector<uint8_t> out(size_t(2 * c.colBytes), 0xEE);
    sEntireImageInfo dst =
        Layout(out, 3, 2, 1, 8 * c.colBytes, c.colBytes, c.colBytes, 2 * c.colBytes, 1, {0, 1, 2, 3});
    sSectionInfo const r{0, 0, 1, 2};
    sPlanesList const p = Planes({0, 1, 2});
    ASSERT_EQ(CopyPixelsRect(&src, &r, &dst, &r, &p), 0);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(PixelCopy, ClippingAndLayoutsItCannotCopy) {
  // Ones in the source and zeros in the destination make any copied byte visible.
  std::vector<uint8_t> a(16, 1), b(16, 0);
  sEntireImageInfo src = Layout(a, 3, 2, 2, 32, 4, 4, 8, 1, {3, 0, 1, 2});
  sEntireImageInfo dst = Layout(b, 3, 2, 2, 32, 4, 4, 8, 1, {3, 0, 1, 2});
  sPlanesList const p = Planes({0});
  // Equal top and bottom means no rows, which counts as success; a bottom above the top gives -2
  // rows, which is refused.
  sSectionInfo const whole{0, 0, 2, 2}, empty{0, 0, 0, 2}, inverted{2, 0, 0, 2};
  EXPECT_EQ(CopyPixelsRect(&src, &empty, &dst, &whole, &p), 0) << "no rows: nothing copied";
  EXPECT_EQ(b, std::vector<uint8_t>(16, 0));
  EXPECT_EQ(CopyPixelsRect(&src, &inverted, &dst, &whole, &p), kPSHostCannot) << "negative rows";
  // Each refused layout is a copy of a working one with a single field changed, so the refusal can
  // only come from that field.
  sEntireImageInfo indexed_dst = dst;
  indexed_dst.mode = 2;
  EXPECT_EQ(CopyPixelsRect(&src, &whole, &indexed_dst, &whole, &p), kPSHostCannot) << "indexed destination";
  sEntireImageInfo cmyk = src;
  cmyk.mode = 4;
  EXPECT_EQ(CopyPixelsRect(&cmyk, &whole, &dst, &whole, &p), kPSHostCannot) << "no CMYK conversion";
  sEntireImageInfo no_data = dst;
  no_data.data = nullptr;
  EXPECT_EQ(CopyPixelsRect(&src, &whole, &no_data, &whole, &p), kPSHostCannot);
  // Raised to 0, the corners leave the single pixel at row 0, column 0. Its plane 0 sits at byte 1
  // in both layouts, which is why b[1] is checked; the calls before this one are not expected to
  // write to b.
  sSectionInfo const outside{-1, -1, 1, 1};
  EXPECT_EQ(CopyPixelsRect(&src, &outside, &dst, &whole, &p), 0) << "negative corners are raised to 0";
  EXPECT_EQ(b[1], 1);
}

TEST(PixelCopy, AcquiredLayoutsThatCanBeConverted) {
  struct Case {
    int mode, spp, bpp, bps;
    bool ok;
  };
  // Bits per pixel have to agree with the samples: one 8-bit sample in a 4-bit pixel is refused,
  // while a second sample beside gray or indexed is accepted. Samples of 16 bits are refused, as
  // is CMYK with only three samples. Four-sample CMYK passes this check although CopyPixelsRect
  // refuses the same layout as a source for an RGB destination.
  Case const cases[] = {
      {0, 1, 1, 1, true},  {0, 1, 8, 8, false},   {1, 1, 2, 2, true},  {1, 1, 4, 8, false},
      {1, 2, 16, 8, true}, {2, 1, 8, 8, true},    {2, 2, 16, 8, true}, {2, 1, 16, 16, false},
      {3, 3, 24, 8, true}, {3, 3, 48, 16, false}, {4, 4, 32, 8, true}, {4, 3, 24, 8, false},
      {5, 1, 8, 8, false},
  };
  for (Case const& c : cases) {
    // Only the four fields that describe the format are set, without pixels or a size. A result of
    // 0 means the layout can be converted.
    sEntireImageInfo s;
    s.mode = c.mode, s.samplesPerPixel = c.spp, s.bitsPerPixel = c.bpp, s.bitsPerSample = c.bps;
    EXPECT_EQ(CopyPixelsFromRectToRect_CanHandleThisSrcImage(&s) == 0, c.ok)
        << c.mode << " " << c.spp << " " << c.bpp << " " << c.bps;
  }
}

TEST(Downsample, RowsArePickedAndPixelsAveragedInPlace) {
  std::vector<uint8_t> row = {0, 3, 6, 9, 12, 15, 18, 21, 24, 27};
  std::vector<uint8_t> out(4);
  // Each output pixel averages three inputs: 0, 3, 6 give 3, and 9, 12, 15 give 12. A fourth
  // window starting at index 9 would run past the ten inputs, so it is moved back to end at the
  // last one, and 21, 24, 27 give 24.
  ScaleDown_Gray_Row(10, 4, row.data(), out.data(), 3.0f);
  EXPECT_EQ(out, (std::vector<uint8_t>{3, 12, 21, 24})) << "the fourth pixel averages 7..9";

  // A 4 x 4 gray strip at rate 2 becomes 2 x 2: rows 0 and 2, pairs of columns.
  std::vector<uint8_t> strip = {10, 20, 30, 40, 0, 0, 0, 0, 50, 70, 90, 110, 0, 0, 0, 0};
  sEntireImageInfo s;
  s.data = strip.data(), s.width = 4, s.height = 4, s.colBytes = 1, s.rowBytes = 4;
  // The zero rows show that rows are skipped, not averaged: mixing in row 1 would pull the first
  // result from 15 down to about 7.
  DownsampleImageInPlace(&s, 2, 2, 2.0f);
  EXPECT_EQ(strip[0], 15);
  EXPECT_EQ(strip[1], 35);
  // The second output row starts at byte 4, not 2, because the strip keeps its row distance when
  // it shrinks. It comes from row 2, where 50 and 70 give 60.
  EXPECT_EQ(strip[4], 60);
  EXPECT_EQ(strip[5], 100);
}

}  // namespace
