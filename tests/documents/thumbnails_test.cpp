// Thumbnails and previews: the sizes and steps of the thumbnail table, point sampling, the
// checkerboard under a hidden canvas, the thumbnail and size read back from a written stream, the
// JPEG preview as djpeg decodes it, and the freedesktop thumbnail of a saved file.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "ScratchRoot.h"
#include "document_test_support.h"
#include "documents/thumbnails/FreedesktopThumbnail.h"
#include "documents/riff/RiffWrite.h"
#include "documents/thumbnails/DocumentPreviews.h"
#include "documents/thumbnails/Thumbnail.h"
#include "kvcore/files/KVByteStreams.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"

namespace fs = std::filesystem;

namespace {

using namespace doctest;

// Documents are built from small functions of row and column, so each expected thumbnail pixel can
// be computed from its position. The tests go from the scale arithmetic, through blocks made in
// memory, to previews embedded in a written stream and PNG files in the thumbnail cache. Blocks
// come back as handles that begin with an 8-byte rectangle followed by 4-byte pixels, and the test
// that receives one disposes of it. Tests that depend on the cache folder redirect XDG_CACHE_HOME
// and put it back afterwards.
int32_t ScaleFor(int longest) { return int32_t(int64_t(120) * 65536 / longest); }

TEST(ThumbnailSize, StepAndSizeByTheLongerSide) {
  struct Case {
    short height, width;
    short f, thumbHeight, thumbWidth;
  };
  // The steps expected here all divide the 240-pixel tile. 1000 / 120 is 8.33, and since 9 does
  // not divide 240 the step is 10. Sizes round up: 1300 / 12 gives 109 and 100 / 12 gives 9.
  for (Case c : {Case{1000, 800, 10, 100, 80}, Case{1300, 100, 12, 109, 9}, Case{241, 10, 3, 81, 4},
                 Case{120, 120, 1, 120, 120}, Case{50, 30, 1, 50, 30}, Case{800, 1000, 10, 80, 100}}) {
    int32_t scale = ScaleFor(std::max(c.height, c.width));
    EXPECT_EQ(getTileFactor(scale), c.f) << c.height << " x " << c.width;
    short h = c.height, w = c.width, th = 0, tw = 0;
    // All four sizes are passed by reference, and the first two are changed as well, to multiples
    // of the step. That is why the loop works on copies and the messages print the values from the
    // case.
    adjustBoundsByScale(h, w, th, tw, scale);
    EXPECT_EQ(th, c.thumbHeight) << c.height << " x " << c.width;
    EXPECT_EQ(tw, c.thumbWidth) << c.height << " x " << c.width;
  }
  // 241 x 10 is rounded to 243 x 12 on the way.
  int32_t scale = ScaleFor(241);
  short h = 241, w = 10, th, tw;
  adjustBoundsByScale(h, w, th, tw, scale);
  EXPECT_EQ(h, 243);
  EXPECT_EQ(w, 12);
  EXPECT_EQ(getTileFactor(1), 240) << "the smallest scales take the whole tile";
}

TEST(ThumbnailSize, TheMadeBlockHasTheThumbnailsRectangle) {
  for (auto [height, width, th, tw] :
       {std::array<short, 4>{241, 10, 81, 4}, std::array<short, 4>{50, 30, 50, 30}}) {
    // Neither 241 nor 10 is a multiple of the step 3, so this document shows whether the block's
    // rectangle holds the rounded-up size.
    canvas* doc = MakeDocument(height, width, [](short, short) { return 0x00808080u; });
    char** block = createThumbnail(doc);
    ASSERT_TRUE(block);
    Rect r;
    std::memcpy(&r, *block, 8);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, th);
    EXPECT_EQ(r.right, tw);
    // The rectangle takes 8 bytes and each pixel 4, with no padding between rows: 81 x 4 pixels
    // make 8 + 1296 = 1304 bytes.
    EXPECT_EQ(GetHandleSize(block), 8 + long(th) * tw * 4);
    FullDisposeHandle(block);
    doc->Dispose();
  }
}

TEST(Thumbnail, SamplesEveryFthPixelOfEveryFthRow) {
  std::vector<uint32_t> tile(240 * 240);
  // Every tile pixel holds its own index, so an output value tells which source pixel was taken.
  // Output 25 is row 1, column 1 and must be 10 * 240 + 10 = 2410.
  for (int i = 0; i < 240 * 240; ++i) tile[std::size_t(i)] = uint32_t(i);
  // The fill value is far above the largest index, 57599, so an output pixel that was never
  // written fails the comparison.
  std::vector<uint32_t> out(24 * 24, 0xDEADBEEF);
  sample_tile(tile.data(), out.data(), 10);
  for (int k = 0; k < 24 * 24; ++k)
    EXPECT_EQ(out[std::size_t(k)], uint32_t((k / 24) * 10 * 240 + (k % 24) * 10));

  // 480 x 480 has the scale 1/4 exactly; 1000 x 800 and 3000 x 4000 have 100/1000 and 100/4000
  // cut to 16.16, a fraction below 1/10 and 1/40: they are sampled at those steps all the same.
  struct Case {
    short height, width, f;
  };
  // The document's pixels carry the row above bit 12 and the column below it. Rows up to 2999 and
  // columns up to 3999 stay under 4096, so the two never overlap and a wrong sample names its own
  // position.
  for (Case c : {Case{480, 480, 4}, Case{1000, 800, 10}, Case{3000, 4000, 40}}) {
    canvas* doc =
        MakeDocument(c.height, c.width, [](short v, short h) { return uint32_t(v) << 12 | uint32_t(h); });
    char** block = createThumbnail(doc);
    ASSERT_TRUE(block);
    Rect r;
    std::memcpy(&r, *block, 8);
    auto const* px = reinterpret_cast<uint32_t const*>(*block + 8);
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x)
        ASSERT_EQ(px[y * r.right + x], uint32_t(c.f * y) << 12 | uint32_t(c.f * x))
            << c.height << " x " << c.width << " at " << y << "," << x;
    FullDisposeHandle(block);
    doc->Dispose();
  }
}

TEST(Thumbnail, AHiddenCanvasShowsACheckerboardUnderItsLayers) {
  for (bool hidden : {false, true}) {
    // 48 is below 120, so the step is 1 and the block keeps the document's size. That is what
    // allows the plain index y * 48 + x further down.
    canvas* doc = MakeDocument(48, 48, [](short, short) { return 0x00123456u; });
    if (hidden) doc->flags |= kCruiserHidden;
    AddLayer(doc, 16, 16, 8, 8, 0x00FF0000);
    char** block = createThumbnail(doc);
    ASSERT_TRUE(block);
    auto const* px = reinterpret_cast<uint32_t const*>(*block + 8);
    struct Case {
      int y, x;
      uint32_t shown;
    };
    // The squares are 8 pixels wide and grey where row / 8 + column / 8 is even. At 47,32 the sum
    // is 5 + 4 = 9, hence white. The last two points are opposite corners of the layer, which
    // covers the board in both passes.
    for (Case c : {Case{0, 0, hidden ? 0xCCCCCCu : 0x123456u}, Case{0, 8, hidden ? 0xFFFFFFu : 0x123456u},
                   Case{8, 8, hidden ? 0xCCCCCCu : 0x123456u}, Case{47, 32, hidden ? 0xFFFFFFu : 0x123456u},
                   Case{16, 16, 0xFF0000u}, Case{23, 23, 0xFF0000u}}) {
      EXPECT_EQ(px[c.y * 48 + c.x], c.shown) << (hidden ? "hidden " : "shown ") << c.y << "," << c.x;
    }
    FullDisposeHandle(block);
    doc->Dispose();
  }
}

Bytes WriteWithPreviews(canvas* doc) {
  TKVMemoryStream out;
  // write_RIFF returns false on success. An EXPECT is used because the ASSERT macros return
  // without a value and do not compile in a function that returns Bytes.
  EXPECT_FALSE(write_RIFF(&out, doc, true, false, true));
  return out.bytes();
}

TEST(Previews, TheEmbeddedThumbnailAndSizeReadBack) {
  canvas* doc =
      MakeDocument(300, 200, [](short v, short h) { return uint32_t(v * 3 + h) * 0x010101u & 0xFFFFFF; });
  Bytes const file = WriteWithPreviews(doc);
  char** made = createThumbnail(doc);
  ASSERT_TRUE(made);
  TKVMemoryStream in(file);
  char** read = read_RIFF_preview(&in);
  ASSERT_TRUE(read);
  // The sizes must agree before memcmp runs, as it reads the length of the made block from both.
  ASSERT_EQ(GetHandleSize(read), GetHandleSize(made));
  EXPECT_EQ(std::memcmp(*read, *made, std::size_t(GetHandleSize(made))), 0);
  short h = -1, w = -1;
  // The stream has already been used by read_RIFF_preview, so the size has to be found wherever
  // that left the position.
  read_RIFF_size(&in, &h, &w);
  EXPECT_EQ(h, 300);
  EXPECT_EQ(w, 200);
  FullDisposeHandle(read);
  FullDisposeHandle(made);

  // Written without previews: no thumbnail. Not a document: no size.
  TKVMemoryStream plain;
  ASSERT_FALSE(write_RIFF(&plain, doc, true, false, false));
  TKVMemoryStream again(plain.bytes());
  EXPECT_EQ(read_RIFF_preview(&again), nullptr);
  TKVMemoryStream junk(Bytes(100, 0xAB));
  // The 7s are markers: a stream that is no document must leave both values untouched.
  h = w = 7;
  read_RIFF_size(&junk, &h, &w);
  EXPECT_EQ(h, 7);
  EXPECT_EQ(w, 7);
  doc->Dispose();
}

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side apart. canonical fails on a path
    // that does not exist, so it is applied to the root before the new folder is appended.
    root_ = fs::canonical(ScratchRoot()) / ("jot-thumbs-" + std::to_string(::getpid()));
    fs::create_directories(root_);
    char const* cache = std::getenv("XDG_CACHE_HOME");
    // Remembered apart from the value, because a variable set to an empty string must come back as
    // set and not be removed.
    hadCache_ = cache != nullptr;
    if (cache) savedCache_ = cache;
    ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
  }
  void TearDown() override {
    if (hadCache_) ::setenv("XDG_CACHE_HOME", savedCache_.c_str(), 1);
    else ::unsetenv("XDG_CACHE_HOME");
    std::error_code ec;
    // The overload with an error code does not throw, so a failed clean-up cannot break off the
    // teardown.
    fs::remove_all(root_, ec);
  }
  fs::path root_;
  bool hadCache_ = false;
  std::string savedCache_;
};

TEST_F(ScratchFolder, TheCompositePreviewDecodesToItsSize) {
  // 600 rows by 300 columns shrink to 512 by 256, the longer side deciding the scale.
  canvas* doc = MakeDocument(600, 300, [](short v, short) { return uint32_t(v % 256) * 0x010101u; });
  Bytes const file = WriteWithPreviews(doc);
  doc->Dispose();
  auto const resources = Resources(file, 0);
  auto const tjpg =
      std::find_if(resources.begin(), resources.end(), [](auto const& r) { return r.type == "TJPG"; });
  ASSERT_NE(tjpg, resources.end());
  EXPECT_EQ(tjpg->name, "Composite");
  fs::path const jpeg = root_ / "preview.jpg";
  // The temporary stream is closed at the end of this statement, so the whole JPEG is on disk
  // before djpeg opens it.
  std::ofstream(jpeg, std::ios::binary)
      .write(reinterpret_cast<char const*>(&file[tjpg->start + tjpg->dataOffset]),
             std::streamsize(tjpg->dataLength));
  if (::access("/usr/bin/djpeg", X_OK) != 0) GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) is not installed";
  std::string const command = "/usr/bin/djpeg -pnm '" + jpeg.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  char magic[3] = {};
  int width = 0, height = 0, most = 0;
  ASSERT_EQ(std::fscanf(pipe, "%2s %d %d %d", magic, &width, &height, &most), 4);
  // The pixels are read to the end although they are not used. Closing the pipe early could stop
  // djpeg in the middle of writing, and pclose would then report a failure.
  while (std::fgetc(pipe) != EOF) {
  }
  EXPECT_EQ(::pclose(pipe), 0);
  EXPECT_STREQ(magic, "P6");
  EXPECT_EQ(width, 256);
  EXPECT_EQ(height, 512);
}

TEST(FreedesktopThumbnail, NamedByTheDigestOfTheFileAddress) {
  EXPECT_EQ(file_uri("/home/jens/photos/me.png"), "file:///home/jens/photos/me.png");
  // Escaping works on bytes: the accented letter is two bytes in UTF-8 and becomes %C3%A9, while
  // the slashes stay.
  EXPECT_EQ(file_uri("/a b/caf\xC3\xA9#1.riff"), "file:///a%20b/caf%C3%A9%231.riff");
  char const* cache = std::getenv("XDG_CACHE_HOME");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  std::string const saved = cache ? cache : "";
  ::setenv("XDG_CACHE_HOME", "/c", 1);
  EXPECT_EQ(freedesktop_thumbnail_path("/home/jens/photos/me.png"),
            "/c/thumbnails/normal/c6ee772d9e49320e97ec29a7eb5b1697.png");
  EXPECT_EQ(freedesktop_thumbnail_path("relative.riff"), "");
  if (cache) ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_CACHE_HOME");
}

struct PngChunk {
  std::string type;
  Bytes data;
};

std::vector<PngChunk> PngChunks(Bytes const& png) {
  std::vector<PngChunk> chunks;
  static std::uint8_t const signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 8 || std::memcmp(png.data(), signature, 8) != 0) return chunks;
  // A chunk is a 4-byte length, a 4-byte type, n bytes of data and a 4-byte checksum, so the next
  // one starts 12 + n further on. The smallest chunk has 12 bytes, and a shorter tail ends the
  // walk.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    std::uint32_t const n = BE32(png, at);
    PngChunk c{std::string(reinterpret_cast<char const*>(&png[at + 4]), 4),
               Bytes(png.begin() + long(at) + 8, png.begin() + long(at + 8 + n))};
    // The PNG checksum covers the type and the data but not the length, hence n + 4 bytes starting
    // at the type.
    uLong const crc = crc32(0, &png[at + 4], uInt(n + 4));
    EXPECT_EQ(BE32(png, at + 8 + n), std::uint32_t(crc)) << c.type;
    chunks.push_back(c);
    at += 12 + n;
  }
  return chunks;
}

TEST_F(ScratchFolder, ASavedFileGetsItsThumbnailReplacedOnEverySave) {
  canvas* doc = MakeDocument(100, 250, [](short, short h) { return uint32_t(h) * 0x010101u; });
  TKVStringUTF8 folder, name;
  folder.FromCPtr((root_.string() + "/").c_str());
  name.FromCPtr("picture.riff");
  doc->setPathPOSIX(folder);
  doc->setFileName(name);
  std::string const path = (root_ / "picture.riff").string();
  for (int save = 0; save < 2; ++save) {
    ASSERT_FALSE(save_data(doc, true, true));
    std::string const thumb = freedesktop_thumbnail_path(path);
    ASSERT_TRUE(fs::exists(thumb));
    // The folder must hold one entry after the second save too, so a save may leave neither an old
    // thumbnail nor a temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(thumb).parent_path()), fs::directory_iterator()),
              1);
    std::ifstream in(thumb, std::ios::binary);
    Bytes const png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto const chunks = PngChunks(png);
    ASSERT_GE(chunks.size(), 4u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    // 100 x 250: step 3, so 34 x 84.
    EXPECT_EQ(BE32(chunks[0].data, 0), 84u) << "width";
    EXPECT_EQ(BE32(chunks[0].data, 4), 34u) << "height";
    std::vector<std::string> texts;
    Bytes idat;
    for (auto const& c : chunks) {
      if (c.type == "tEXt") texts.emplace_back(c.data.begin(), c.data.end());
      // PNG allows one zlib stream to be split over several IDAT chunks, so the pieces are joined
      // before they are unpacked.
      if (c.type == "IDAT") idat.insert(idat.end(), c.data.begin(), c.data.end());
    }
    struct stat st {};
    // The time is read anew after each save, since the thumbnail must carry that of the file just
    // written.
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The explicit lengths 11 and 13 keep the zero byte that separates keyword and text in a tEXt
    // chunk. A plain C string would end before it.
    EXPECT_EQ(texts,
              (std::vector<std::string>{std::string("Thumb::URI\0", 11) + "file://" + path,
                                        std::string("Thumb::MTime\0", 13) + std::to_string(st.st_mtime)}));
    // Each row is one filter byte and 84 pixels of 4 bytes: 34 * 337 = 11458. uncompress takes the
    // room available in size and replaces it with the length it produced.
    uLongf size = 34 * (84 * 4 + 1);
    Bytes raw(size);
    ASSERT_EQ(uncompress(raw.data(), &size, idat.data(), uLong(idat.size())), Z_OK);
    EXPECT_EQ(size, uLongf(34 * (84 * 4 + 1)));
    char** back = read_preview(path);
    ASSERT_TRUE(back);
    Rect r;
    std::memcpy(&r, *back, 8);
    EXPECT_EQ(r.bottom, 34);
    EXPECT_EQ(r.right, 84);
    FullDisposeHandle(back);
  }
  doc->Dispose();
}

}  // namespace
