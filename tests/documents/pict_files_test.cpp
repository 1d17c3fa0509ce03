// PICT files: the banded layout the writer makes (band heights, row counts of one or two bytes,
// even band offsets, the frame at 72 dpi), and pictures read back through the decoder with their
// alpha plane as a mask channel.

#include <gtest/gtest.h>

#include "documents/opening/ImportTarget.h"
#include "documents/pict/PictDecoder.h"
#include "documents/pict/PictFiles.h"
#include "image_format_support.h"
#include "kvcore/files/KVByteStreams.h"

namespace {

using namespace imagetest;
using namespace doctest;

// GoogleTest builds a new fixture for each test, so a test starts with its own folder and alert
// list. Within one test Save writes to the same name, out.pict, so use the bytes of one call
// before relying on the file again.
class PictFiles : public ::testing::Test {
 protected:
  // Saves a document of that size whose pixels are `pixel(v, h)` and gives the file's bytes.
  template <class Pixel>
  Bytes Save(short height, short width, double resolution, Pixel pixel) {
    DocumentHolder doc(MakeDocument(height, width, pixel));
    doc->resolution = float(resolution);
    NameDocument(doc.doc, folder_, "out.pict");
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that gives Bytes.
    EXPECT_EQ(save_PICT(doc.doc, false), 0);
    return folder_.Read("out.pict");
  }
  ScratchFolder folder_;
  ShownAlerts shown_;
};

// Where the first band's first stored row begins, counted from the start of the file and so past
// the 512 bytes that precede the picture.
constexpr std::size_t kFirstRow = 512 + kPictHeaderBytes;

TEST_F(PictFiles, BandsHoldAtMostAQuarterMegabyteAndStartEven) {
  // At four bytes a pixel a row of 3000 takes 12,000 bytes: 21 rows make 252,000, while 22 would
  // make 264,000 and pass 262,144.
  EXPECT_EQ(pict_band_rows(45, 3000), 21);
  EXPECT_EQ(pict_band_rows(10, 3000), 10);
  EXPECT_EQ(pict_band_rows(5000, 1), 5000);
  Bytes const b = Save(45, 3000, 72, [](short v, short h) { return std::uint32_t((v * 7 + h) % 251 << 8); });
  // Find the direct-bits records: opcode 0x009A followed by base address 0x000000FF.
  std::vector<std::size_t> records;
  for (std::size_t i = 512; i + 6 < b.size(); ++i)
    if (BE16(b, i) == 0x009A && BE32(b, i + 2) == 0xFF && BE16(b, i + 6) == (0x8000 | 12000))
      records.push_back(i);
  ASSERT_EQ(records.size(), 3u);
  std::vector<int> tops, heights;
  for (std::size_t r : records) {
    // Version 2 opcodes lie on even offsets, so a band whose packed rows add up to an odd length
    // needs a pad byte before the next record.
    EXPECT_EQ(r % 2, 0u) << r;
    // The bounds rectangle starts at r + 8, so r + 12 is its bottom, which equals the band's
    // height when its top is 0. The destination rectangle starts at r + 60 and places the band in
    // the image.
    heights.push_back(BE16(b, r + 12));
    tops.push_back(BE16(b, r + 60));
  }
  EXPECT_EQ(heights, (std::vector<int>{21, 21, 3}));
  EXPECT_EQ(tops, (std::vector<int>{0, 21, 42}));
  EXPECT_EQ(BE16(b, b.size() - 2), 0x00FF);
  EXPECT_EQ(BE16(b, 512), std::uint16_t(b.size())) << "the low 16 bits of the length";
}

TEST_F(PictFiles, RowCountsTakeOneOrTwoBytesByTheRowsWidth) {
  struct Case {
    short width;
    int countBytes;  // 0: stored unpacked
  };
  // Four bytes a pixel give rows of 4, 248 and 252 bytes. Rows under 8 bytes are stored raw, rows
  // up to 250 bytes carry a one-byte count, and longer ones a two-byte count.
  for (Case c : {Case{1, 0}, Case{62, 1}, Case{63, 2}}) {
    Bytes const b = Save(3, c.width, 72, [](short, short) { return 0x00123456u; });
    std::size_t first = 0, second = 0;
    if (c.countBytes == 0) {
      EXPECT_EQ(BE32(b, kFirstRow), 0x00123456u) << "alpha, red, green, blue as they are";
      continue;
    }
    first = c.countBytes == 1 ? b[kFirstRow] : BE16(b, kFirstRow);
    // The second row's count lies just past the first count and the packed bytes it announces, so
    // a count of the wrong size makes this read land elsewhere.
    std::size_t const next = kFirstRow + std::size_t(c.countBytes) + first;
    second = c.countBytes == 1 ? b[next] : BE16(b, next);
    EXPECT_EQ(first, second) << c.width << ": equal rows pack equally";
    EXPECT_LT(first, std::size_t(c.width) * 4) << c.width;
  }
}

TEST_F(PictFiles, TheFrameIsAt72DpiAndTheSizeComesFromThePixels) {
  Bytes const b = Save(30, 50, 300, [](short, short) { return 0u; });
  EXPECT_EQ(BE16(b, 512 + 6), 7) << "30 × 72 / 300, rounded";
  EXPECT_EQ(BE16(b, 512 + 8), 12) << "50 × 72 / 300";
  // The horizontal resolution in the header is 16.16 fixed point, hence the shift. The frame alone
  // would give 7 rows, so the true 30 must come from the pixel records.
  EXPECT_EQ(BE32(b, 512 + 20), 300u << 16);
  TKVMemoryStream stream(b);
  short height = 0, width = 0;
  read_PICT_size(&stream, &height, &width);
  EXPECT_EQ(height, 30);
  EXPECT_EQ(width, 50);
  std::optional<pict::Picture> picture = pict::Picture::parse_file(b);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 50);
  EXPECT_EQ(picture->resolution(), 300u << 16);
}

TEST_F(PictFiles, PicturesOpenWithTheirPixelsAndMask) {
  DocumentHolder doc(MakeDocument(
      25, 70, [](short v, short h) { return std::uint32_t(v * 9 << 16 | h * 3 << 8 | (v ^ h)); }));
  AddMaskChannel(doc.doc, 25, 70, 0, [](short v, short h) { return std::uint8_t(h < 35 ? 255 : v * 10); });
  // Taken now because the mask channels are freed before the comparison.
  std::vector<std::uint8_t> const mask = MaskSamples(doc.doc);
  doc->resolution = 144;
  NameDocument(doc.doc, folder_, "masked.pict");
  ASSERT_EQ(save_PICT(doc.doc, false), 0);
  FreeMaskChannels(doc.doc);
  DocumentHolder back(open_PICT(nullptr, Utf8(folder_.At("masked.pict")), false, false));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->height, 25);
  EXPECT_FLOAT_EQ(back->resolution, 144.0f);
  std::vector<std::uint32_t> const want = Pixels(doc.doc), got = Pixels(back.doc);
  // The opened pixels must have a top byte of 0: the file's alpha goes to the mask channel and
  // does not stay in the colours.
  for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i] & 0xFFFFFF) << i;
  EXPECT_EQ(MaskSamples(back.doc), mask);

  // Without a mask every top byte is 0: no mask channel.
  Save(4, 5, 72, [](short v, short h) { return std::uint32_t(v * 5 + h); });
  DocumentHolder plain(open_PICT(nullptr, Utf8(folder_.At("out.pict")), false, false));
  ASSERT_TRUE(plain);
  EXPECT_TRUE(MaskSamples(plain.doc).empty());
  EXPECT_TRUE(shown_.alerts.empty());
}

TEST_F(PictFiles, RefusalsShowTheirAlert) {
  // 4096 pixels of four bytes make rows of 16,384 bytes, which the writer refuses.
  DocumentHolder wide(MakeDocument(2, 4096, [](short, short) { return 0u; }));
  NameDocument(wide.doc, folder_, "wide.pict");
  EXPECT_EQ(save_PICT(wide.doc, false), 1);
  EXPECT_EQ(shown_.alerts, std::vector<short>{kAlertPictTooWide});
  EXPECT_FALSE(fs::exists(folder_.path() / "wide.pict"));
  shown_.alerts.clear();
  // 600 bytes leave 88 after the leading 512, so there is a body to look at. With every byte 7 the
  // frame's four sides are equal, and it has no rows or columns.
  folder_.Write("junk.pict", Bytes(600, 7));
  EXPECT_EQ(open_PICT(nullptr, Utf8(folder_.At("junk.pict")), false, false), nullptr);
  EXPECT_EQ(open_PICT(nullptr, Utf8(folder_.At("missing.pict")), false, false), nullptr);
  EXPECT_TRUE(shown_.alerts.empty()) << "a file no decoder takes opens as nothing, silently";
}

}  // namespace
