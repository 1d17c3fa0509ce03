// Pen pictures and category icons as files: from memory and from old libraries' resources, back
// into memory, and resources that do not hold what their header says refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ScratchRoot.h"
#include "brushlibrary/variants/PenPictures.h"
#include "documents/jpeg/JpegFiles.h"
#include "raster/MemoryHelpers.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Writes pen pictures and category icons as JPEG files and reads them back, comparing sizes
// exactly and pixel values within a tolerance, because JPEG does not keep them exactly. Old
// resources are imitated by byte blocks, a header followed by a body, while a picture in memory
// travels in a handle. Each test works in a temporary folder of its own, removed at its end. What
// a reader returns belongs to the test: icon pixels go to free, pictures to FullDisposeHandle.
class PenPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (ScratchRoot() / "penpicXXXXXX").string();
    // mkdtemp writes the final name into the string itself, so pattern is the folder's path only
    // after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string at(char const* name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// A resource: 16-bit host-order header values, then the body bytes.
Bytes resource(std::vector<int16_t> const& header, size_t body_bytes, uint8_t fill = 0x80) {
  // The whole block gets the fill value first and the header is then copied over its front: four
  // header values take 8 bytes, ten take 20.
  Bytes b(header.size() * 2 + body_bytes, fill);
  std::memcpy(b.data(), header.data(), header.size() * 2);
  return b;
}

TEST_F(PenPictures, PenPictureResourceGivesAJpegOfItsColumnsByRows) {
  std::vector<int16_t> header(10, 0);
  header[0] = 40;  // rows
  header[1] = 60;  // columns
  header[2] = 7;   // the other eight are not read
  // A pen picture holds one byte for each pixel, here 40 * 60 = 2400 after the header.
  ASSERT_EQ(save_JPEG_pen_picture_from_resource(resource(header, 40 * 60), at("p.jpg")), kJpegOK);
  short rows = 0, columns = 0;
  uint32_t* pixels = nullptr;
  ASSERT_EQ(open_JPEG_icon_to_memory(rows, columns, pixels, at("p.jpg"), false), kJpegOK);
  EXPECT_EQ(rows, 40);
  EXPECT_EQ(columns, 60);
  std::free(pixels);
}

TEST_F(PenPictures, IconResourceGivesAJpegOfItsRectangle) {
  // The header is a rectangle as top, left, bottom, right, and an icon pixel takes four bytes: 30
  // * 30 * 4 = 3600.
  Bytes const res = resource({0, 0, 30, 30}, 30 * 30 * 4, 0x40);
  ASSERT_EQ(save_JPEG_icon_from_resource(res, at("i.jpg")), kJpegOK);
  short rows = 0, columns = 0;
  uint32_t* pixels = nullptr;
  ASSERT_EQ(open_JPEG_icon_to_memory(rows, columns, pixels, at("i.jpg"), true), kJpegOK);
  EXPECT_EQ(rows, 30);
  EXPECT_EQ(columns, 30);
  // All body bytes are equal, so the check does not depend on the order of the colour channels.
  EXPECT_NEAR(int(pixels[0] & 0xFF), 0x40, 2);
  std::free(pixels);

  // An offset rectangle counts its own height and width.
  ASSERT_EQ(save_JPEG_icon_from_resource(resource({5, 10, 9, 13}, 4 * 3 * 4), at("o.jpg")), kJpegOK);
  ASSERT_EQ(open_JPEG_icon_to_memory(rows, columns, pixels, at("o.jpg"), false), kJpegOK);
  // The rectangle runs from 5 to 9 and from 10 to 13, which gives 4 rows and 3 columns, or 48
  // bytes.
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(columns, 3);
  std::free(pixels);
}

TEST_F(PenPictures, ResourcesShorterThanTheirHeaderSaysAreRefused) {
  // The cases sit right at the limits: 19 of 20 header bytes, 7 of 8, and bodies one byte short.
  std::vector<int16_t> pen(10, 0);
  pen[0] = 40;
  pen[1] = 60;
  std::vector<int16_t> no_rows(10, 0);
  no_rows[1] = 5;
  struct Case {
    char const* name;
    bool icon;
    Bytes bytes;
  } const cases[] = {
      {"pen header cut", false, Bytes(19, 0)},
      {"pen body short by one", false, resource(pen, 40 * 60 - 1)},
      {"pen without rows", false, resource(no_rows, 10)},
      {"icon header cut", true, Bytes(7, 0)},
      {"icon body short", true, resource({0, 0, 30, 30}, 30 * 30 * 4 - 1)},
      {"icon rectangle upside down", true, resource({30, 0, 0, 30}, 3600)},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    short const result = c.icon ? save_JPEG_icon_from_resource(c.bytes, at("x.jpg"))
                                : save_JPEG_pen_picture_from_resource(c.bytes, at("x.jpg"));
    EXPECT_EQ(result, kJpegFailed);
    // The cases share one file name, so a refused resource must not leave even an empty file
    // behind.
    EXPECT_FALSE(fs::exists(at("x.jpg")));
  }
}

TEST_F(PenPictures, PenPictureInMemoryRoundTrips) {
  char** values = FullNewHandle(3 * 2);
  // The length is given because the data starts with a zero byte, which would end it as a string.
  std::memcpy(*values, "\x00\x40\x80\xC0\xFF\x20", 6);
  ASSERT_EQ(save_JPEG_pen_picture_from_memory(3, 2, values, at("p.jpg")), kJpegOK);
  short rows = 0, columns = 0;
  char** back = nullptr;
  ASSERT_EQ(open_JPEG_pen_picture_to_memory(rows, columns, back, at("p.jpg")), kJpegOK);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(columns, 2);
  // The bytes are made unsigned first: where char is signed, 0xFF would otherwise compare as -1.
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(int(uint8_t((*back)[i])), int(uint8_t((*values)[i])), 4);
  FullDisposeHandle(back);
  FullDisposeHandle(values);

  // No picture: nothing written; an unreadable file: no handle.
  EXPECT_EQ(save_JPEG_pen_picture_from_memory(3, 2, nullptr, at("q.jpg")), kJpegFailed);
  EXPECT_FALSE(fs::exists(at("q.jpg")));
  // A pointer that is not null shows that the failed call itself sets it to null; rows still held
  // 3 and must become 0.
  back = reinterpret_cast<char**>(1);
  EXPECT_EQ(open_JPEG_pen_picture_to_memory(rows, columns, back, at("q.jpg")), kJpegFailed);
  EXPECT_EQ(back, nullptr);
  EXPECT_EQ(rows, 0);
}

}  // namespace
