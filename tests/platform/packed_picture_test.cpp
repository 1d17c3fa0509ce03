// The packed copy of a picture: it gives back the pixels it was packed from, refuses damaged data
// with a clear error, and is used in place of its PNG only when it was made from that very file.
#include "platform/surfaces/PackedPicture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScratchRoot.h"
#include "TestPaths.h"
#include "platform/surfaces/Pixel.h"
#include "platform/surfaces/Png.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& p, const Bytes& bytes) {
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool samePixels(const Surface& a, const Surface& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.row(y), b.row(y), std::size_t(a.width()) * 4) != 0) return false;
  return true;
}

// An image the caller owns against a surface; the image is released.
bool takenSameAs(cairo_surface_t* image, const Surface& expected) {
  if (!image) return false;
  cairo_surface_flush(image);
  bool same = cairo_image_surface_get_width(image) == expected.width() &&
              cairo_image_surface_get_height(image) == expected.height();
  for (int y = 0; same && y < expected.height(); ++y)
    same = std::memcmp(cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image),
                       expected.row(y), std::size_t(expected.width()) * 4) == 0;
  cairo_surface_destroy(image);
  return same;
}

// Runs of every kind: single pixels, pairs, runs across row ends, runs and literals longer than
// one token holds, clear and half-transparent pixels.
Surface mixedPixels(int width, int height) {
  Surface s(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int i = y * width + x;
      std::uint32_t p = 0;
      if (i < 40000) p = 0xFF2030A0u;                                                          // one long run
      else if (i < 80000) p = premultiply(0x80000000u | std::uint32_t(i * 2654435761u) >> 8);  // all differ
      else if (i % 7 < 2) p = 0;  // pairs of clear
      else p = premultiply(std::uint32_t(i % 256) << 24 | 0x00FF8040u);
      s.row(y)[x] = p;
    }
  s.markDirty();
  return s;
}

TEST(PackedPicture, GivesBackThePixelsItWasPackedFrom) {
  std::string error;
  const Surface shipped =
      readPng(SourceDir() + "/resources/locale/en/Splash Screen/Default/splash.png", error);
  ASSERT_FALSE(shipped.empty()) << error;
  Surface single(1, 1);
  single.setPixel(0, 0, premultiply(0x40FFFFFFu));
  const Surface mixed = mixedPixels(401, 300);
  const struct {
    const char* what;
    const Surface* picture;
  } cases[] = {{"the shipped splash", &shipped}, {"one pixel", &single}, {"runs of every kind", &mixed}};
  for (const auto& c : cases)
    for (const PackedLayout layout : {PackedLayout::Runs, PackedLayout::Raw}) {
      const PackedSource source{1234, 0xFEEDFACEull};
      const Bytes packed = packPicture(*c.picture, source, layout);
      const Surface back = unpackPicture(packed.data(), packed.size(), source, "packed", error);
      ASSERT_FALSE(back.empty()) << c.what << ": " << error;
      EXPECT_TRUE(samePixels(back, *c.picture)) << c.what << (layout == PackedLayout::Raw ? " (raw)" : "");
    }
  // Flat areas pack small: the splash in an eighth of its pixels' bytes.
  EXPECT_LT(packPicture(shipped, {}).size(), std::size_t(shipped.width()) * shipped.height() * 4 / 8);
}

TEST(PackedPicture, TheSourceChangesWithAnyByte) {
  Bytes bytes(1000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 7);
  const PackedSource whole = packedSourceOf(bytes.data(), bytes.size());
  EXPECT_EQ(whole, packedSourceOf(bytes.data(), bytes.size()));
  for (std::size_t at : {std::size_t(0), std::size_t(500), std::size_t(999)}) {
    Bytes changed = bytes;
    changed[at] ^= 1;
    EXPECT_NE(whole, packedSourceOf(changed.data(), changed.size())) << "byte " << at;
  }
  EXPECT_NE(whole, packedSourceOf(bytes.data(), bytes.size() - 1));
}

TEST(PackedPicture, DamagedDataIsRefusedWithAClearError) {
  Surface picture(3, 2);
  picture.fill(0xFF102030u);
  picture.setPixel(1, 1, 0x80402010u);
  const PackedSource source{28, 99};
  const Bytes good = packPicture(picture, source);
  // Header: magic 8, source 16, width and height 8; then a repeat of 4 pixels (2 + 4 bytes), a
  // literal of one (2 + 4), a repeat of one... as the packer wrote them.
  const auto with = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
    Bytes b = good;
    for (std::size_t i = 0; i < bytes.size(); ++i) b[at + i] = bytes[i];
    return b;
  };
  const auto cut = [&](std::size_t size) { return Bytes(good.begin(), good.begin() + std::ptrdiff_t(size)); };
  Bytes longer = good;
  longer.push_back(0);
  // Raw: the header, zeros up to 64, then the six pixels as they are.
  const Bytes raw = packPicture(picture, source, PackedLayout::Raw);
  Bytes rawShort(raw.begin(), raw.end() - 1), rawLonger = raw, rawAbove = raw;
  rawLonger.push_back(0);
  rawAbove[64 + 4 * 4 + 2] = 0xFF;  // red of the half-clear pixel, above its alpha
  const struct {
    const char* what;
    Bytes data;
    PackedSource expected;
    const char* says;
  } cases[] = {
      {"nothing", {}, source, "not a packed picture"},
      {"half a header", cut(20), source, "not a packed picture"},
      {"another magic", with(0, {'P'}), source, "not a packed picture"},
      {"another source", good, {28, 98}, "packed from another picture"},
      {"no width", with(24, {0, 0, 0, 0}), source, "a picture of 0x2 pixels"},
      {"too wide", with(24, {0, 0x80, 0, 0}), source, "a picture of 32768x2 pixels"},
      {"header only", cut(32), source, "ends before its last pixel"},
      {"cut in a run", cut(good.size() - 2), source, "ends before its last pixel"},
      {"a run too long", with(32, {9, 0x80}), source, "a run goes past its last pixel"},
      {"colour above alpha", with(34, {0x40, 0x40, 0xFF, 0x10}), source,
       "a pixel's colour is above its alpha"},
      {"a byte too many", longer, source, "bytes after its last pixel"},
      {"raw, a byte short", rawShort, source, "ends before its last pixel"},
      {"raw, a byte too many", rawLonger, source, "bytes after its last pixel"},
      {"raw, colour above alpha", rawAbove, source, "a pixel's colour is above its alpha"},
      {"raw, another source", raw, {27, 99}, "packed from another picture"},
  };
  for (const auto& c : cases) {
    std::string error;
    const Surface back = unpackPicture(c.data.data(), c.data.size(), c.expected, "splash.png.pixels", error);
    EXPECT_TRUE(back.empty()) << c.what;
    EXPECT_EQ(error, std::string("splash.png.pixels: ") + c.says) << c.what;
  }
  std::string error;
  EXPECT_FALSE(unpackPicture(good.data(), good.size(), source, "ok", error).empty()) << error;
  EXPECT_FALSE(unpackPicture(raw.data(), raw.size(), source, "ok", error).empty()) << error;
}

// The build packs the shipped splash beside the copy of its PNG that the program reads.
TEST(PackedPicture, TheShippedSplashIsPackedFromItsPng) {
  const std::string png = BinaryDir() + "/resources/locale/en/Splash Screen/Default/splash.png";
  const Bytes bytes = readBytes(png), packed = readBytes(packedPicturePath(png));
  ASSERT_FALSE(packed.empty()) << "no packed copy beside " << png;
  std::string error;
  const Surface back =
      unpackPicture(packed.data(), packed.size(), packedSourceOf(bytes.data(), bytes.size()), png, error);
  ASSERT_FALSE(back.empty()) << error;
  EXPECT_TRUE(samePixels(back, readPng(png, error)));
  EXPECT_TRUE(takenSameAs(readPicture(png, error), back)) << "as start-up reads it";
}

class PackedBesideThePng : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ScratchRoot() / ("packed-picture-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    Surface picture(4, 3);
    picture.fill(premultiply(0xC0336699u));
    std::string error;
    ASSERT_TRUE(writePng(picture, png(), error)) << error;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string png() const { return (dir_ / "splash.png").string(); }
  // A packed copy holding `pixels`, made from the PNG's bytes as they are now.
  void packBeside(const Surface& pixels, PackedLayout layout = PackedLayout::Runs) const {
    const Bytes bytes = readBytes(png());
    writeBytes(packedPicturePath(png()),
               packPicture(pixels, packedSourceOf(bytes.data(), bytes.size()), layout));
  }
  fs::path dir_;
};

TEST_F(PackedBesideThePng, IsUsedOnlyWhenMadeFromThatVeryFile) {
  std::string error;
  const Surface decoded = readPng(png(), error);
  ASSERT_FALSE(decoded.empty()) << error;
  EXPECT_TRUE(takenSameAs(readPicture(png(), error), decoded)) << "no packed copy: the PNG";

  // A copy with other pixels shows that the copy, not the PNG, is read, in runs or mapped raw;
  // a mapped picture keeps its pixels while it lives, also once the copy is gone.
  Surface marked(4, 3);
  marked.fill(0xFF00FF00u);
  packBeside(marked);
  EXPECT_TRUE(takenSameAs(readPicture(png(), error), marked)) << "the packed copy of this PNG";
  packBeside(marked, PackedLayout::Raw);
  cairo_surface_t* mapped = readPicture(png(), error);
  fs::remove(packedPicturePath(png()));
  EXPECT_TRUE(takenSameAs(mapped, marked)) << "the raw copy of this PNG";

  // The PNG changed after it was packed: the copy is stale.
  Surface other(4, 3);
  other.fill(0xFF800000u);
  ASSERT_TRUE(writePng(other, png(), error)) << error;
  packBeside(marked, PackedLayout::Raw);
  ASSERT_TRUE(writePng(other, png() + ".new", error)) << error;
  fs::rename(png() + ".new", png());
  Bytes changed = readBytes(png());
  changed.push_back(0);  // one more byte than the copy was made from
  writeBytes(png(), changed);
  EXPECT_TRUE(takenSameAs(readPicture(png(), error), readPng(png(), error))) << "a stale copy";

  // A damaged copy of this very PNG, in either layout.
  for (const PackedLayout layout : {PackedLayout::Runs, PackedLayout::Raw}) {
    packBeside(marked, layout);
    Bytes damaged = readBytes(packedPicturePath(png()));
    damaged.resize(damaged.size() - 3);
    writeBytes(packedPicturePath(png()), damaged);
    EXPECT_TRUE(takenSameAs(readPicture(png(), error), readPng(png(), error))) << "a damaged copy";
  }

  // No PNG: readPng's error, whatever copy lies beside it.
  fs::remove(png());
  std::string expected, got;
  EXPECT_TRUE(readPng(png(), expected).empty());
  EXPECT_EQ(readPicture(png(), got), nullptr);
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace platform
