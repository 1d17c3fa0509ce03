// TIFF documents: the file the writer lays out, files of every kind the reader takes read back as
// pixels and masks, and the files it refuses with their alerts, leaving a reverted document as it
// was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "ScopedRestore.h"
#include "documents/opening/ImportTarget.h"
#include "documents/tiff/TiffFiles.h"
#include "image_format_support.h"
#include "kvcore/files/KVByteStreams.h"

namespace {

using namespace imagetest;
using namespace doctest;
using Field = TiffBuilder::Field;

// TIFF files are built byte by byte, opened from memory, and compared as pixels, mask samples and
// shown alerts; files from the writer are also taken apart at their offsets. The two LZW coders
// supply compressed strips, one with literals alone and one with real strings, and a bit writer
// supplies fax rows. The fixture holds a scratch folder for files written to disk and a record of
// alerts, which tests clear between cases when they compare it. A refused file must give a null
// document, and in a revert it must leave the current one as it was.
std::uint32_t LE16(Bytes const& b, std::size_t at) { return std::uint32_t(b.at(at) | b.at(at + 1) << 8); }
// Both readers go through at(), so an offset past the end throws and fails the test instead of
// reading foreign memory.
std::uint32_t LE32(Bytes const& b, std::size_t at) { return LE16(b, at) | LE16(b, at + 2) << 16; }

// The value field of the entry with `tag` in the writer's one directory.
std::uint32_t EntryValue(Bytes const& b, int tag, std::uint32_t* count = nullptr) {
  // The directory starts at byte 8 with its entry count. From byte 10 follow entries of 12 bytes:
  // tag (2), type (2), count (4) and value (4).
  for (std::size_t i = 0; i < LE16(b, 8); ++i) {
    std::size_t const e = 10 + 12 * i;
    if (int(LE16(b, e)) != tag) continue;
    if (count) *count = LE32(b, e + 4);
    // Type 3 is a 16-bit value, and up to two of them fit in the value field, where the first is
    // returned. Otherwise the field is read as 32 bits, which is either the value or the offset of
    // a table. Three BitsPerSample values need 6 bytes, so for them the result is an offset.
    return LE16(b, e + 2) == 3 && LE32(b, e + 4) <= 2 ? LE16(b, e + 8) : LE32(b, e + 8);
  }
  // Records the failure and goes on, so a missing tag also yields 0 to the comparison in the
  // caller.
  ADD_FAILURE() << "no entry " << tag;
  return 0;
}

canvas* Open(Bytes const& bytes, bool revert = false, bool clearMask = false) {
  // The stream lives for the duration of this call. With revert set, the file replaces the
  // contents of canvas::main_buffer, so a test has to point that at its own document first.
  TKVMemoryStream stream(bytes);
  return open_TIFF(&stream, Utf8("image.tif"), revert, clearMask);
}

// Literal codes only, with a Clear often enough to keep every code 9 bits wide.
Bytes LzwLiterals(Bytes const& data) {
  Bytes out;
  // At most 7 bits wait between calls, so 16 are pending at the peak. Older bits move out at the
  // top and are cut off by the conversion to a byte.
  std::uint32_t acc = 0;
  int bits = 0;
  auto put = [&](int code) {
    acc = acc << 9 | std::uint32_t(code);
    bits += 9;
    while (bits >= 8) {
      out.push_back(std::uint8_t(acc >> (bits - 8)));
      bits -= 8;
    }
  };
  put(256);
  for (std::size_t i = 0; i < data.size(); ++i) {
    // The first code after a Clear adds no entry, so 200 literals add 199, numbered 258 to 456.
    // That stays below 511, where the codes would become 10 bits wide. The test on i avoids a
    // second Clear at the start.
    if (i && i % 200 == 0) put(256);
    put(data[i]);
  }
  put(257);
  // The last bits are moved to the top of their byte and the rest is filled with zeros.
  if (bits) out.push_back(std::uint8_t(acc << (8 - bits)));
  return out;
}

// A whole LZW coder as TIFF writers use it: strings of every length, the code width growing one
// code early, Clear when the table reaches 4094 entries.
Bytes LzwEncode(Bytes const& data) {
  Bytes out;
  std::uint64_t acc = 0;
  int bits = 0;
  // The width must follow the decoder's table and not the encoder's, which is one entry ahead:
  // after the first code the encoder has added entry 258 while the decoder has added none.
  int decoderFree = 258;  // the entries the decoder holds when it reads the next code
  bool first = true;      // the first code after Clear adds no entry
  auto put = [&](int code) {
    // Computed before the code is counted, because the decoder reads a code at the width its table
    // had beforehand. A Clear therefore still goes out at the old width, and the code after it at
    // 9 bits.
    int const width = decoderFree >= 2047 ? 12 : decoderFree >= 1023 ? 11 : decoderFree >= 511 ? 10 : 9;
    acc = acc << width | std::uint64_t(code);
    bits += width;
    for (; bits >= 8; bits -= 8) out.push_back(std::uint8_t(acc >> (bits - 8)));
    if (code == 256) {
      decoderFree = 258;
      first = true;
    } else if (first) {
      first = false;
    } else {
      ++decoderFree;
    }
  };
  // One slot for each pair of string code and following byte, with -1 for a string not in the
  // table. The codes stay below 4094 and so fit in 16 bits.
  std::vector<std::int16_t> table(std::size_t(4096) * 256, -1);  // string code, byte -> code
  int next = 258;
  put(256);
  // -1 means that no byte has been taken yet. Empty input therefore yields just Clear and
  // EndOfInformation.
  int w = -1;
  for (std::uint8_t c : data) {
    if (w < 0) {
      w = c;
      continue;
    }
    std::size_t const key = std::size_t(w) << 8 | c;
    if (table[key] >= 0) {
      w = table[key];
      continue;
    }
    // The byte does not extend the known string: the string is written, the longer one is entered,
    // and the byte starts the next string. Three bytes of 65 give 65, then 258 for the pair
    // entered a moment before.
    put(w);
    table[key] = std::int16_t(next++);
    // The Clear goes out after the string that filled the table. The byte c has not been written
    // yet; it is carried in w as a literal, which is valid with an empty table.
    if (next == 4094) {
      put(256);
      std::fill(table.begin(), table.end(), std::int16_t(-1));
      next = 258;
    }
    w = c;
  }
  if (w >= 0) put(w);
  put(257);
  if (bits) out.push_back(std::uint8_t(acc << (8 - bits)));
  return out;
}

class TiffFiles : public ::testing::Test {
 protected:
  ScratchFolder folder_;
  // Collects alert numbers in alerts and text keys in keys, so a test can tell which refusal took
  // place and that no other came with it.
  ShownAlerts shown_;
};

TEST_F(TiffFiles, TheWriterLaysOutOneStripAndItsTablesAsDocumented) {
  struct Case {
    char const* what;
    bool mask;
    std::uint32_t entries, samples, dataAt, bitsAt, tablesAt, resolutionAt;
  };
  // The mask channel adds ExtraSamples (unassociated alpha), which moves what follows the entries.
  Case const cases[] = {{"colour only", false, 14, 3, 210, 198, 204, 182},
                        {"with a mask channel", true, 15, 4, 224, 210, 218, 194}};
  for (Case const& c : cases) {
    DocumentHolder doc(
        MakeDocument(50, 100, [](short v, short h) { return std::uint32_t(v << 16 | h << 8 | 7); }));
    doc->resolution = 300;
    if (c.mask) AddMaskChannel(doc.doc, 50, 100, 0, [](short v, short h) { return std::uint8_t(v + h); });
    NameDocument(doc.doc, folder_, "out.tif");
    ASSERT_EQ(create_TIFF(doc.doc, true, false, false), 0) << c.what;
    Bytes const b = folder_.Read("out.tif");
    std::uint32_t const rowBytes = 100 * c.samples;
    EXPECT_EQ(b.size(), c.dataAt + 50 * rowBytes) << c.what;
    EXPECT_EQ(LE16(b, 8), c.entries) << c.what;
    if (c.mask) {
      EXPECT_EQ(EntryValue(b, 338), 2u) << "ExtraSamples: unassociated alpha";
    }
    // A strip aims at 32000 bytes: 106 rows of 300 bytes, or 80 rows of 400. Both exceed the 50
    // rows of the document, so there is one strip.
    EXPECT_EQ(EntryValue(b, 278), 32000 / rowBytes) << c.what;
    std::uint32_t count = 0;
    EXPECT_EQ(EntryValue(b, 273, &count), c.dataAt) << c.what << ": the one strip's offset in its entry";
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(EntryValue(b, 279), 50 * rowBytes) << c.what;
    EXPECT_EQ(EntryValue(b, 258, &count), c.bitsAt) << c.what;
    EXPECT_EQ(count, c.samples);
    // With a single strip the entry holds the offset itself, yet the table outside the directory
    // is still laid out and filled with the same value.
    EXPECT_EQ(LE32(b, c.tablesAt), c.dataAt) << c.what << ": the table space stays";
    EXPECT_EQ(EntryValue(b, 282), c.resolutionAt) << c.what;
    // Resolutions are fractions over 10000, so 300 is stored as 3000000 / 10000.
    EXPECT_EQ(LE32(b, c.resolutionAt), 3000000u) << c.what;
    EXPECT_EQ(LE32(b, c.resolutionAt + 4), 10000u) << c.what;
    // The first pixel: red, green, blue (and the mask sample).
    EXPECT_EQ(b[c.dataAt], 0);
    EXPECT_EQ(b[c.dataAt + 2], 7);
    FreeMaskChannels(doc.doc);
  }
}

TEST_F(TiffFiles, ManyStripsKeepTheirTablesOutside) {
  // 2000 wide: 6000 bytes a row, 5 rows a strip, 5 strips for 23 rows.
  Bytes const b = tiff_file_head(2000, 23, 72, false);
  std::uint32_t count = 0;
  EXPECT_EQ(EntryValue(b, 273, &count), 204u);
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(EntryValue(b, 279), 204u + 4 * 5);
  // The returned bytes end where the pixels would begin, so strip 0 starts at b.size() and strip 1
  // follows 5 rows of 6000 bytes later.
  EXPECT_EQ(LE32(b, 204 + 4), b.size() + 5 * 6000);
  // The offsets take 4 bytes each and the counts after them 2 bytes each, so the fifth count lies
  // 8 bytes into its table.
  EXPECT_EQ(LE16(b, 204 + 20 + 8), 3u * 6000) << "the last strip holds the 3 rows left";
}

TEST_F(TiffFiles, WrittenDocumentsReadBackWithTheirMask) {
  DocumentHolder doc(MakeDocument(
      9, 13, [](short v, short h) { return std::uint32_t(v * 20 << 16 | h * 9 << 8 | (v ^ h)); }));
  // The largest sample is 8 * 25 + 12 = 212, so nothing wraps and each of the 117 positions keeps
  // a value that shows a shifted row or column.
  AddMaskChannel(doc.doc, 9, 13, 0, [](short v, short h) { return std::uint8_t(v * 25 + h); });
  doc->resolution = 150;
  NameDocument(doc.doc, folder_, "round.tif");
  ASSERT_EQ(create_TIFF(doc.doc, true, false, false), 0);
  // The samples are copied first, because the next call frees the channel they are read from.
  std::vector<std::uint8_t> const mask = MaskSamples(doc.doc);
  FreeMaskChannels(doc.doc);
  DocumentHolder back(Open(folder_.Read("round.tif")));
  ASSERT_TRUE(back);
  std::vector<std::uint32_t> const want = Pixels(doc.doc), got = Pixels(back.doc);
  // The top byte is left out of the comparison, as it carries no colour.
  for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i] & 0xFFFFFF, want[i] & 0xFFFFFF) << i;
  EXPECT_EQ(MaskSamples(back.doc), mask);
  EXPECT_FLOAT_EQ(back->resolution, 150.0f);
  EXPECT_TRUE(shown_.alerts.empty());
}

TEST_F(TiffFiles, BothByteOrdersReadTheSamePixels) {
  Bytes const rgb{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  std::vector<std::vector<std::uint32_t>> results;
  for (bool big : {false, true}) {
    TiffBuilder t(big);
    // The samples are single bytes and are stored alike in both files. What differs is the order
    // of the bytes in the header and the directory fields.
    std::uint32_t const strip = t.Data(rgb);
    t.Directory(ImageFields(2, 2, 8, 2, 3, strip, 12));
    DocumentHolder doc(Open(t.Build()));
    ASSERT_TRUE(doc) << big;
    results.push_back(Pixels(doc.doc));
  }
  EXPECT_EQ(results[0], results[1]);
  // The second pixel is 40, 50, 60, or 28 32 3C in hexadecimal, under a top byte of FF.
  EXPECT_EQ(results[0][1], 0xFF28323Cu);
}

TEST_F(TiffFiles, AThumbnailDirectoryIsSkipped) {
  TiffBuilder t(false);
  std::uint32_t const thumb = t.Data({0, 0});
  std::uint32_t const image = t.Data({200, 100, 50});
  auto thumbFields = ImageFields(2, 1, 8, 1, 1, thumb, 2);
  // Tag 254 with the value 1 marks a reduced-size image. It goes in front because a TIFF directory
  // lists its tags in ascending order.
  thumbFields.insert(thumbFields.begin(), Field{254, 4, {1}});
  t.Directory(thumbFields);
  t.Directory(ImageFields(3, 1, 8, 1, 1, image, 3));
  DocumentHolder doc(Open(t.Build()));
  ASSERT_TRUE(doc);
  // The first directory is 2 pixels wide and the second 3, so the width shows which one was
  // opened.
  EXPECT_EQ(doc->width, 3);
  EXPECT_EQ(Pixels(doc.doc), (std::vector<std::uint32_t>{0xFFC8C8C8, 0xFF646464, 0xFF323232}));
}

TEST_F(TiffFiles, GreyAndBilevelRowsConvert) {
  struct Case {
    char const* what;
    int bits, photometric;
    std::uint32_t width;
    Bytes row;
    std::vector<std::uint32_t> want;  // red, green and blue
  };
  // Samples of 4 and 6 bits are moved to the top of the byte and not stretched to the full range,
  // so the nibble F becomes F0 and not FF. The bytes FC 10 83 split into 63, 1, 2 and 3, which
  // shifted by two bits give FC, 04, 08 and 0C. A single bit becomes either 00 or FF.
  Case const cases[] = {
      {"1 bit, black is zero: set bits white", 1, 1, 3, {0xA0}, {0xFFFFFF, 0, 0xFFFFFF}},
      {"1 bit, white is zero: set bits black", 1, 0, 3, {0xA0}, {0, 0xFFFFFF, 0}},
      {"4 bits of odd width: the last from a high nibble",
       4,
       1,
       3,
       {0xF8, 0x40},
       {0xF0F0F0, 0x808080, 0x404040}},
      {"6 bits: four pixels in three bytes",
       6,
       1,
       4,
       {0xFC, 0x10, 0x83},
       {0xFCFCFC, 0x040404, 0x080808, 0x0C0C0C}},
      {"8 bits", 8, 1, 2, {7, 250}, {0x070707, 0xFAFAFA}},
  };
  for (Case const& c : cases) {
    TiffBuilder t(false);
    std::uint32_t const strip = t.Data(c.row);
    t.Directory(ImageFields(c.width, 1, c.bits, c.photometric, 1, strip, std::uint32_t(c.row.size())));
    DocumentHolder doc(Open(t.Build()));
    ASSERT_TRUE(doc) << c.what;
    std::vector<std::uint32_t> got = Pixels(doc.doc);
    for (std::uint32_t& p : got) {
      // An image without a mask sample has FF in the top byte. It is checked here and then
      // removed, so that the cases can list plain colours.
      EXPECT_EQ(p >> 24, 0xFFu) << c.what;
      p &= 0xFFFFFF;
    }
    EXPECT_EQ(got, c.want) << c.what;
  }
}

TEST_F(TiffFiles, AFourthSampleIsTheMaskAndPalettesGetOne) {
  TiffBuilder t(false);
  std::uint32_t const strip = t.Data({1, 2, 3, 255, 4, 5, 6, 0});
  t.Directory(ImageFields(2, 1, 8, 2, 4, strip, 8));
  DocumentHolder doc(Open(t.Build()));
  ASSERT_TRUE(doc);
  EXPECT_EQ(Pixels(doc.doc), (std::vector<std::uint32_t>{0x010203, 0x040506})) << "mask bytes moved out";
  // This file has no ExtraSamples entry, so the fourth sample counts as inverted: 255 becomes 0
  // and 0 becomes 255.
  EXPECT_EQ(MaskSamples(doc.doc), (std::vector<std::uint8_t>{0, 255}));

  TiffBuilder p(true);
  std::uint32_t const idx = p.Data({0x01, 0x20});
  // The colour map of a 4-bit palette holds 16 reds, then 16 greens, then 16 blues, each 16 bits
  // wide. The high byte is what reaches the pixel, so 0x8000 gives 0x80.
  std::vector<std::uint32_t> map(48, 0);
  map[1] = 0xFF00;       // red of entry 1
  map[16 + 2] = 0x8000;  // green of entry 2
  auto fields = ImageFields(3, 1, 4, 3, 1, idx, 2);
  fields.push_back({320, 3, map});
  p.Directory(fields);
  // The strip's nibbles are 0, 1, 2 and a filler for the odd width. The last argument, clearMask,
  // makes the mask bytes of the palette image 0.
  DocumentHolder pal(Open(p.Build(), false, true));
  ASSERT_TRUE(pal);
  EXPECT_EQ(Pixels(pal.doc), (std::vector<std::uint32_t>{0, 0xFF0000, 0x008000}));
  EXPECT_EQ(MaskSamples(pal.doc), (std::vector<std::uint8_t>{0, 0, 0})) << "the cleared mask byte";
}

TEST_F(TiffFiles, AlphaWithExtraSamplesAndTheOlderInvertedFormOpenAsTheSameChannel) {
  // Opacity 255, 0 and 100: with ExtraSamples as it stands, in the older form inverted.
  struct Case {
    char const* what;
    Bytes samples;
    bool extraSamples;
  };
  Case const cases[] = {{"unassociated alpha", {1, 2, 3, 255, 4, 5, 6, 0, 7, 8, 9, 100}, true},
                        {"the older form, no ExtraSamples", {1, 2, 3, 0, 4, 5, 6, 255, 7, 8, 9, 155}, false}};
  for (Case const& c : cases) {
    TiffBuilder t(false);
    std::uint32_t const strip = t.Data(c.samples);
    auto fields = ImageFields(3, 1, 8, 2, 4, strip, 12);
    // The value 2 declares the fourth sample as unassociated alpha, which is taken unchanged.
    // Without the entry the sample 155 is read as 255 - 155 = 100, so both files end with the same
    // mask.
    if (c.extraSamples) fields.push_back({338, 3, {2}});
    t.Directory(fields);
    DocumentHolder doc(Open(t.Build()));
    ASSERT_TRUE(doc) << c.what;
    EXPECT_EQ(Pixels(doc.doc), (std::vector<std::uint32_t>{0x010203, 0x040506, 0x070809})) << c.what;
    // The queue must hold an element before its next pointer may be treated as a user_mask.
    ASSERT_FALSE(emptyqueue(&doc->user_masks)) << c.what;
    EXPECT_EQ(static_cast<user_mask*>(doc->user_masks.next)->viewMasked, 0)
        << c.what << ": amounts of selection";
    EXPECT_EQ(MaskSamples(doc.doc), (std::vector<std::uint8_t>{255, 0, 100})) << c.what;
  }
}

TEST_F(TiffFiles, LzwWithDifferencingReadsChunkyAndPlanarImages) {
  // 3 × 2 pixels: (10, 20, 30) rising by (1, 2, 3) along each row, the second row 100 more.
  auto value = [](int plane, int v, int h) {
    return std::uint8_t(10 * (plane + 1) + (plane + 1) * h + 100 * v);
  };
  Bytes chunky;
  // The first pixel of each row is stored whole and the others as the difference from the pixel to
  // the left. With three interleaved samples the first row becomes 10 20 30, 1 2 3, 1 2 3.
  for (int v = 0; v < 2; ++v)
    for (int h = 0; h < 3; ++h)
      for (int c = 0; c < 3; ++c)
        chunky.push_back(std::uint8_t(value(c, v, h) - (h ? value(c, v, h - 1) : 0)));
  TiffBuilder a(false);
  std::uint32_t const s = a.Data(LzwLiterals(chunky));
  auto fa = ImageFields(3, 2, 8, 2, 3, s, std::uint32_t(LzwLiterals(chunky).size()), 5);
  // Predictor 2 tells the reader to add the differences up again after decoding.
  fa.push_back({317, 3, {2}});
  a.Directory(fa);
  DocumentHolder one(Open(a.Build()));
  ASSERT_TRUE(one);

  TiffBuilder b(true);
  std::vector<std::uint32_t> offsets, counts;
  // In planar form each colour has a strip of its own, so the difference is taken from the
  // previous byte and not from three bytes back. The first plane's first row is stored as 10, 1,
  // 1.
  for (int c = 0; c < 3; ++c) {
    Bytes plane;
    for (int v = 0; v < 2; ++v)
      for (int h = 0; h < 3; ++h)
        plane.push_back(std::uint8_t(value(c, v, h) - (h ? value(c, v, h - 1) : 0)));
    Bytes const coded = LzwLiterals(plane);
    offsets.push_back(b.Data(coded));
    counts.push_back(std::uint32_t(coded.size()));
  }
  // Written out by hand because three offsets and three counts are needed, and tag 284 with the
  // value 2 selects separate planes.
  std::vector<Field> fb{{256, 3, {3}},     {257, 3, {2}}, {258, 3, {8, 8, 8}}, {259, 3, {5}}, {262, 3, {2}},
                        {273, 4, offsets}, {277, 3, {3}}, {279, 4, counts},    {284, 3, {2}}, {317, 3, {2}}};
  b.Directory(fb);
  DocumentHolder two(Open(b.Build()));
  ASSERT_TRUE(two);
  std::vector<std::uint32_t> want;
  for (int v = 0; v < 2; ++v)
    for (int h = 0; h < 3; ++h)
      want.push_back(0xFF000000u | std::uint32_t(value(0, v, h)) << 16 | std::uint32_t(value(1, v, h)) << 8 |
                     value(2, v, h));
  EXPECT_EQ(Pixels(one.doc), want);
  EXPECT_EQ(Pixels(two.doc), want);
}

// An ordinary page: 1200 x 900 in strips of 208 rows, coded with long strings and table resets,
// opens and equals the same image stored uncompressed.
TEST_F(TiffFiles, AnLzwPageInStripsOpensAsItsUncompressedTwin) {
  constexpr std::uint32_t kWidth = 1200, kHeight = 900, kRows = 208;
  Bytes pixels(std::size_t(kWidth) * kHeight * 3);
  for (std::uint32_t v = 0; v < kHeight; ++v)
    for (std::uint32_t h = 0; h < kWidth; ++h) {
      std::uint8_t* p = &pixels[(std::size_t(v) * kWidth + h) * 3];
      // A page as painted: cream paper, a band of gradient and a few strokes. Flat colour gives
      // strings thousands of bytes long.
      bool const stroke = (h + v) % 301 < 6 || (h > 400 && h < 460 && v > 100 && v < 700);
      p[0] = stroke ? 40 : 0xF0;
      p[1] = stroke ? 60 : v > 300 && v < 340 ? std::uint8_t(h / 5) : 0xE8;
      p[2] = stroke ? 140 : 0xD8;
    }
  std::size_t const stripBytes = std::size_t(kWidth) * 3 * kRows;
  auto file = [&](bool lzw) {
    TiffBuilder t(false);
    std::vector<std::uint32_t> offsets, counts;
    // 900 rows make four strips of 208 and a last one of 68, so the end has to be limited to the
    // size of the image.
    for (std::size_t at = 0; at < pixels.size(); at += stripBytes) {
      Bytes const strip(pixels.begin() + long(at),
                        pixels.begin() + long(std::min(pixels.size(), at + stripBytes)));
      Bytes const stored = lzw ? LzwEncode(strip) : strip;
      offsets.push_back(t.Data(stored));
      counts.push_back(std::uint32_t(stored.size()));
    }
    t.Directory({{256, 4, {kWidth}},
                 {257, 4, {kHeight}},
                 {258, 3, {8, 8, 8}},
                 {259, 3, {lzw ? 5u : 1u}},
                 {262, 3, {2}},
                 {273, 4, offsets},
                 {277, 3, {3}},
                 {278, 4, {kRows}},
                 {279, 4, counts}});
    return t.Build();
  };
  Bytes const coded = file(true);
  // Guards the test itself: if the coder produced little more than literals, the comparison below
  // would not exercise long strings.
  ASSERT_LT(coded.size(), pixels.size() / 2) << "the strips hold long strings";
  DocumentHolder twin(Open(file(false)));
  DocumentHolder page(Open(coded));
  ASSERT_TRUE(twin);
  ASSERT_TRUE(page) << "alerts: " << shown_.alerts.size();
  EXPECT_TRUE(shown_.alerts.empty());
  EXPECT_EQ(Pixels(page.doc), Pixels(twin.doc));
}

// The same page as libtiff's own coder writes it (plain and with differencing), where tiffcp is
// installed.
TEST_F(TiffFiles, APageCodedByTiffcpOpensAsItsUncompressedTwin) {
  if (std::system("command -v tiffcp >/dev/null 2>&1") != 0) GTEST_SKIP() << "tiffcp is not installed";
  constexpr short kWidth = 1200, kHeight = 900;
  DocumentHolder page(MakeDocument(kHeight, kWidth, [](short v, short h) {
    bool const stroke = (h + v) % 301 < 6 || (h > 400 && h < 460 && v > 100 && v < 700);
    return stroke ? 0x283C8Cu : v > 300 && v < 340 ? 0xF00000u | std::uint32_t(h / 5) << 8 | 0xD8 : 0xF0E8D8u;
  }));
  // create_TIFF takes its target from the document, so the name must be set before the call.
  NameDocument(page.doc, folder_, "twin.tif");
  ASSERT_EQ(create_TIFF(page.doc, false, false, false), 0);
  DocumentHolder twin(Open(folder_.Read("twin.tif")));
  ASSERT_TRUE(twin);
  // The suffix :2 asks tiffcp for horizontal differencing. Both rounds write to the same file,
  // which is read back before the next round replaces it.
  for (char const* coding : {"lzw", "lzw:2"}) {
    std::string const out = folder_.At("coded.tif");
    std::string const command =
        std::string("tiffcp -c ") + coding + " -r 208 " + folder_.At("twin.tif") + " " + out + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    DocumentHolder coded(Open(folder_.Read("coded.tif")));
    ASSERT_TRUE(coded) << coding;
    EXPECT_EQ(Pixels(coded.doc), Pixels(twin.doc)) << coding;
  }
  EXPECT_TRUE(shown_.alerts.empty());
}

// A tall, narrow image in one LZW strip (14 x 15618 from a few hundred bytes, as a fuzzer found
// it) is decoded once and its rows taken in turn: the strip's string of 7s, zeros where it ends.
TEST_F(TiffFiles, ATallNarrowLzwStripIsDecodedOnceAndReadRowByRow) {
  constexpr std::uint32_t kWidth = 14, kHeight = 15618;
  Bytes coded;
  std::uint32_t acc = 0;
  int bits = 0;
  auto put = [&](int code) {  // the table stays below 511 entries: every code 9 bits
    acc = acc << 9 | std::uint32_t(code);
    bits += 9;
    for (; bits >= 8; bits -= 8) coded.push_back(std::uint8_t(acc >> (bits - 8)));
  };
  put(256);
  put(7);
  // Each code names the entry that is just being defined, so the decoder has to build it from the
  // previous string and that string's first byte. The strings grow from 2 sevens to 101.
  for (int c = 258; c < 358; ++c) put(c);  // each the string before it and one 7 more
  put(257);
  if (bits) coded.push_back(std::uint8_t(acc << (8 - bits)));
  // The single 7 and the strings of 2 to 101 add up to 101 * 102 / 2 = 5151 pixels, out of 218652
  // in the image.
  std::size_t const sevens = 101 * 102 / 2;
  TiffBuilder t(false);
  std::uint32_t const s = t.Data(coded);
  t.Directory(ImageFields(kWidth, kHeight, 8, 1, 1, s, std::uint32_t(coded.size()), 5));
  Bytes const file = t.Build();
  // The 103 codes of 9 bits take 116 bytes, so the image is far larger than its file.
  ASSERT_LT(file.size(), 300u);
  DocumentHolder d(Open(file));
  ASSERT_TRUE(d);
  EXPECT_TRUE(shown_.alerts.empty());
  // What the strip does not reach is expected as opaque black, and its early end raises no alert.
  std::vector<std::uint32_t> want(std::size_t(kWidth) * kHeight, 0xFF000000u);
  std::fill_n(want.begin(), sevens, 0xFF070707u);
  EXPECT_EQ(Pixels(d.doc), want);
}

TEST_F(TiffFiles, RefusedFilesShowTheirAlertAndGiveNoDocument) {
  // Builds a 2 x 2 image whose strip is 64 bytes of 9s. Each case changes a parameter or appends
  // fields, which makes the directory and not the pixel data the reason for the refusal.
  auto rgb = [](std::vector<Field> extra, int bits = 8, int samples = 3, int compression = 1,
                int photometric = 2) {
    TiffBuilder t(false);
    std::uint32_t const s = t.Data(Bytes(64, 9));
    auto f = ImageFields(2, 2, bits, photometric, samples, s, 64, compression);
    f.insert(f.end(), extra.begin(), extra.end());
    t.Directory(f);
    return t.Build();
  };
  TiffBuilder loop(false);
  std::uint32_t const s = loop.Data({1, 2});
  auto thumb = ImageFields(2, 1, 8, 1, 1, s, 2);
  thumb.push_back({254, 4, {1}});
  // Both directories are marked as thumbnails, so the search for a real image goes on along the
  // chain until the loop has to be noticed.
  loop.Directory(thumb);
  loop.Directory(thumb);
  TiffBuilder endless(false);
  // Seventy thumbnails in a chain that does not loop, which tests the limit of 64 directories by
  // itself.
  for (int i = 0; i < 70; ++i) endless.Directory(thumb);
  TiffBuilder deepMap(false);
  auto mapFields = ImageFields(2, 1, 16, 3, 1, deepMap.Data({0, 0, 0, 0}), 4);
  // A palette for 16-bit samples has 65536 entries for each of the three colours, which is why the
  // bit depth has to be refused first.
  mapFields.push_back({320, 3, std::vector<std::uint32_t>(3 * 65536, 0)});
  deepMap.Directory(mapFields);
  TiffBuilder big(false);
  // The strip holds a single byte, yet the expected message is the one about size. The dimensions
  // must therefore be judged before any strip is decoded.
  big.Directory(ImageFields(20000, 2, 8, 1, 1, big.Data({0}), 1));
  Bytes truncated = rgb({});
  struct Case {
    char const* what;
    Bytes file;
    std::vector<short> alerts;
    std::vector<std::string> keys;
  };
  Case const cases[] = {
      {"not a TIFF", Bytes{'X', 'X', 42, 0, 8, 0, 0, 0}, {kAlertNotTiff}, {}},
      {"the wrong number", Bytes{'I', 'I', 43, 0, 8, 0, 0, 0}, {kAlertNotTiff}, {}},
      {"a directory chain that loops", loop.Build(true), {kAlertNoImageDirectory}, {}},
      {"more than 64 directories", endless.Build(), {kAlertNoImageDirectory}, {}},
      {"a refused compression", rgb({}, 8, 3, 32865), {kAlertRefusedCompression}, {}},
      {"an unknown compression", rgb({}, 8, 3, 7), {kAlertUnsupportedCompression}, {}},
      {"LZW with predictor 3", rgb({{317, 3, {3}}}, 8, 3, 5), {kAlertUnsupportedCompression}, {}},
      {"CMYK", rgb({}, 8, 4, 1, 5), {}, {kCmykNotSupportedKey}},
      {"photometric 4", rgb({}, 8, 1, 1, 4), {kAlertUnsupportedPhotometric}, {}},
      {"4-bit RGB", rgb({}, 4), {kAlertUnsupportedBits}, {}},
      {"more samples than any image needs", rgb({}, 8, 40), {kAlertUnsupportedBits}, {}},
      {"a 16-bit palette (its map is not read)", deepMap.Build(), {kAlertUnsupportedBits}, {}},
      {"planar RGB with a mask sample", rgb({{284, 3, {2}}}, 8, 4), {kAlertUnsupportedPlanar}, {}},
      {"planar palette",
       rgb({{284, 3, {2}}, {320, 3, std::vector<std::uint32_t>(768, 0)}}, 8, 1, 1, 3),
       {kAlertUnsupportedPlanar},
       {}},
      {"planar PackBits", rgb({{284, 3, {2}}}, 8, 3, 32773), {kAlertUnsupportedCompression}, {}},
      {"larger than a document", big.Build(), {}, {kImageTooLargeKey}},
  };
  for (Case const& c : cases) {
    shown_.alerts.clear();
    shown_.keys.clear();
    EXPECT_EQ(Open(c.file), nullptr) << c.what;
    // Both lists are compared whole, so a second message fails the case just as a missing one
    // does. CMYK and oversized images are reported by text key, the other cases by alert number.
    EXPECT_EQ(shown_.alerts, c.alerts) << c.what;
    EXPECT_EQ(shown_.keys, c.keys) << c.what;
  }
}

TEST_F(TiffFiles, FaxCodedBilevelStripsDecode) {
  // Ten pixels a row, white is zero: white 2, black 3, white 5; then a white row of 10. Each row
  // starts on a byte.
  TiffBuilder t(false);
  // The bits 0111, 10 and 1100 are white 2, black 3 and white 5. They fill 7B and two bits of the
  // next byte, whose rest is padding. The second row starts at 38 with 00111, white 10.
  Bytes const strip{0x7B, 0x00, 0x38};
  std::uint32_t const at = t.Data(strip);
  t.Directory(ImageFields(10, 2, 1, 0, 1, at, std::uint32_t(strip.size()), 2));
  DocumentHolder doc(Open(t.Build()));
  ASSERT_TRUE(doc);
  std::vector<std::uint32_t> got = Pixels(doc.doc);
  for (std::uint32_t& p : got) p &= 0xFFFFFF;
  std::uint32_t const W = 0xFFFFFF, B = 0;
  EXPECT_EQ(got, (std::vector<std::uint32_t>{W, W, B, B, B, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W}));

  // A strip of zero bits holds no code.
  TiffBuilder bad(false);
  std::uint32_t const zeros = bad.Data(Bytes(4, 0));
  bad.Directory(ImageFields(10, 2, 1, 0, 1, zeros, 4, 2));
  shown_.alerts.clear();
  EXPECT_EQ(Open(bad.Build()), nullptr);
  EXPECT_FALSE(shown_.alerts.empty());
}

// Bits written most significant first from code strings; every row starts on a byte.
class FaxBits {
 public:
  void Code(char const* bits) {
    for (char const* p = bits; *p; ++p) {
      // A new byte is opened when its first bit arrives, not when the previous byte is full, so a
      // row that ends exactly on a byte leaves no empty byte behind.
      if (used_ == 0) bytes_.push_back(0);
      if (*p == '1') bytes_.back() = std::uint8_t(bytes_.back() | 0x80 >> used_);
      used_ = (used_ + 1) % 8;
    }
  }
  // Forgets the position within the byte, so the next code starts a fresh one. The bits left over
  // stay 0.
  void EndRow() { used_ = 0; }
  Bytes const& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
  int used_ = 0;
};

TEST_F(TiffFiles, FaxCodedStripsOfManyRowsDecodeToTheirRuns) {
  // 200 pixels a row, two rows a strip, white is zero. Each row lists its runs (white first) and
  // the one-dimensional fax codes that make them: make-up codes of both colours, a white run of 0
  // before black, and runs on odd bit positions.
  struct FaxRow {
    std::vector<int> runs;
    std::vector<char const*> codes;
  };
  // Runs of 64 and more are a make-up code followed by a code for the remainder, which may be
  // needed in either colour. 70 is 64 + 6, 100 is 64 + 36, 200 is 192 + 8 and 197 is 192 + 5.
  FaxRow const rows[] = {
      {{70, 100, 30}, {"11011", "1110", "0000001111", "000011010100", "00000011"}},
      {{0, 200}, {"00110101", "000011001001", "000101"}},
      {{200}, {"010111", "10011"}},
      {{1, 1, 1, 197}, {"000111", "010", "000111", "000011001001", "0011"}},
  };
  constexpr int kWidth = 200;
  std::vector<std::uint32_t> want;
  Bytes strips[2];
  for (std::size_t r = 0; r < std::size(rows); ++r) {
    FaxBits bits;
    for (char const* code : rows[r].codes) bits.Code(code);
    bits.EndRow();
    // Rows 0 and 1 go to the first strip, rows 2 and 3 to the second.
    strips[r / 2].insert(strips[r / 2].end(), bits.bytes().begin(), bits.bytes().end());
    bool black = false;
    int total = 0;
    for (int run : rows[r].runs) {
      want.insert(want.end(), std::size_t(run), black ? 0u : 0xFFFFFFu);
      total += run;
      black = !black;
    }
    // Checks the table above, so that a mistyped run is reported here and not as a decoding error.
    ASSERT_EQ(total, kWidth) << "row " << r;
  }

  struct Case {
    char const* what;
    std::size_t cutFromLastStrip;
    bool opens;
  };
  // The last row has 31 bits in 4 bytes. Dropping the final byte takes away the last 3 bits of the
  // make-up code for 192 and the whole code for 5.
  Case const cases[] = {{"whole strips", 0, true}, {"the last strip cut inside a code", 1, false}};
  for (Case const& c : cases) {
    shown_.alerts.clear();
    Bytes last = strips[1];
    last.resize(last.size() - c.cutFromLastStrip);
    TiffBuilder t(false);
    std::uint32_t const first = t.Data(strips[0]);
    std::uint32_t const second = t.Data(last);
    // Offset and count are passed as 0 and then replaced by two values each, since the image has
    // two strips.
    auto fields = ImageFields(kWidth, 4, 1, 0, 1, 0, 0, 2);
    for (Field& f : fields) {
      if (f.tag == 273) f.values = {first, second};
      if (f.tag == 279) f.values = {std::uint32_t(strips[0].size()), std::uint32_t(last.size())};
    }
    fields.push_back({278, 3, {2}});
    t.Directory(fields);
    DocumentHolder doc(Open(t.Build()));
    if (!c.opens) {
      EXPECT_FALSE(doc) << c.what;
      EXPECT_EQ(shown_.alerts, std::vector<short>{kAlertDecodingFailed}) << c.what;
      continue;
    }
    ASSERT_TRUE(doc) << c.what;
    std::vector<std::uint32_t> got = Pixels(doc.doc);
    for (std::uint32_t& p : got) p &= 0xFFFFFF;
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
      ASSERT_EQ(got[i], want[i]) << c.what << ": row " << i / kWidth << ", column " << i % kWidth;
    EXPECT_TRUE(shown_.alerts.empty()) << c.what;
  }
}

TEST_F(TiffFiles, DamagedStripsAreDecodingFailures) {
  struct Case {
    char const* what;
    Bytes strip;
    std::uint32_t count;
    int compression;
  };
  // The image needs 12 samples. The first strip has 5 bytes. The LZW bytes hold Clear, 65 and 6
  // bits that make no code. The PackBits strip announces 6 literals and has 2, and the ThunderScan
  // strip gives one pixel.
  Case const cases[] = {
      {"an uncompressed strip shorter than its rows", Bytes(5, 1), 5, 1},
      {"an LZW strip without its end", Bytes{0x80, 0x10, 0x50}, 3, 5},
      {"a PackBits strip that ends early", Bytes{0x05, 1, 2}, 3, 32773},
      {"a ThunderScan strip that ends early", Bytes{0xC2}, 1, 32809},
  };
  for (Case const& c : cases) {
    shown_.alerts.clear();
    TiffBuilder t(false);
    std::uint32_t const s = t.Data(c.strip);
    // ThunderScan packs 4-bit pixels, so that case needs the other bit depth to get as far as its
    // decoder.
    t.Directory(ImageFields(4, 3, c.compression == 32809 ? 4 : 8, 1, 1, s, c.count, c.compression));
    EXPECT_EQ(Open(t.Build()), nullptr) << c.what;
    EXPECT_EQ(shown_.alerts, std::vector<short>{kAlertDecodingFailed}) << c.what;
  }
}

TEST_F(TiffFiles, MoreThanFourSamplesAreReadWithTheFirstFour) {
  TiffBuilder t(false);
  std::uint32_t const s = t.Data({1, 2, 3, 0, 9});
  t.Directory(ImageFields(1, 1, 8, 2, 5, s, 5));
  DocumentHolder doc(Open(t.Build()));
  ASSERT_TRUE(doc);
  // This is a caution and not a refusal: the document opens all the same. The fifth sample, 9, is
  // dropped, and the fourth is inverted from 0 to 255 for want of ExtraSamples.
  EXPECT_EQ(shown_.alerts, std::vector<short>{kCautionExtraSamples});
  EXPECT_EQ(Pixels(doc.doc), std::vector<std::uint32_t>{0x010203});
  EXPECT_EQ(MaskSamples(doc.doc), std::vector<std::uint8_t>{255});
}

TEST_F(TiffFiles, AFailedRevertLeavesTheDocumentAsItWas) {
  DocumentHolder doc(MakeDocument(4, 5, [](short v, short h) { return std::uint32_t(v * 5 + h); }));
  // Declared after doc and so destroyed before it, which means main_buffer has its old value back
  // before the document goes away.
  ScopedRestore<canvas*> current(canvas::main_buffer);
  canvas::main_buffer = doc.doc;
  std::vector<std::uint32_t> const before = Pixels(doc.doc);
  TiffBuilder t(false);
  std::uint32_t const s = t.Data({0x80, 0x10, 0x50});
  // The directory is valid and announces 7 x 3, but the strip breaks off. The failure thus comes
  // after the new size is known, and the checks show that neither size nor pixels were taken over.
  t.Directory(ImageFields(7, 3, 8, 1, 1, s, 3, 5));
  EXPECT_EQ(Open(t.Build(), true), nullptr);
  EXPECT_EQ(doc->height, 4);
  EXPECT_EQ(doc->width, 5);
  EXPECT_EQ(Pixels(doc.doc), before);

  TiffBuilder good(false);
  std::uint32_t const g = good.Data({5, 6, 7});
  good.Directory(ImageFields(3, 1, 8, 1, 1, g, 3));
  // A successful revert returns the same canvas object with a new size and new pixels, so pointers
  // to the document remain usable.
  EXPECT_EQ(Open(good.Build(), true), doc.doc) << "a good file replaces the pixels";
  EXPECT_EQ(doc->width, 3);
  EXPECT_EQ(Pixels(doc.doc), (std::vector<std::uint32_t>{0xFF050505, 0xFF060606, 0xFF070707}));
}

TEST_F(TiffFiles, TheSizeComesFromTheImageDirectory) {
  TiffBuilder t(true);
  std::uint32_t const s = t.Data({1});
  auto thumb = ImageFields(2, 1, 8, 1, 1, s, 1);
  thumb.push_back({254, 4, {1}});
  t.Directory(thumb);
  // One byte is far too little for 300 x 200 pixels, but reading the size depends on the directory
  // alone.
  t.Directory(ImageFields(300, 200, 8, 1, 1, s, 1));
  TKVMemoryStream stream(t.Build());
  short height = -1, width = -1;
  read_TIFF_size(&stream, &height, &width);
  EXPECT_EQ(height, 200);
  EXPECT_EQ(width, 300);
  TKVMemoryStream other(Bytes{'G', 'I', 'F', '8'});
  // The variables still hold 200 and 300 from the first call, so the zeros show that a stream that
  // is no TIFF overwrites both.
  read_TIFF_size(&other, &height, &width);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(width, 0);
}

}  // namespace
