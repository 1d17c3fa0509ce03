/*
 * Checks writePng, readPng and readPngData against each other and against PNG bytes taken apart or
 * put together by hand. Surfaces hold premultiplied pixels while the file holds straight colour,
 * so a round trip alone would not show a file with the wrong colours; one test therefore inflates
 * the pixel data itself. Damaged and oversized inputs are built with appendChunk, which gives them
 * valid checksums, so that they fail for the reason under test. Failures are expected as an empty
 * Surface, or false from writePng, with the cause in the error string. Files go to a folder made
 * anew for each fixture test.
 */
#include "platform/surfaces/Pixel.h"
#include "platform/surfaces/Png.h"

#include "ScratchRoot.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

class PngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ScratchRoot() / ("png-test-" + std::to_string(::getpid()) + "-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }

  // Gives an empty vector when the file can't be opened, with no error of its own.
  static std::vector<char> readBytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the test reads it back.
  static void writeBytes(const std::string& p, const std::vector<char>& bytes) {
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path dir_;
};

// Premultiplied pixels of every kind: opaque, clear, faint, half, and colour at low alpha.
Surface samplePixels() {
  const std::uint32_t straight[] = {0xFF102030, 0x00000000, 0x01FF8040, 0x80FF0000, 0x80123456,
                                    0xFEFFFFFF, 0x10FFFFFF, 0xC0000000, 0x7F00FF00, 0xFF000000};
  Surface s(5, 4);
  // Runs on across the rows: the 20 pixels take the ten colours twice over.
  int i = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) s.setPixel(x, y, premultiply(straight[i++ % std::size(straight)]));
  return s;
}

// Compares with the premultiplied original, not with the straight colours it came from:
// premultiplying at low alpha already rounds colour away, and the file can't bring that back.
TEST_F(PngTest, RoundTripKeepsEveryPixelIncludingAlpha) {
  const Surface original = samplePixels();
  std::string error;
  ASSERT_TRUE(writePng(original, path("round.png"), error)) << error;
  const Surface back = readPng(path("round.png"), error);
  ASSERT_FALSE(back.empty()) << error;
  ASSERT_EQ(back.width(), 5);
  ASSERT_EQ(back.height(), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(back.pixel(x, y), original.pixel(x, y)) << std::hex << "at " << x << "," << y;
}

TEST_F(PngTest, FileHoldsStraightColour) {
  // Another program reading the file must see unpremultiplied colour.
  Surface s(1, 1);
  s.setPixel(0, 0, premultiply(0x80FF0000));
  std::string error;
  ASSERT_TRUE(writePng(s, path("red.png"), error)) << error;
  const std::vector<char> bytes = readBytes(path("red.png"));
  // Inflate the one IDAT chunk, which starts right after the 8-byte signature and 25-byte IHDR chunk.
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  // The chunk starts at 8 + 25 = 33 with its length, four bytes with the highest first. The type
  // follows at 37 and the data at 41.
  const std::size_t len = (std::size_t(b[33]) << 24) | (b[34] << 16) | (b[35] << 8) | b[36];
  ASSERT_EQ(std::string(bytes.data() + 37, 4), "IDAT");
  // One row of one pixel: a filter byte, then red, green, blue and alpha. raw[0] is not checked,
  // because with no pixel to the left or above, every PNG filter leaves the four values as they
  // are.
  unsigned char raw[5] = {};
  uLongf rawLen = sizeof raw;
  ASSERT_EQ(uncompress(raw, &rawLen, b + 41, len), Z_OK);
  EXPECT_EQ(rawLen, 5u);
  EXPECT_EQ(raw[1], 0xFF);
  EXPECT_EQ(raw[2], 0x00);
  EXPECT_EQ(raw[3], 0x00);
  EXPECT_EQ(raw[4], 0x80);
}

// Appends one PNG chunk: length, type, data, checksum. The length counts the data alone, but the
// checksum covers type and data, which is why the two are joined first. The type must have at
// least four characters.
void appendChunk(std::vector<char>& out, const char* type, const std::vector<unsigned char>& data) {
  auto be32 = [&](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
  };
  be32(static_cast<std::uint32_t>(data.size()));
  std::vector<unsigned char> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  be32(static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

TEST_F(PngTest, DamagedFilesGiveAClearErrorAndNoImage) {
  Surface good(40, 30);
  good.fill(0xFF336699);
  std::string error;
  ASSERT_TRUE(writePng(good, path("good.png"), error)) << error;
  const std::vector<char> bytes = readBytes(path("good.png"));

  std::vector<char> badCrc = bytes;
  // 8 bytes of signature, 4 of length, 4 of type and 13 of header data put the checksum at bytes
  // 29 to 32. XOR with a nonzero value is sure to change the byte.
  badCrc[29] ^= 0x55;  // inside the IHDR checksum

  std::vector<char> huge(bytes.begin(), bytes.begin() + 8);  // a header promising 100000 x 100000 pixels
  // 0, 1, 0x86, 0xA0 is 0x000186A0 = 100000, given once for the width and once for the height. The
  // 8 and 6 ask for 8-bit RGBA.
  appendChunk(huge, "IHDR", {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 6, 0, 0, 0});
  appendChunk(huge, "IEND", {});

  // For cut-in-pixels.png, the 30 bytes dropped are the 12 of the closing IEND chunk and 18 before
  // it, so the cut reaches into the pixel chunk.
  struct Case {
    const char* name;
    std::vector<char> bytes;
    const char* expect;  // in the error message
  } cases[] = {
      {"empty.png", {}, "not a PNG"},
      {"text.png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}, "not a PNG"},
      {"signature-only.png", std::vector<char>(bytes.begin(), bytes.begin() + 8), "damaged PNG"},
      {"cut-in-header.png", std::vector<char>(bytes.begin(), bytes.begin() + 20), "damaged PNG"},
      {"cut-in-pixels.png", std::vector<char>(bytes.begin(), bytes.end() - 30), "damaged PNG"},
      {"bad-crc.png", badCrc, "damaged PNG"},
      {"huge.png", huge, "damaged PNG"},
  };
  for (const Case& c : cases) {
    writeBytes(path(c.name), c.bytes);
    // Without this, the message of the case before could satisfy the checks below.
    error.clear();
    const Surface s = readPng(path(c.name), error);
    EXPECT_TRUE(s.empty()) << c.name;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.name), std::string::npos) << "the message names the file: " << error;

    // The same bytes held in memory (a resource) fail the same way.
    error.clear();
    // For empty.png the size is 0 and the pointer may be null; this too must end in an error.
    const Surface m =
        readPngData(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), c.name, error);
    EXPECT_TRUE(m.empty()) << c.name << " in memory";
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.name << " in memory: " << error;
    EXPECT_NE(error.find(c.name), std::string::npos) << "the message names the data: " << error;
  }
}

// A header with the given size and a single, almost empty IDAT: what a small
// hostile file looks like (61 bytes that once cost 4 GiB).
std::vector<char> promisingHeader(std::uint32_t width, std::uint32_t height) {
  std::vector<char> png = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  auto be = [](std::uint32_t v) {
    return std::vector<unsigned char>{static_cast<unsigned char>(v >> 24),
                                      static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
                                      static_cast<unsigned char>(v)};
  };
  std::vector<unsigned char> ihdr = be(width);
  const std::vector<unsigned char> h = be(height);
  ihdr.insert(ihdr.end(), h.begin(), h.end());
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  appendChunk(png, "IHDR", ihdr);
  appendChunk(png, "IDAT", {0x78, 0x9C, 0x03, 0x00});  // a zlib stream cut short
  appendChunk(png, "IEND", {});
  return png;
}

// The pixel limit is checked against the header, before any pixel memory: a
// picture over it is refused by name, one within it fails only on its data.
TEST_F(PngTest, PixelLimitRefusesLargeHeadersBeforeReadingPixels) {
  // The word "allowed" marks a refusal by the limit, "damaged PNG" a header that passed it. The
  // limit itself still passes: 5 x 4 = 20 pixels are refused at 19 but not at 20. The shared
  // constant must admit 4096 x 4096 and refuse one column more.
  struct Case {
    std::uint32_t width, height;
    std::size_t limit;
    const char* expect;
  } cases[] = {
      {32767, 32767, kResourceImageMaxPixels, "allowed"},
      {4097, 4096, kResourceImageMaxPixels, "allowed"},
      {4096, 4096, kResourceImageMaxPixels, "damaged PNG"},
      {5, 4, 19, "allowed"},
      {5, 4, 20, "damaged PNG"},
      // An importer's own larger limit: the short data is found without taking 4 GiB.
      {32767, 32767, std::size_t{32767} * 32767, "damaged PNG"},
  };
  for (const Case& c : cases) {
    const std::vector<char> bytes = promisingHeader(c.width, c.height);
    std::string error;
    const Surface s = readPngData(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                  "big.png", error, c.limit);
    EXPECT_TRUE(s.empty());
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.width << "x" << c.height << ": " << error;
  }
  // Right at the limit a sound image reads.
  Surface exact(5, 4);
  exact.fill(0xFF000000);
  std::string error;
  ASSERT_TRUE(writePng(exact, path("exact.png"), error)) << error;
  EXPECT_FALSE(readPng(path("exact.png"), error, 20).empty()) << error;
  EXPECT_TRUE(readPng(path("exact.png"), error, 19).empty());
}

TEST_F(PngTest, BytesInMemoryReadLikeTheFile) {
  const Surface original = samplePixels();
  std::string error;
  ASSERT_TRUE(writePng(original, path("memory.png"), error)) << error;
  const std::vector<char> bytes = readBytes(path("memory.png"));
  const Surface back =
      readPngData(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), "memory.png", error);
  ASSERT_FALSE(back.empty()) << error;
  // Sizes are asserted before the loop, so that it never reads a pixel outside the original.
  ASSERT_EQ(back.width(), original.width());
  ASSERT_EQ(back.height(), original.height());
  for (int y = 0; y < back.height(); ++y)
    for (int x = 0; x < back.width(); ++x) EXPECT_EQ(back.pixel(x, y), original.pixel(x, y)) << x << "," << y;
}

TEST_F(PngTest, MissingFileAndUnwritablePathAreReported) {
  std::string error;
  EXPECT_TRUE(readPng(path("no-such.png"), error).empty());
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

  error.clear();
  Surface s(2, 2);
  // writePng is expected to fail here, not to make the folder that is absent.
  EXPECT_FALSE(writePng(s, path("no-such-dir/x.png"), error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  // A Surface without pixels can't be written either. Only the result is checked, as the error
  // string still holds the message from the call before.
  EXPECT_FALSE(writePng(Surface(), path("empty.png"), error));
}

}  // namespace
}  // namespace platform
