// The JPEG readers against a suite of samples made here with libjpeg (no public test images can be
// had on this machine): every kind of sound file reads to what libjpeg itself decodes, and every
// damaged or hostile one is refused, in bounded memory, with nothing handed back.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <csetjmp>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PeakMemory.h"
#include "ScratchRoot.h"
#include "documents/jpeg/JpegFiles.h"
#include "raster/MemoryHelpers.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// What a sample is made of.
struct Kind {
  const char* name;
  int width, height;
  int components;  // 1 grey, 3 colour, 4 CMYK
  int h_sampling;  // of the first component: 1 for 4:4:4, 2 for 4:2:x
  int v_sampling;  // 2 for 4:2:0
  bool progressive;
  int restart_rows;  // restart markers every so many MCU rows; 0 for none
  bool optimize;     // Huffman tables made for the image
  int quality;
  bool flat = false;  // one colour: the fewest bytes a block, a bit or two
};

struct JumpError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};
void JumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<JumpError*>(info->err)->jump, 1); }

// A sample of `kind`: a gradient with a colour wash, made with libjpeg.
Bytes Encode(const Kind& kind) {
  jpeg_compress_struct info{};
  JumpError err{};
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JumpOut;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return {};
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(kind.width);
  info.image_height = JDIMENSION(kind.height);
  info.input_components = kind.components;
  info.in_color_space = kind.components == 1 ? JCS_GRAYSCALE : kind.components == 4 ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, kind.quality, TRUE);
  if (kind.components == 3) {
    info.comp_info[0].h_samp_factor = kind.h_sampling;
    info.comp_info[0].v_samp_factor = kind.v_sampling;
  }
  info.optimize_coding = kind.optimize ? TRUE : FALSE;
  info.restart_in_rows = kind.restart_rows;
  if (kind.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(std::size_t(kind.width) * std::size_t(kind.components));
  while (info.next_scanline < info.image_height) {
    const int r = int(info.next_scanline);
    for (int c = 0; c < kind.width; ++c)
      for (int k = 0; k < kind.components; ++k)
        row[std::size_t(c * kind.components + k)] =
            JSAMPLE(kind.flat ? 90 + k : (r * 5 + c * 3 + k * 60) & 0xFF);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

// libjpeg's own decoding of `bytes` as RGB, the reference the readers must match; empty when
// libjpeg fails or warns. `rowWarnings` gets the warnings given before the end of the file is read.
Bytes Reference(const Bytes& bytes, long* rowWarnings = nullptr) {
  jpeg_decompress_struct info{};
  JumpError err{};
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JumpOut;
  err.mgr.output_message = [](j_common_ptr) {};
  Bytes rgb;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return {};
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  rgb.resize(std::size_t(info.output_width) * info.output_height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {rgb.data() + std::size_t(info.output_scanline) * info.output_width * 3};
    jpeg_read_scanlines(&info, rows, 1);
  }
  if (rowWarnings) *rowWarnings = err.mgr.num_warnings;
  jpeg_finish_decompress(&info);
  const bool warned = err.mgr.num_warnings != 0;
  jpeg_destroy_decompress(&info);
  return warned ? Bytes() : rgb;
}

// Offset of the first marker `code` (0xFF code) after the signature, or npos.
std::size_t Marker(const Bytes& b, std::uint8_t code) {
  for (std::size_t i = 2; i + 1 < b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] == code) return i;
  return std::string::npos;
}

// `bytes` with the frame header (SOF0 or SOF2) claiming `width` × `height`.
Bytes Claiming(Bytes bytes, unsigned width, unsigned height) {
  std::size_t sof = Marker(bytes, 0xC0);
  if (sof == std::string::npos) sof = Marker(bytes, 0xC2);
  if (sof == std::string::npos) return {};
  bytes[sof + 5] = std::uint8_t(height >> 8);
  bytes[sof + 6] = std::uint8_t(height);
  bytes[sof + 7] = std::uint8_t(width >> 8);
  bytes[sof + 8] = std::uint8_t(width);
  return bytes;
}

const Kind kSound[] = {
    {"grey baseline", 40, 30, 1, 1, 1, false, 0, false, 90},
    {"colour 4:4:4", 40, 30, 3, 1, 1, false, 0, false, 100},
    {"colour 4:2:0", 41, 29, 3, 2, 2, false, 0, false, 85},
    {"colour 4:2:2", 33, 17, 3, 2, 1, false, 0, true, 75},
    {"progressive colour", 48, 40, 3, 2, 2, true, 0, false, 90},
    {"progressive grey", 25, 31, 1, 1, 1, true, 0, false, 90},
    {"restart markers", 64, 48, 3, 2, 2, false, 1, false, 90},
    {"optimised tables", 30, 30, 3, 1, 1, false, 0, true, 100},
    {"one pixel", 1, 1, 3, 1, 1, false, 0, false, 100},
    {"one row", 97, 1, 1, 1, 1, false, 0, false, 100},
    {"one column", 1, 50, 3, 2, 2, true, 0, false, 100},
    // Its coefficients take 500 times its 94 KB, and it is whole.
    {"a large flat progressive picture", 4000, 4000, 3, 2, 2, true, 0, true, 50, true},
};

constexpr std::size_t kLimit = std::size_t{4096} * 4096;
// Far below what the hostile files once took (a gigabyte and more), far above what a refusal needs.
constexpr std::int64_t kBoundedBytes = 64 << 20;

class JpegSuite : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (ScratchRoot() / "jpeg-suite-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Put(const Bytes& bytes) const {
    const std::string path = (dir_ / "sample.jpg").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return path;
  }
  // Both readers refuse the file, hand nothing back, and stay within kBoundedBytes.
  void ExpectRefused(const Bytes& bytes, std::size_t limit, const std::string& what) {
    const std::string path = Put(bytes);
    short rows = 9, columns = 9;
    char** values = reinterpret_cast<char**>(1);
    EXPECT_EQ(jDecompressByteMap(path, rows, columns, values, limit), kJpegFailed) << what;
    EXPECT_EQ(values, nullptr) << what;
    EXPECT_EQ(rows, 0) << what;
    uint32_t* pixels = reinterpret_cast<uint32_t*>(1);
    EXPECT_EQ(jDecompressPixMap(path, rows, columns, pixels, limit), kJpegFailed) << what;
    EXPECT_EQ(pixels, nullptr) << what;
    const std::int64_t peak = PeakMemoryOf([&] {
      short r = 0, c = 0;
      uint32_t* p = nullptr;
      jDecompressPixMap(path, r, c, p, limit);
      std::free(p);
    });
    EXPECT_GE(peak, 0) << what;
    EXPECT_LT(peak, kBoundedBytes) << what;
  }

  fs::path dir_;
};

TEST_F(JpegSuite, EverySoundKindReadsToWhatLibjpegDecodes) {
  for (const Kind& kind : kSound) {
    SCOPED_TRACE(kind.name);
    const Bytes bytes = Encode(kind);
    ASSERT_FALSE(bytes.empty());
    const Bytes rgb = Reference(bytes);
    ASSERT_EQ(rgb.size(), std::size_t(kind.width) * std::size_t(kind.height) * 3);
    const std::string path = Put(bytes);

    short rows = 0, columns = 0;
    uint32_t* pixels = nullptr;
    ASSERT_EQ(jDecompressPixMap(path, rows, columns, pixels, kLimit), kJpegOK);
    ASSERT_EQ(rows, kind.height);
    ASSERT_EQ(columns, kind.width);
    int wrong = 0;
    for (std::size_t i = 0; i < std::size_t(rows) * std::size_t(columns); ++i) {
      const uint32_t want = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
      wrong += (pixels[i] & 0xFFFFFF) != want;
    }
    EXPECT_EQ(wrong, 0);
    std::free(pixels);

    char** values = nullptr;
    ASSERT_EQ(jDecompressByteMap(path, rows, columns, values, kLimit), kJpegOK);
    wrong = 0;
    for (std::size_t i = 0; i < std::size_t(rows) * std::size_t(columns); ++i) {
      const int want = (30 * rgb[3 * i] + 59 * rgb[3 * i + 1] + 11 * rgb[3 * i + 2] + 50) / 100;
      wrong += std::uint8_t((*values)[i]) != want;
    }
    EXPECT_EQ(wrong, 0);
    FullDisposeHandle(values);
  }
}

// The caller's limit is checked against the header: right at it a sound file reads, one pixel
// past it is refused unread.
TEST_F(JpegSuite, ThePixelLimitIsTheCallers) {
  const Bytes bytes = Encode({"", 20, 10, 3, 1, 1, false, 0, false, 90});
  const std::string path = Put(bytes);
  short rows = 0, columns = 0;
  uint32_t* pixels = nullptr;
  EXPECT_EQ(jDecompressPixMap(path, rows, columns, pixels, 200), kJpegOK);
  std::free(pixels);
  EXPECT_EQ(jDecompressPixMap(path, rows, columns, pixels, 199), kJpegFailed);
  EXPECT_EQ(pixels, nullptr);
}

TEST_F(JpegSuite, DamagedAndHostileFilesAreRefusedInBoundedMemory) {
  const Bytes baseline = Encode({"", 64, 48, 3, 2, 2, false, 0, false, 90});
  const Bytes progressive = Encode({"", 64, 48, 3, 2, 2, true, 0, false, 90});
  const Bytes grey = Encode({"", 64, 48, 1, 1, 1, false, 0, false, 90});
  ASSERT_FALSE(baseline.empty() || progressive.empty() || grey.empty());
  const std::size_t sos = Marker(baseline, 0xDA);
  ASSERT_NE(sos, std::string::npos);

  // Stray bytes that libjpeg meets only while it reads the end of the file, after every row.
  Bytes beforeEnd = baseline;
  beforeEnd.insert(beforeEnd.end() - 2, {0xFF, 0xD0, 0x12, 0x34, 0x56});
  long rowWarnings = -1;
  ASSERT_TRUE(Reference(beforeEnd, &rowWarnings).empty()) << "libjpeg warns about the stray bytes";
  ASSERT_EQ(rowWarnings, 0) << "but only once the rows are read";
  Bytes flipped = baseline;
  for (std::size_t i = sos + 20; i < flipped.size() - 2; i += 37) flipped[i] ^= 0xA5;
  const Bytes cmyk = Encode({"", 16, 16, 4, 1, 1, false, 0, false, 90});  // refused, not guessed at
  ASSERT_FALSE(cmyk.empty());
  ASSERT_TRUE(Reference(flipped).empty()) << "the damage must be one libjpeg sees";

  struct Case {
    const char* what;
    Bytes bytes;
  } const cases[] = {
      {"cut in the header", Bytes(baseline.begin(), baseline.begin() + long(sos))},
      {"cut at the start of the image data", Bytes(baseline.begin(), baseline.begin() + long(sos) + 30)},
      {"cut halfway", Bytes(baseline.begin(), baseline.begin() + long(baseline.size() / 2))},
      {"cut before its end marker", Bytes(baseline.begin(), baseline.end() - 2)},
      {"progressive cut halfway",
       Bytes(progressive.begin(), progressive.begin() + long(progressive.size() / 2))},
      {"grey cut halfway", Bytes(grey.begin(), grey.begin() + long(grey.size() / 2))},
      {"stray bytes before its end", beforeEnd},
      {"damaged image data", flipped},
      {"four components", cmyk},
      {"a header claiming 32767 x 32767",
       Claiming(Bytes(baseline.begin(), baseline.begin() + 700), 32767, 32767)},
      {"a progressive header claiming 32767 x 32767",
       Claiming(Bytes(progressive.begin(), progressive.begin() + 700), 32767, 32767)},
      {"a header claiming the limit", Claiming(Bytes(baseline.begin(), baseline.begin() + 700), 4096, 4096)},
      {"a progressive header claiming the limit",
       Claiming(Bytes(progressive.begin(), progressive.begin() + 700), 4096, 4096)},
  };
  for (const Case& c : cases) ExpectRefused(c.bytes, kLimit, c.what);
}

}  // namespace
