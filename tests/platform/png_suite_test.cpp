// The PNG reader against a suite of samples made here with libpng (no public test images can be
// had on this machine), one for each colour type, bit depth and interlacing, with and without
// transparency and ancillary chunks: each sound file reads to the samples it was made from, and
// each damaged or hostile one is refused with a message, in bounded memory.
#include <png.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "PeakMemory.h"
#include "platform/surfaces/Pixel.h"
#include "platform/surfaces/Png.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Describes one sample image, from which both the file and the expected pixels are computed. A
// formula gives the raw sample at any position; Encode packs those samples into a PNG through
// libpng, and Expected turns the same samples into premultiplied ARGB without using the reader.
// Comparing the two checks the reader against an independent answer. For bad input, a good file is
// cut or altered, or small files are assembled chunk by chunk with correct checksums, so that the
// intended defect is what the reader meets. Those must give an empty surface, a message and a
// limited memory peak.
struct Kind {
  const char* name;
  int colorType;
  int bitDepth;
  bool interlaced;
  bool transparency;  // a tRNS chunk
  bool ancillary;     // text, gamma, resolution, time, background and a suggested palette
  int width, height;
};

// Samples stored per pixel in the file. A palette image counts as one because its rows hold
// indices, not colours. The default serves RGBA.
int ChannelsOf(int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
      return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    default:
      return 4;
  }
}

// Sample k of pixel (x, y) at the kind's bit depth.
unsigned Sample(const Kind& kind, int x, int y, int k) {
  // The mask of the largest sample, 3 for 2 bits and 65535 for 16, keeps any sum within the depth
  // by wrapping.
  const unsigned max = (1u << kind.bitDepth) - 1;
  // Larger steps at 16 bits make the high byte vary too: pixel (1, 0) gives 997 + 5 = 1002, or
  // 0x03EA. With the small steps below, a 17 x 17 image would stay under 256 and narrow to all
  // zeros.
  if (kind.bitDepth == 16) return (unsigned(x) * 997 + unsigned(y) * 613 + unsigned(k) * 211 + 5) & max;
  // Example at 4 bits: pixel (5, 2) of channel 0 gives 15 + 10 = 25, masked to 9. The odd step of
  // 7 keeps neighbouring channels different at any depth.
  return (unsigned(x) * 3 + unsigned(y) * 5 + unsigned(k) * 7) & max;
}

// The palette: entry i, and the alpha of the first entries when the kind has transparency.
png_color PaletteEntry(int i) { return {png_byte(i * 17), png_byte(255 - i * 5), png_byte(i * 61)}; }
// Mixes clear, partial and opaque values. Palette entries from 5 on have no alpha listed and so
// count as opaque.
constexpr png_byte kPaletteAlpha[] = {0, 64, 128, 255, 10};
// The colour that tRNS makes transparent in grey and RGB kinds: pixel (1, 0)'s.
constexpr int kClearX = 1;

// An 8-bit value from a sample of `depth` bits, as the reader widens or narrows it.
unsigned To8(unsigned v, int depth) {
  // Low depths are multiplied so that the largest sample reaches 255: 3 * 85 and 15 * 17 both do.
  // A plain shift would leave white slightly grey.
  switch (depth) {
    case 1:
      return v * 255;
    case 2:
      return v * 85;
    case 4:
      return v * 17;
    case 16:
      return v >> 8;  // the high byte
    default:
      return v;
  }
}

// What the reader must give for pixel (x, y): premultiplied ARGB.
std::uint32_t Expected(const Kind& kind, int x, int y) {
  // Alpha starts opaque and changes only where the kind has an alpha channel or a transparency
  // chunk.
  unsigned r, g, b, a = 255;
  switch (kind.colorType) {
    case PNG_COLOR_TYPE_PALETTE: {
      const int index = int(Sample(kind, x, y, 0));
      const png_color c = PaletteEntry(index);
      r = c.red, g = c.green, b = c.blue;
      // The index check matters because the alpha list is shorter than most palettes; index 5 or
      // above keeps 255.
      if (kind.transparency && index < int(sizeof kPaletteAlpha)) a = kPaletteAlpha[index];
      break;
    }
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      r = g = b = To8(Sample(kind, x, y, 0), kind.bitDepth);
      // The transparent grey is matched on raw samples, before narrowing, since two 16-bit values
      // may share a high byte and still differ. Other pixels can match as well: at 4 bits, pixel
      // (3, 2) gives 19 & 15 = 3, the same as pixel (1, 0).
      if (kind.colorType == PNG_COLOR_TYPE_GRAY_ALPHA) a = To8(Sample(kind, x, y, 1), kind.bitDepth);
      else if (kind.transparency && Sample(kind, x, y, 0) == Sample(kind, kClearX, 0, 0)) a = 0;
      break;
    default:
      r = To8(Sample(kind, x, y, 0), kind.bitDepth);
      g = To8(Sample(kind, x, y, 1), kind.bitDepth);
      b = To8(Sample(kind, x, y, 2), kind.bitDepth);
      if (kind.colorType == PNG_COLOR_TYPE_RGBA) a = To8(Sample(kind, x, y, 3), kind.bitDepth);
      else if (kind.transparency) {
        // A colour is transparent only if red, green and blue all equal the chosen one, again
        // compared at full depth.
        bool same = true;
        for (int k = 0; k < 3; ++k) same = same && Sample(kind, x, y, k) == Sample(kind, kClearX, 0, k);
        if (same) a = 0;
      }
  }
  // Premultiplying comes last, after alpha is known; a fully clear pixel therefore loses its
  // colour and compares as zero.
  return premultiply(packArgb(std::uint8_t(a), std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)));
}

// Called by libpng with each piece of output. The io pointer is the vector that Encode registered,
// so the file grows in memory in the order it is written.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// A sample of `kind` written with libpng; `bigText` adds a compressed text chunk of that many bytes.
Bytes Encode(const Kind& kind, std::size_t bigText = 0) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here. The empty result is the failure signal that
  // callers assert on before using the bytes.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, Append, nullptr);
  png_set_IHDR(png, info, png_uint_32(kind.width), png_uint_32(kind.height), kind.bitDepth, kind.colorType,
               kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
    // The palette is filled to the full 2^depth entries, so any index that Sample can produce has
    // a colour.
    for (int i = 0; i < (1 << kind.bitDepth); ++i) palette.push_back(PaletteEntry(i));
    png_set_PLTE(png, info, palette.data(), int(palette.size()));
  }
  if (kind.transparency) {
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
      // There may not be more alphas than palette entries: a 2-bit palette has 4, so the fifth
      // alpha is left out.
      png_set_tRNS(png, info, kPaletteAlpha, std::min(int(sizeof kPaletteAlpha), 1 << kind.bitDepth),
                   nullptr);
    } else {
      png_color_16 clear{};
      // libpng takes the grey field for grey images and the other three for RGB, so filling both
      // sets serves either kind.
      clear.gray = png_uint_16(Sample(kind, kClearX, 0, 0));
      clear.red = png_uint_16(Sample(kind, kClearX, 0, 0));
      clear.green = png_uint_16(Sample(kind, kClearX, 0, 1));
      clear.blue = png_uint_16(Sample(kind, kClearX, 0, 2));
      png_set_tRNS(png, info, nullptr, 0, &clear);
    }
  }
  std::string big(bigText, 'w');
  // The first three entries go with the ancillary kinds, one per way of storing text; the fourth
  // is used only for the big text. The zero lengths are fine because libpng measures the strings
  // itself.
  png_text texts[4] = {};
  char keyTitle[] = "Title", keyComment[] = "Comment", keyAuthor[] = "Author", keyBig[] = "Big";
  char title[] = "a sample", comment[] = "squeezed text", author[] = "international text";
  texts[0] = {PNG_TEXT_COMPRESSION_NONE, keyTitle, title, 0, 0, nullptr, nullptr};
  texts[1] = {PNG_TEXT_COMPRESSION_zTXt, keyComment, comment, 0, 0, nullptr, nullptr};
  texts[2] = {PNG_ITXT_COMPRESSION_NONE, keyAuthor, author, 0, 0, nullptr, nullptr};
  texts[3] = {PNG_TEXT_COMPRESSION_zTXt, keyBig, big.data(), 0, 0, nullptr, nullptr};
  // These must be set before png_write_info, which writes them ahead of the image data.
  if (kind.ancillary) {
    png_set_text(png, info, texts, 3);
    png_set_gAMA(png, info, 0.45455);
    png_set_pHYs(png, info, 2835, 2835, PNG_RESOLUTION_METER);
    png_time when{2001, 2, 3, 4, 5, 6};
    png_set_tIME(png, info, &when);
    png_color_16 background{};
    png_set_bKGD(png, info, &background);
    png_sPLT_entry entries[2] = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};
    char paletteName[] = "suggested";
    png_sPLT_t suggested{paletteName, 8, entries, 2};
    png_set_sPLT(png, info, &suggested, 1);
  }
  if (bigText) png_set_text(png, info, texts + 3, 1);
  png_write_info(png, info);
  const int channels = ChannelsOf(kind.colorType);
  // Rounded up to whole bytes: 13 pixels of 1 bit take (13 + 7) / 8 = 2 bytes, and 11 pixels of 2
  // bits take 3.
  const std::size_t rowBytes = (std::size_t(kind.width) * std::size_t(channels * kind.bitDepth) + 7) / 8;
  // Sized once and zero-filled: the row pointers collected below stay valid, and samples under 8
  // bits can be merged in with OR.
  std::vector<Bytes> rows(std::size_t(kind.height), Bytes(rowBytes));
  std::vector<png_bytep> pointers;
  for (int y = 0; y < kind.height; ++y) {
    Bytes& row = rows[std::size_t(y)];
    for (int x = 0; x < kind.width; ++x)
      for (int k = 0; k < channels; ++k) {
        const unsigned v = Sample(kind, x, y, k);
        const std::size_t index = std::size_t(x * channels + k);
        if (kind.bitDepth == 16) {
          row[2 * index] = std::uint8_t(v >> 8);  // big-endian, as the file holds it
          row[2 * index + 1] = std::uint8_t(v);
        } else if (kind.bitDepth == 8) {
          row[index] = std::uint8_t(v);
        } else {
          const std::size_t bit = index * std::size_t(kind.bitDepth);
          // The leftmost pixel sits in the high bits. For 2-bit sample 5, bit is 10, so it lands
          // in byte 1, shifted left by 8 - 2 - 2 = 4.
          row[bit / 8] |= std::uint8_t(v << (8 - kind.bitDepth - bit % 8));
        }
      }
    pointers.push_back(row.data());
  }
  // Writes the whole image from its row pointers and does the interlace passes itself, which is
  // why the rows are built in full beforehand.
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Many widths do not fill the last byte of a row at low depth, which exercises the padding. The
// single interlaced pixel leaves six of the seven Adam7 passes empty.
const Kind kSound[] = {
    {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, false, false, false, 13, 7},
    {"grey 2-bit interlaced", PNG_COLOR_TYPE_GRAY, 2, true, false, false, 11, 9},
    {"grey 4-bit", PNG_COLOR_TYPE_GRAY, 4, false, true, false, 10, 5},
    {"grey 8-bit with transparency", PNG_COLOR_TYPE_GRAY, 8, false, true, true, 32, 32},
    {"grey 16-bit interlaced", PNG_COLOR_TYPE_GRAY, 16, true, true, false, 17, 17},
    {"grey and alpha 8-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, true, 9, 9},
    {"grey and alpha 16-bit interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true, false, false, 8, 3},
    {"colour 8-bit", PNG_COLOR_TYPE_RGB, 8, false, false, false, 31, 4},
    {"colour 8-bit with transparency, interlaced", PNG_COLOR_TYPE_RGB, 8, true, true, true, 33, 31},
    {"colour 16-bit with transparency", PNG_COLOR_TYPE_RGB, 16, false, true, false, 5, 6},
    {"palette 1-bit", PNG_COLOR_TYPE_PALETTE, 1, false, false, false, 19, 3},
    {"palette 2-bit with transparency", PNG_COLOR_TYPE_PALETTE, 2, false, true, false, 7, 7},
    {"palette 4-bit interlaced", PNG_COLOR_TYPE_PALETTE, 4, true, true, true, 15, 15},
    {"palette 8-bit", PNG_COLOR_TYPE_PALETTE, 8, false, true, false, 40, 3},
    {"colour and alpha 8-bit", PNG_COLOR_TYPE_RGBA, 8, false, false, true, 20, 20},
    {"colour and alpha 16-bit interlaced", PNG_COLOR_TYPE_RGBA, 16, true, false, true, 9, 10},
    {"one pixel", PNG_COLOR_TYPE_RGBA, 8, true, false, false, 1, 1},
};

TEST(PngSuite, EverySoundKindReadsToItsSamples) {
  for (const Kind& kind : kSound) {
    SCOPED_TRACE(kind.name);
    const Bytes bytes = Encode(kind);
    ASSERT_FALSE(bytes.empty());
    std::string error;
    const Surface s = readPngData(bytes.data(), bytes.size(), kind.name, error);
    ASSERT_FALSE(s.empty()) << error;
    ASSERT_EQ(s.width(), kind.width);
    ASSERT_EQ(s.height(), kind.height);
    // Counts the mismatches but describes only the first, so a broken kind does not flood the log
    // with one failure per pixel.
    int wrong = 0;
    for (int y = 0; y < kind.height; ++y)
      for (int x = 0; x < kind.width; ++x)
        if (s.pixel(x, y) != Expected(kind, x, y) && wrong++ == 0)
          ADD_FAILURE() << "first wrong pixel at " << x << "," << y << ": " << std::hex << s.pixel(x, y)
                        << " for " << Expected(kind, x, y);
    EXPECT_EQ(wrong, 0);
  }
}

// A text chunk larger than anything libpng may keep is passed over, not a reason to refuse.
TEST(PngSuite, AnAncillaryChunkLargerThanTheLimitIsPassedOver) {
  const Kind kind{"big text", PNG_COLOR_TYPE_RGB, 8, false, false, false, 6, 6};
  // 3 << 20 is 3,145,728 letters, all alike, so they deflate to a small chunk that becomes large
  // only when it is expanded.
  const Bytes bytes = Encode(kind, 3 << 20);
  ASSERT_GT(bytes.size(), 1000u) << "the text is in the file";
  std::string error;
  const Surface s = readPngData(bytes.data(), bytes.size(), "big-text.png", error);
  ASSERT_FALSE(s.empty()) << error;
  EXPECT_EQ(s.pixel(2, 3), Expected(kind, 2, 3));
}

// A chunk of `type` whose length field says `claimed` while `data` follows, its CRC over `data`.
void AppendChunk(Bytes& out, const char* type, const Bytes& data, std::uint32_t claimed) {
  // The length goes out high byte first: a claim of 1 << 30 becomes 0x40 and three zero bytes,
  // whatever the real size of the data.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(claimed >> shift));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  // A PNG checksum covers type and data but not the length, so a false length leaves it correct
  // for the bytes that follow.
  const auto crc = std::uint32_t(crc32(0, typed.data(), uInt(typed.size())));
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(crc >> shift));
}
// The honest form, in which the length field matches the data.
void AppendChunk(Bytes& out, const char* type, const Bytes& data) {
  AppendChunk(out, type, data, std::uint32_t(data.size()));
}

// The signature and a 1 x 1 RGBA header.
Bytes Start(Bytes ihdr = {0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0}) {
  // The header's 13 bytes are width and height of four bytes each, then bit depth 8, colour type 6
  // for RGBA, compression, filter and interlace method.
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  AppendChunk(out, "IHDR", ihdr);
  return out;
}

// Finds chunk `type` in a file; npos when absent.
std::size_t ChunkAt(const Bytes& b, const char* type) {
  // Chunks begin after the 8-byte signature, and the loop needs 8 readable bytes for length and
  // type.
  for (std::size_t at = 8; at + 8 <= b.size();) {
    const std::size_t length =
        std::size_t(b[at]) << 24 | std::size_t(b[at + 1]) << 16 | std::size_t(b[at + 2]) << 8 | b[at + 3];
    if (std::memcmp(&b[at + 4], type, 4) == 0) return at;
    // The 12 extra bytes are length, type and checksum. A header at 8 with 13 data bytes puts the
    // next chunk at 33.
    at += length + 12;
  }
  return std::string::npos;
}

TEST(PngSuite, DamagedAndHostileFilesAreRefusedInBoundedMemory) {
  const Kind plain{"plain", PNG_COLOR_TYPE_RGBA, 8, false, false, false, 24, 24};
  const Bytes good = Encode(plain);
  ASSERT_FALSE(good.empty());
  // This is the offset of the chunk's length field; its data starts 8 bytes further on.
  const std::size_t idat = ChunkAt(good, "IDAT");
  ASSERT_NE(idat, std::string::npos);

  struct Case {
    std::string what;
    Bytes bytes;
  };
  std::vector<Case> cases;
  // The cuts fall after the signature, inside the header, right after it at 33, two bytes into the
  // image data, and midway. Since the closing chunk takes 12 bytes, size - 13 also removes the
  // last checksum byte before it, and size - 1 spoils just the closing checksum.
  for (std::size_t cut : {std::size_t{8}, std::size_t{20}, std::size_t{33}, idat + 10, good.size() / 2,
                          good.size() - 13, good.size() - 1})
    cases.push_back({"cut at " + std::to_string(cut), Bytes(good.begin(), good.begin() + long(cut))});
  Bytes badCrc = good;
  badCrc[idat + 12] ^= 0x40;  // inside the image data: its checksum no longer matches
  cases.push_back({"image data that fails its checksum", badCrc});
  // Image data whose checksum is right but whose compressed stream is not.
  Bytes badStream = Start();
  AppendChunk(badStream, "IDAT", {0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00});
  AppendChunk(badStream, "IEND", {});
  cases.push_back({"a broken compressed stream", badStream});
  Bytes noData = Start();
  AppendChunk(noData, "IEND", {});
  cases.push_back({"no image data", noData});
  // Colour type 3 needs a palette chunk before the image data, and none is added here.
  Bytes noPalette = Start({0, 0, 0, 1, 0, 0, 0, 1, 8, 3, 0, 0, 0});
  AppendChunk(noPalette, "IDAT", {0x78, 0x9C, 0x63, 0x60, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01});
  AppendChunk(noPalette, "IEND", {});
  cases.push_back({"a palette image without its palette", noPalette});
  // Every header here has one unacceptable field but a correct checksum, so a refusal must come
  // from checking the field itself.
  for (const auto& [what, ihdr] : std::vector<std::pair<std::string, Bytes>>{
           {"bit depth 3", {0, 0, 0, 1, 0, 0, 0, 1, 3, 0, 0, 0, 0}},
           {"colour type 1", {0, 0, 0, 1, 0, 0, 0, 1, 8, 1, 0, 0, 0}},
           {"width 0", {0, 0, 0, 0, 0, 0, 0, 1, 8, 6, 0, 0, 0}},
           {"interlace method 2", {0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 2}},
       }) {
    Bytes b = Start(ihdr);
    AppendChunk(b, "IEND", {});
    cases.push_back({what, b});
  }
  Bytes longPalette = Start({0, 0, 0, 1, 0, 0, 0, 1, 8, 3, 0, 0, 0});
  // Three bytes follow a claim of 1 << 30, so a reader that reserves the claimed size before
  // looking at the data would show up in the peak.
  AppendChunk(longPalette, "PLTE", {1, 2, 3}, 1u << 30);
  cases.push_back({"a palette claiming a gigabyte", longPalette});
  // A small file whose ancillary chunk claims a gigabyte (each once cost that much memory).
  for (const char* type : {"tEXt", "zTXt", "iTXt", "pCAL", "sCAL", "sPLT", "iCCP", "eXIf"}) {
    Bytes b = Start();
    AppendChunk(b, type, {'a', 0, 'b', 'c'}, 1u << 30);
    cases.push_back({std::string(type) + " claiming a gigabyte", b});
  }

  for (const Case& c : cases) {
    std::string error;
    const Surface s = readPngData(c.bytes.data(), c.bytes.size(), "sample.png", error);
    EXPECT_TRUE(s.empty()) << c.what;
    // The message must carry the name passed in, so that a user can tell which file was refused.
    EXPECT_NE(error.find("sample.png"), std::string::npos) << c.what << ": " << error;
    // The file is read a second time just for measuring, with its own error string, so the checks
    // above do not count towards the peak.
    const std::int64_t peak = PeakMemoryOf([&] {
      std::string e;
      readPngData(c.bytes.data(), c.bytes.size(), "sample.png", e);
    });
    EXPECT_GE(peak, 0) << c.what;
    // 64 << 20 is 67,108,864 bytes, a sixteenth of the gigabyte claimed, so an allocation of the
    // claimed size cannot pass.
    EXPECT_LT(peak, std::int64_t{64} << 20) << c.what;
  }
}

}  // namespace
}  // namespace platform
