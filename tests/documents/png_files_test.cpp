// PNG documents: every colour type opened as pixels laid over white, the resolution in both
// directions, damaged and oversized files, and a failed revert that leaves the document as it was.

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <functional>

#include "ScopedRestore.h"
#include "documents/opening/ImportTarget.h"
#include "documents/png/PngFiles.h"
#include "image_format_support.h"
#include "PeakMemory.h"
#include "kvcore/files/KVByteStreams.h"
#include "platform/surfaces/Png.h"

namespace {

using namespace imagetest;
using namespace doctest;

// The tests fill this by position, so the order of the fields matters and an empty pair of braces
// skips one. Each row must hold the width times the bits per pixel, rounded up to whole bytes,
// since libpng reads that many from it.
struct PngSpec {
  int width = 0, height = 0, depth = 8, type = 0;
  std::vector<Bytes> rows{};  // as stored, packed
  std::vector<png_color> palette{};
  Bytes paletteAlpha{};
  // -1 means no transparent level, because 0 is a valid one: black.
  int transparentGrey = -1;
  std::uint32_t ppm = 0;  // 0: no physical-size chunk
};

void Append(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
// libpng must be given a flush function here. With a null one it falls back on its own, which
// treats the output pointer as a FILE.
void NoFlush(png_structp) {}

// A PNG made by libpng itself.
Bytes MakePng(PngSpec const& s) {
  Bytes out;
  // No error callbacks are set and there is no setjmp, so an error in libpng ends the test
  // program. A spec must therefore describe a valid PNG; damaged files are made by changing the
  // finished bytes or building them by hand.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), s.depth, s.type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
  // The transparency chunk has two forms: a list of alphas for palette entries, where entries past
  // its end are opaque, or a single grey level that is wholly transparent.
  if (!s.paletteAlpha.empty())
    png_set_tRNS(png, info, const_cast<png_bytep>(s.paletteAlpha.data()), int(s.paletteAlpha.size()),
                 nullptr);
  if (s.transparentGrey >= 0) {
    png_color_16 level{};
    level.gray = png_uint_16(s.transparentGrey);
    png_set_tRNS(png, info, nullptr, 0, &level);
  }
  if (s.ppm) png_set_pHYs(png, info, s.ppm, s.ppm, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  for (Bytes const& r : s.rows) png_write_row(png, const_cast<png_bytep>(r.data()));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A revert loads into the document in canvas::main_buffer and returns that same document, so set
// main_buffer before passing true.
canvas* Open(Bytes const& bytes, bool revert = false) {
  TKVMemoryStream stream(bytes);
  return open_PNG(&stream, Utf8("in.png"), revert, false);
}

TEST(PngSamples, GetColorReadsPackedSamples) {
  struct Case {
    Bytes row;
    int index, depth;
    bool scale;
    int want;
  };
  // Samples are packed from the high bits down. 0x6C is 01 10 11 00, so index 1 at depth 2 is 2,
  // and scaling to 0..255 gives 2 * 85 = 170. At depth 4, index 1 of 0x3C is 12, scaled to 12 * 17
  // = 204. Depth 16 gives 0.
  Case const cases[] = {
      {{0x80}, 0, 1, false, 1},       {{0x80}, 1, 1, false, 0},   {{0x80}, 0, 1, true, 255},
      {{0x6C}, 1, 2, false, 2},       {{0x6C}, 1, 2, true, 170},  {{0x3C}, 1, 4, true, 204},
      {{0x12, 0x34}, 3, 4, false, 4}, {{0xAB}, 0, 8, true, 0xAB}, {{0xFF}, 0, 16, false, 0},
  };
  for (Case const& c : cases)
    EXPECT_EQ(getColor(const_cast<png_bytep>(c.row.data()), c.index, c.depth, c.scale), c.want)
        << int(c.row[0]) << " " << c.index << " " << c.depth;
}

class PngFiles : public ::testing::Test {
 protected:
  ScratchFolder folder_;
  ShownAlerts shown_;
};

TEST_F(PngFiles, EveryColourTypeOpensOverWhite) {
  struct Case {
    char const* what;
    PngSpec spec;
    std::vector<std::uint32_t> want;
  };
  // Black at alpha 128 over white leaves 255 - 128 = 127, or 0x7F. The same weighting of the alpha
  // byte gives (128 * 128 + 255 * 127) / 255 = 191, or 0xBF. The palette row 0x18 is 00 01 10 00,
  // indices 0, 1 and 2: index 1 has alpha 0 and turns white, and index 2 lies past the alpha list
  // and stays opaque. Sixteen-bit samples keep their high byte.
  Case const cases[] = {
      {"1-bit grey", {4, 1, 1, PNG_COLOR_TYPE_GRAY, {{0x50}}}, {0, 0xFFFFFF, 0, 0xFFFFFF}},
      {"1-bit grey with a transparent level",
       {3, 1, 1, PNG_COLOR_TYPE_GRAY, {{0x40}}, {}, {}, 0},
       {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
      {"4-bit grey, stretched", {2, 1, 4, PNG_COLOR_TYPE_GRAY, {{0xF3}}}, {0xFFFFFF, 0x333333}},
      {"grey with alpha", {2, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {{0, 0, 0, 255}}}, {0xFFFFFF, 0x000000}},
      {"RGB", {1, 1, 8, PNG_COLOR_TYPE_RGB, {{10, 20, 30}}}, {0xFF0A141E}},
      {"RGBA alpha 0 and 128",
       {2, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, {{0, 0, 0, 0, 0, 0, 0, 128}}},
       {0xFFFFFFFF, 0xBF7F7F7F}},
      {"16-bit RGB stripped",
       {1, 1, 16, PNG_COLOR_TYPE_RGB, {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}}},
       {0xFF12569A}},
      {"palette with transparency",
       {3, 1, 2, PNG_COLOR_TYPE_PALETTE, {{0x18}}, {{255, 0, 0}, {0, 0, 255}, {0, 0, 0}}, {255, 0}},
       {0xFF0000, 0xFFFFFF, 0x000000}},
  };
  for (Case const& c : cases) {
    DocumentHolder doc(Open(MakePng(c.spec)));
    ASSERT_TRUE(doc) << c.what;
    EXPECT_EQ(Pixels(doc.doc), c.want) << c.what;
    // No spec here has a physical-size chunk, so 72 is the default.
    EXPECT_FLOAT_EQ(doc->resolution, 72.0f) << c.what;
  }
  EXPECT_TRUE(shown_.alerts.empty());
  EXPECT_TRUE(shown_.keys.empty());
}

TEST_F(PngFiles, ResolutionTravelsAsPixelsPerMetre) {
  // Whole pixels per metre come back as the whole dots per inch they were made from; a value no
  // writer made from whole dots per inch stays as it is.
  struct Case {
    std::uint32_t ppm;
    double dpi;
  };
  // 150 dots per inch is 5905.5 per metre, so writers that round down and writers that round up
  // must both read as 150. 1000 per metre is 25.4, and neither 25 (984) nor 26 (1024) would
  // produce it, so it is kept.
  Case const cases[] = {{11811, 300}, {5905, 150},  {5906, 150}, {2835, 72},
                        {3937, 100},  {1000, 25.4}, {39, 1}};
  for (Case const& c : cases) {
    PngSpec spec{1, 1, 8, PNG_COLOR_TYPE_GRAY, {{9}}};
    spec.ppm = c.ppm;
    DocumentHolder doc(Open(MakePng(spec)));
    ASSERT_TRUE(doc) << c.ppm;
    EXPECT_NEAR(doc->resolution, c.dpi, 1e-4) << c.ppm;
  }

  DocumentHolder out(MakeDocument(3, 4, [](short v, short h) { return std::uint32_t(v << 16 | h); }));
  out->resolution = 300;
  NameDocument(out.doc, folder_, "out.png");
  ASSERT_EQ(create_PNG(out.doc, false), 0);
  Bytes const file = folder_.Read("out.png");
  std::string const text(file.begin(), file.end());
  // The chunk comes before the image data, so the first match is not a chance run of compressed
  // bytes. After the four letters come the two densities, four bytes each, then the unit at + 12.
  std::size_t const phys = text.find("pHYs");
  ASSERT_NE(phys, std::string::npos);
  EXPECT_EQ(BE32(file, phys + 4), 11811u);
  EXPECT_EQ(file[phys + 12], 1) << "the metre";
  DocumentHolder back(Open(file));
  ASSERT_TRUE(back);
  std::vector<std::uint32_t> const want = Pixels(out.doc), got = Pixels(back.doc);
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(got[i], want[i] | 0xFF000000u) << "every saved pixel opaque: " << i;
  TKVMemoryStream stream(file);
  short height = 0, width = 0;
  read_PNG_size(&stream, &height, &width);
  EXPECT_EQ(height, 3);
  EXPECT_EQ(width, 4);
}

// 57 bytes: the signature, a header and a text chunk that claims a gigabyte. Both PNG readers
// refuse it before taking memory for the chunk.
TEST_F(PngFiles, AShortFileWithAHugeTextChunkIsRefusedByBothReadersInLittleMemory) {
  Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Writes the claimed length instead of the real one, while the checksum covers the type and the
  // bytes actually present. For the header chunk the two lengths agree.
  auto chunk = [&](char const* type, Bytes const& data, std::uint32_t claimed) {
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(std::uint8_t(claimed >> shift));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    file.insert(file.end(), typed.begin(), typed.end());
    std::uint32_t const crc = std::uint32_t(crc32(0, typed.data(), uInt(typed.size())));
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(std::uint8_t(crc >> shift));
  };
  chunk("IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0}, 13);
  // A length of 2^30 is within what the PNG format allows, so the number is not malformed in
  // itself; the file just ends long before it.
  chunk("tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i', '!', '!'}, 1u << 30);
  ASSERT_EQ(file.size(), 57u);

  // The memory is measured beside that of reading a sound one-pixel file, which holds what the
  // reader and the sanitizers take for themselves.
  Bytes const sound = MakePng({1, 1, 8, PNG_COLOR_TYPE_RGB, {{1, 2, 3}}});
  struct Reader {
    char const* what;
    std::function<bool(Bytes const&)> read;  // true when it gave a picture
  };
  Reader const readers[] = {
      {"the document reader", [](Bytes const& b) { return DocumentHolder(Open(b)).doc != nullptr; }},
      {"the icon reader",
       [](Bytes const& b) {
         std::string error;
         return !platform::readPngData(b.data(), b.size(), "sample.png", error).empty();
       }},
  };
  for (Reader const& r : readers) {
    EXPECT_TRUE(r.read(sound)) << r.what;
    EXPECT_FALSE(r.read(file)) << r.what;
    std::int64_t const base = PeakMemoryOf([&] { r.read(sound); });
    std::int64_t const peak = PeakMemoryOf([&] { r.read(file); });
    // A negative figure would pass the less-than check below without proving anything, so it stops
    // the test here.
    ASSERT_GE(base, 0) << r.what;
    ASSERT_GE(peak, 0) << r.what;
    EXPECT_LT(peak, base + (std::int64_t{1} << 20)) << r.what << ": " << peak << " bytes beside " << base;
  }
  // One key, although the document reader is given the bad file twice: the read inside
  // PeakMemoryOf must leave nothing in shown_. The icon reader reports through its error string
  // and adds no key.
  EXPECT_EQ(shown_.keys, std::vector<std::string>{kFileNotOpenedKey}) << "the document reader says why";
}

TEST_F(PngFiles, DamagedAndOversizedFilesGiveNoDocument) {
  PngSpec spec{64, 64, 8, PNG_COLOR_TYPE_RGB};
  for (int v = 0; v < 64; ++v) {
    Bytes row(64 * 3);
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = std::uint8_t(i * 37 + std::size_t(v) * 101);
    spec.rows.push_back(row);
  }
  Bytes const good = MakePng(spec);
  // The header survives the cut and still announces 64 x 64, so the failure comes while the rows
  // are being read.
  Bytes const cut(good.begin(), good.begin() + long(good.size() / 2));
  // 20,000 one-bit pixels fit in 2,500 bytes: the file is small and sound, and only its width is
  // refused.
  Bytes wide = MakePng({20000, 1, 1, PNG_COLOR_TYPE_GRAY, {Bytes(2500, 0)}});
  struct Case {
    char const* what;
    Bytes file;
    std::vector<std::string> keys;
  };
  Case const cases[] = {
      {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}, {}},
      {"rows cut off", cut, {kFileNotOpenedKey}},
      {"wider than a document", wide, {kFileNotOpenedKey}},
  };
  for (Case const& c : cases) {
    shown_.keys.clear();
    EXPECT_EQ(Open(c.file), nullptr) << c.what;
    EXPECT_EQ(shown_.keys, c.keys) << c.what;
  }
  // Values that no file here has, to show that a failed size read leaves both outputs untouched.
  short height = 7, width = 8;
  TKVMemoryStream notPng(Bytes{1, 2, 3});
  read_PNG_size(&notPng, &height, &width);
  EXPECT_EQ(height, 7);
  EXPECT_EQ(width, 8);

  // A revert that fails leaves the document as it was.
  DocumentHolder doc(MakeDocument(5, 6, [](short v, short h) { return std::uint32_t(v * 6 + h); }));
  // Declared after doc and so destroyed before it: main_buffer gets its old value back while the
  // document still exists.
  ScopedRestore<canvas*> current(canvas::main_buffer);
  canvas::main_buffer = doc.doc;
  std::vector<std::uint32_t> const before = Pixels(doc.doc);
  // The cut file's header is readable, so the document must not take on the new size or pixels
  // until the whole image has been decoded.
  EXPECT_EQ(Open(cut, true), nullptr);
  EXPECT_EQ(doc->width, 6);
  EXPECT_EQ(Pixels(doc.doc), before);
  EXPECT_EQ(Open(good, true), doc.doc);
  EXPECT_EQ(doc->width, 64);
}

}  // namespace
