// Native pictures: files and folders of sizes, raw and encoded bytes, crops, overlays, the looks
// and pictures of a document.

#include <gtest/gtest.h>

#include <cairo.h>
#include <jpeglib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "framework/PictureDecoding.h"
#include "framework/NativePicture.h"
#include "platform/surfaces/PackedPicture.h"
#include "platform/surfaces/Png.h"

namespace {

using Vonti::Tessary::Framework::native_picture_hooks;
using Vonti::Tessary::Framework::NativePicture;
using Vonti::Tessary::Framework::NativePictureHooks;
namespace fs = std::filesystem;

// Reads one pixel as cairo's native-endian word, alpha in the top byte and colours premultiplied
// by it. The flush comes first so that pending drawing has reached the memory. The stride counts
// bytes, so the row is found before the cast to words. The coordinates are not checked and must
// lie inside the picture.
std::uint32_t pixel(const NativePicture& p, int x, int y) {
  cairo_surface_t* s = p.GetPicture();
  cairo_surface_flush(s);
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

// An opaque surface whose pixel at (x, y) is `colour(x, y)` (0xRRGGBB).
template <class Colour>
platform::Surface makeSurface(int w, int h, Colour colour) {
  // With alpha forced to FF the premultiplied word equals the plain colour, so tests can compare
  // against the value their function returned. The surface is marked once, after the last pixel is
  // written, because cairo has to be told of changes made outside its own drawing calls.
  platform::Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.setPixel(x, y, 0xFF000000u | colour(x, y));
  s.markDirty();
  return s;
}

// Callers keep the surface alive for as long as the picture, so no test depends on whether the
// picture holds a reference of its own.
std::unique_ptr<NativePicture> pictureOf(const platform::Surface& s) {
  return std::make_unique<NativePicture>(s.cairoSurface());
}

// Encodes one flat colour as an RGB JPEG in memory. Quality 100 and the lack of edges keep the
// decoded colour close to the given one, but JPEG is lossy, so callers either allow a margin or
// compare with another decode of the same bytes.
std::vector<unsigned char> jpegBytes(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  jpeg_compress_struct info{};
  jpeg_error_mgr err{};
  // The error manager has to be in place before the compressor is created, since creation can
  // already report an error. The standard one ends the process on a fatal error, so no failure
  // path is needed here.
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates this buffer and may replace it as the data grows, so pointer and size are
  // final only after jpeg_finish_compress. Destroying the compressor does not release it, which is
  // why it is copied and then freed by hand.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(w);
  info.image_height = JDIMENSION(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(std::size_t(w) * 3);
  for (int x = 0; x < w; ++x)
    row[std::size_t(x) * 3] = r, row[std::size_t(x) * 3 + 1] = g, row[std::size_t(x) * 3 + 2] = b;
  // jpeg_write_scanlines advances next_scanline, which ends the loop. The same row buffer serves
  // for every line because all lines are alike.
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<unsigned char> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

TKVStringUTF8 utf8(const fs::path& p) {
  TKVStringUTF8 text;
  text.FromCPtr(p.string().c_str());
  return text;
}

// A scratch folder of this case, removed afterwards.
class NativePictureCase : public ::testing::Test {
 protected:
  NativePictureCase() {
    // The process number keeps test processes that run side by side out of each other's folder.
    root = ScratchRoot() / ("jot_native_pictures_" + std::to_string(::getpid()));
    fs::create_directories(root);
  }
  ~NativePictureCase() override {
    // The overload with an error code does not throw for a file system error; an exception leaving
    // a destructor would end the whole test run.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // A folder of square PNG icons, one per size; each file's colour tells its size.
  fs::path iconFolder() {
    const fs::path folder = root / "icons";
    fs::create_directories(folder / "nested");
    std::string error;
    // The size is also the colour, 0x10, 0x20 or 0x40 in the blue byte, so a pixel proves which
    // file was read, not merely which width was reported.
    for (int size : {32, 64, 16})
      platform::writePng(makeSurface(size, size, [size](int, int) { return std::uint32_t(size); }),
                         (folder / ("icon" + std::to_string(size) + ".png")).string(), error);
    std::ofstream(folder / "notes.txt") << "not a picture";
    platform::writePng(makeSurface(8, 8, [](int, int) { return 0u; }),
                       (folder / "nested" / "small.png").string(), error);
    return folder;
  }

  fs::path root;
  // Some cases overwrite these global hooks and do not put them back themselves; this member does
  // it when the case ends.
  ScopedRestore<NativePictureHooks> hooks{native_picture_hooks()};
};

TEST_F(NativePictureCase, AFolderOfSizesPicksTheFileForEachSize) {
  const fs::path folder = iconFolder();
  struct Row {
    long loadSize;
    long size;
    bool byWidth;
    long returned;
  };
  // A load size of 0 starts with the largest file, 64; a load size of 20 starts with 32, the
  // smallest that is large enough. By width the smallest file of at least the asked size is taken,
  // so 20 gives 32 and 0 gives 16. In the last row no height is larger than 64, so the 32 from
  // loading stays.
  const Row rows[] = {
      {0, 20, true, 32},  {0, 100, true, 64},  // nothing large enough: keeps what it holds
      {0, 32, false, 64},                      // by height the match must be strictly larger
      {0, 32, true, 32},  {0, 16, true, 16},  {20, 0, true, 16}, {20, 64, false, 32},
  };
  for (const Row& row : rows) {
    std::unique_ptr<NativePicture> p(NativePicture::Load(utf8(folder), row.loadSize, true));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getReferences().size(), 3u);  // neither the text file nor the nested folder
    EXPECT_EQ(p->SetResolution(row.size, row.byWidth), row.returned) << row.size;
    EXPECT_EQ(p->getWidth(), row.returned);
    EXPECT_EQ(pixel(*p, 0, 0) & 0xFFFFFF, std::uint32_t(row.returned));  // the chosen file's pixels
  }
  std::unique_ptr<NativePicture> largest(NativePicture::Load(utf8(folder), 0, true));
  EXPECT_EQ(largest->getWidth(), 64);
  // A copy has no references: it cannot change its size.
  NativePicture copy(largest.get());
  EXPECT_TRUE(copy.getReferences().empty());
  EXPECT_EQ(copy.SetResolution(16, true), 64);
}

TEST_F(NativePictureCase, FilesReadAsPngThenJpeg) {
  std::string error;
  // All three names end in ".png" although the second holds JPEG bytes and the third plain text:
  // the content decides how a file is read, not its name.
  const fs::path png = root / "a.png", jpeg = root / "b.png", junk = root / "c.png";
  platform::writePng(makeSurface(3, 2, [](int, int) { return 0x00FF00u; }), png.string(), error);
  const std::vector<unsigned char> bytes = jpegBytes(5, 4, 0, 0, 255);
  std::ofstream(jpeg, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::ofstream(junk) << "neither";
  std::unique_ptr<NativePicture> a(NativePicture::Load(utf8(png), 0, true)),
      b(NativePicture::Load(utf8(jpeg), 0, true));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->getWidth(), 3);
  EXPECT_EQ(pixel(*a, 2, 1), 0xFF00FF00u);
  EXPECT_EQ(b->getWidth(), 5);
  EXPECT_EQ(b->getHeight(), 4);
  // The blue went through lossy compression, so only a lower bound is asked for, unlike the exact
  // match for the PNG.
  EXPECT_GT(pixel(*b, 0, 0) & 0xFF, 0xF0u);
  EXPECT_EQ(NativePicture::Load(utf8(junk), 0, true), nullptr);
  EXPECT_EQ(NativePicture::Load(utf8(root / "missing.png"), 0, true), nullptr);
  // With only a nested folder and a text file there is no size to offer, so loading gives null
  // instead of a picture without references.
  fs::create_directories(root / "empty" / "inner");
  std::ofstream(root / "empty" / "readme.txt") << "no pictures here";
  EXPECT_EQ(NativePicture::Load(utf8(root / "empty"), 0, true), nullptr);
}

// A file read again gives its pixels as they are now: replaced under its name (as a rename or
// written over in place, the same size), or gone.
TEST_F(NativePictureCase, AFileReadAgainShowsWhatItHoldsNow) {
  const fs::path icon = root / "icon.png";
  const auto write = [&](std::uint32_t colour, const fs::path& to) {
    std::string error;
    ASSERT_TRUE(
        platform::writePng(makeSurface(4, 4, [colour](int, int) { return colour; }), to.string(), error));
  };
  // Loads the file afresh on each call. A load that gives null becomes -1, which no 24-bit colour
  // can equal; this is why the result is a signed long.
  const auto colourNow = [&]() -> long {
    std::unique_ptr<NativePicture> p(NativePicture::Load(utf8(icon), 0, true));
    return p ? long(pixel(*p, 1, 1) & 0xFFFFFF) : -1;
  };
  // The steps build on each other: each one changes the file as the step before left it, so their
  // order matters.
  write(0x102030, icon);
  const struct {
    const char* change;
    std::function<void()> make;
    long seen;
  } steps[] = {
      {"unchanged", [] {}, 0x102030},
      {"renamed over",
       [&] {
         write(0x405060, root / "new.png");
         // The rename puts a different file under the old name, while the next step keeps the file
         // and changes its bytes.
         fs::rename(root / "new.png", icon);
       },
       0x405060},
      {"written in place",
       [&] {
         write(0x708090, root / "other.png");
         std::ifstream in(root / "other.png", std::ios::binary);
         // Opening for both reading and writing keeps the existing content; output mode alone
         // would truncate the file first. The new bytes then go over the old ones from the start.
         std::ofstream out(icon, std::ios::binary | std::ios::in | std::ios::out);
         out << in.rdbuf();
       },
       0x708090},
      {"removed", [&] { fs::remove(icon); }, -1},
  };
  for (const auto& step : steps) {
    step.make();
    EXPECT_EQ(colourNow(), step.seen) << step.change;
    // The second read catches a result remembered from the first one that differs from what the
    // file holds.
    EXPECT_EQ(colourNow(), step.seen) << step.change << ", read twice";
  }
}

TEST_F(NativePictureCase, RawPixelsInBothByteOrders) {
  // Two rows of two pixels, each row padded to three words; the word 0x00FF0000 little-endian.
  std::vector<unsigned char> bytes;
  // Six words make the 24 bytes of two padded rows. Pixel (1, 1) is word 3 + 1 = 4, at byte 16,
  // but all words are equal, so this case tests the byte order and not the row step.
  for (int i = 0; i < 6; ++i) bytes.insert(bytes.end(), {0x00, 0x00, 0xFF, 0x00});
  std::unique_ptr<NativePicture> load(NativePicture::Load(bytes.data(), int(bytes.size()), 2, 2, 3));
  std::unique_ptr<NativePicture> thumb(
      NativePicture::LoadThumbnail(bytes.data(), int(bytes.size()), 2, 2, 3));
  ASSERT_NE(load, nullptr);
  ASSERT_NE(thumb, nullptr);
  // The fourth byte of each source pixel is 0, yet the result has alpha FF: the byte is ignored,
  // not taken as transparency.
  EXPECT_EQ(pixel(*load, 1, 1), 0xFFFF0000u);   // pure red
  EXPECT_EQ(pixel(*thumb, 1, 1), 0xFF0000FFu);  // red, green, blue, ignored: blue
}

TEST_F(NativePictureCase, RawPixelsShorterThanTheirRowsAreRefused) {
  std::vector<unsigned char> bytes(2 * 3 * 4, 0x7F);
  struct Row {
    int byteCount, width, height, rowPixels;
  };
  // The bytes needed are row pixels * height * 4, and a row must hold at least the width. In turn:
  // one byte short of 24; width 4 in rows of 3; three rows needing 36 bytes; a negative count; and
  // rows of 1 for a width of 2, where the byte count alone would be enough.
  const Row rows[] = {{23, 2, 2, 3}, {24, 4, 2, 3}, {24, 2, 3, 3}, {-1, 2, 2, 3}, {24, 2, 2, 1}};
  for (const Row& row : rows) {
    EXPECT_EQ(NativePicture::Load(bytes.data(), row.byteCount, row.width, row.height, row.rowPixels), nullptr)
        << row.byteCount << " " << row.width << "x" << row.height << " in rows of " << row.rowPixels;
    EXPECT_EQ(NativePicture::LoadThumbnail(bytes.data(), row.byteCount, row.width, row.height, row.rowPixels),
              nullptr);
  }
  // The limit itself is accepted: 3 * 2 * 4 is exactly 24, with no padding in the rows.
  std::unique_ptr<NativePicture> exact(NativePicture::Load(bytes.data(), 24, 3, 2, 3));
  EXPECT_NE(exact, nullptr);
}

TEST_F(NativePictureCase, EncodedBytesReadAsJpegThenPng) {
  const std::vector<unsigned char> jpeg = jpegBytes(6, 3, 255, 0, 0);
  // Zero for width, height and row pixels marks the bytes as an encoded picture, whose size then
  // comes from its own header.
  std::unique_ptr<NativePicture> a(NativePicture::Load(jpeg.data(), int(jpeg.size()), 0, 0, 0));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getWidth(), 6);
  std::string error;
  const fs::path png = root / "p.png";
  platform::writePng(makeSurface(7, 2, [](int, int) { return 0x123456u; }), png.string(), error);
  std::ifstream in(png, std::ios::binary);
  const std::vector<unsigned char> pngBytes((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
  std::unique_ptr<NativePicture> b(
      NativePicture::LoadThumbnail(pngBytes.data(), int(pngBytes.size()), 0, 0, 0));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(pixel(*b, 6, 1), 0xFF123456u);
  const unsigned char junk[] = {0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3};  // a JPEG start and nothing more
  // Damaged data has to come back as null. libjpeg's standard error handler would end the process
  // instead.
  EXPECT_EQ(NativePicture::Load(junk, int(sizeof junk), 0, 0, 0), nullptr);
  EXPECT_EQ(NativePicture::Load(jpeg.data(), 10, 0, 0, 0), nullptr);  // cut short
  // A header that claims 60000 x 60000 pixels is refused before any pixel memory is taken.
  std::vector<unsigned char> huge = jpeg;
  for (std::size_t i = 0; i + 8 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {  // the frame header: length, precision, height, width
      // 0xEA60 is 60000, stored high byte first for height and then width. That is below libjpeg's
      // own limit of 65500, so the library would accept it; at four bytes a pixel the image would
      // take 14.4 GB.
      huge[i + 5] = huge[i + 7] = 0xEA;
      huge[i + 6] = huge[i + 8] = 0x60;
      break;
    }
  EXPECT_EQ(NativePicture::Load(huge.data(), int(huge.size()), 0, 0, 0), nullptr);
}

TEST_F(NativePictureCase, CropTakesTheMiddle) {
  const platform::Surface source =
      makeSurface(100, 50, [](int x, int y) { return std::uint32_t(x << 8 | y); });
  auto whole = pictureOf(source);
  // The crop starts at (100 - 40) / 2 = 30 and (50 - 40) / 2 = 5.
  std::unique_ptr<NativePicture> crop(NativePicture::Crop(whole.get(), 40, 40));
  ASSERT_NE(crop, nullptr);
  EXPECT_EQ(crop->getWidth(), 40);
  EXPECT_EQ(crop->getHeight(), 40);
  EXPECT_EQ(pixel(*crop, 0, 0) & 0xFFFFFF, std::uint32_t(30 << 8 | 5));     // column 30, row 5
  EXPECT_EQ(pixel(*crop, 39, 39) & 0xFFFFFF, std::uint32_t(69 << 8 | 44));  // column 69, row 44
  // A side larger than the source is limited to it, so the width stays 100 from column 0, while
  // the rows start at (50 - 10) / 2 = 20.
  std::unique_ptr<NativePicture> wider(NativePicture::Crop(whole.get(), 200, 10));
  ASSERT_NE(wider, nullptr);
  EXPECT_EQ(wider->getWidth(), 100);
  EXPECT_EQ(pixel(*wider, 0, 0) & 0xFFFFFF, std::uint32_t(0 << 8 | 20));
  NativePicture empty;
  EXPECT_EQ(NativePicture::Crop(&empty, 4, 4), nullptr);
  EXPECT_EQ(NativePicture::Crop(nullptr, 4, 4), nullptr);
}

TEST_F(NativePictureCase, OverlayKeepsItsProportionsCentred) {
  const platform::Surface white = makeSurface(40, 40, [](int, int) { return 0xFFFFFFu; });
  const platform::Surface black = makeSurface(20, 10, [](int, int) { return 0u; });
  auto base = pictureOf(white);
  auto overlay = pictureOf(black);
  cairo_surface_t* before = base->GetPicture();
  // Scale 0.5 allows a box of 20 x 20 on the 40 x 40 base. The overlay is twice as wide as high
  // and fills only the width, so it starts at (40 - 20) / 2 = 10 and (40 - 10) / 2 = 15.
  base->ApplyOverlay(overlay.get(), 0.5f, 1.0f);  // drawn 20 x 10 at (10, 15)
  EXPECT_NE(base->GetPicture(), before);          // a new image: copies of the old one keep theirs
  struct Probe {
    int x, y;
    std::uint32_t colour;
  };
  // The first two points are the opposite inner corners of the overlay; the other four lie one
  // pixel outside one of its edges, so a shift or a wrong size by one pixel is noticed.
  const Probe probes[] = {{10, 15, 0xFF000000u}, {29, 24, 0xFF000000u}, {9, 15, 0xFFFFFFFFu},
                          {10, 14, 0xFFFFFFFFu}, {30, 24, 0xFFFFFFFFu}, {29, 25, 0xFFFFFFFFu}};
  for (const Probe& p : probes) EXPECT_EQ(pixel(*base, p.x, p.y), p.colour) << p.x << "," << p.y;
  auto faint = pictureOf(white);
  faint->ApplyOverlay(overlay.get(), 0.5f, 0.5f);
  const std::uint32_t grey = pixel(*faint, 20, 20) & 0xFF;
  // Black at half opacity over white leaves 255 * 0.5 = 127.5, and the margin covers rounding.
  EXPECT_NEAR(int(grey), 128, 2);
  faint->ApplyOverlay(nullptr, 1.0f, 1.0f);
  EXPECT_EQ(pixel(*faint, 20, 20) & 0xFF, grey);
}

TEST_F(NativePictureCase, LooksAreNewPicturesOfTheirOwn) {
  // Pure green shares no channel with the red square, so the halo and the picture can be told
  // apart in one pixel.
  native_picture_hooks().highlight_colour = [] { return 0x00FF00ul; };
  // A red square of 4 in the middle of a transparent 16 x 16.
  platform::Surface s(16, 16);
  s.fill(0);
  for (int y = 6; y < 10; ++y)
    for (int x = 6; x < 10; ++x) s.setPixel(x, y, 0xFFFF0000u);
  s.markDirty();
  auto source = pictureOf(s);
  std::unique_ptr<NativePicture> disabled(source->getDisabled(0.5f));
  const std::uint32_t d = pixel(*disabled, 7, 7);
  // Half of the full alpha of 255 is about 128. The colours are premultiplied by it, so grey is
  // tested as three equal channels and not by a fixed value.
  EXPECT_NEAR(int(d >> 24), 128, 1);
  EXPECT_EQ((d >> 16) & 0xFF, d & 0xFF);  // grey
  EXPECT_EQ((d >> 8) & 0xFF, d & 0xFF);
  EXPECT_EQ(pixel(*disabled, 0, 0), 0u);
  for (NativePicture* glow : {source->getSelectedGlow(), source->getHoverGlow()}) {
    // Each look is a new picture that the caller must delete.
    std::unique_ptr<NativePicture> owned(glow);
    EXPECT_EQ(pixel(*glow, 7, 7), 0xFFFF0000u);  // the picture over its halo
    // Column 5 lies just left of the square, which begins at column 6, so whatever shows here is
    // halo alone.
    const std::uint32_t halo = pixel(*glow, 5, 7);
    EXPECT_GT(halo >> 24, 0u);
    EXPECT_GT((halo >> 8) & 0xFF, 0u);  // green
    EXPECT_EQ((halo >> 16) & 0xFF, 0u);
    EXPECT_EQ(pixel(*glow, 0, 0) >> 24, 0u);  // far off: nothing
  }
  EXPECT_EQ(pixel(*source, 5, 7), 0u);  // the source is unchanged
  NativePicture invalid;
  // A picture without an image still gives an object, itself not valid, whereas Crop gives null
  // for the same input.
  std::unique_ptr<NativePicture> none(invalid.getHoverGlow());
  EXPECT_FALSE(none->Valid());
}

TEST_F(NativePictureCase, ADocumentIsCutToItsMiddle) {
  // These hooks stand in for a document of 10 x 6. The composite hook fills tightly packed rows,
  // naming column and row in each pixel, and puts AB in the top byte, which must not survive as
  // alpha.
  native_picture_hooks().canvas_size = [](canvas*, int* w, int* h) {
    *w = 10;
    *h = 6;
    return true;
  };
  native_picture_hooks().composite = [](canvas*, int top, int left, int width, int rows, std::uint32_t* out) {
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < width; ++x)
        out[y * width + x] = 0xAB000000u | std::uint32_t((left + x) << 8 | (top + y));
  };
  // The address only has to be non-null: both hooks ignore it and it is never read through.
  auto* doc = reinterpret_cast<canvas*>(0x1000);
  // The cut starts at (10 - 4) / 2 = 3 and (6 - 4) / 2 = 1.
  std::unique_ptr<NativePicture> middle(NativePicture::CreateFromCanvas(doc, 4, 4));
  ASSERT_NE(middle, nullptr);
  EXPECT_EQ(middle->getWidth(), 4);
  EXPECT_EQ(pixel(*middle, 0, 0), 0xFF000000u | (3 << 8 | 1));  // column 3, row 1, opaque
  std::unique_ptr<NativePicture> whole(NativePicture::CreateFromCanvas(doc, 20, 20));
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->getWidth(), 10);
  EXPECT_EQ(whole->getHeight(), 6);
  EXPECT_EQ(NativePicture::CreateFromCanvas(nullptr, 4, 4), nullptr);
  native_picture_hooks() = {};
  // With the hooks cleared there is no way to read a document, so even a non-null one gives null.
  EXPECT_EQ(NativePicture::CreateFromCanvas(doc, 4, 4), nullptr);
}

}  // namespace

namespace {

// The JPEG's rows as libjpeg gives them in RGB, each pixel as an opaque 0xAARRGGBB word.
std::vector<std::uint32_t> rgbRows(const std::vector<unsigned char>& bytes, int& width, int& height) {
  // Serves as the reference for decodeJpeg. It uses the standard error manager, so it must be
  // given only well-formed JPEGs: a fatal error would end the test process.
  jpeg_decompress_struct info{};
  jpeg_error_mgr err{};
  info.err = jpeg_std_error(&err);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Reading the header sets a default output colour space, so RGB is chosen after it and before
  // decompression starts. A grey picture then gives three equal bytes per pixel as well.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  width = int(info.output_width);
  height = int(info.output_height);
  std::vector<unsigned char> row(std::size_t(width) * 3);
  std::vector<std::uint32_t> words;
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (int x = 0; x < width; ++x)
      words.push_back(0xFF000000u | std::uint32_t(row[std::size_t(x) * 3]) << 16 |
                      std::uint32_t(row[std::size_t(x) * 3 + 1]) << 8 | row[std::size_t(x) * 3 + 2]);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return words;
}

// A file that cannot be opened gives an empty vector and no error; the decoding test checks for
// that before it uses the bytes.
std::vector<unsigned char> fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// A JPEG is decoded straight into the image's words: the same colours as its RGB rows, opaque,
// for colour and grey pictures alike; bytes that are no JPEG give none.
TEST(JpegDecoding, ThePixelsAreTheOpaqueColoursOfTheRgbRows) {
  std::vector<std::pair<std::string, std::vector<unsigned char>>> cases;
  const fs::path shots = fs::path(SourceDir()) / "resources/locale/en/Welcome/images/GloryShots";
  for (const char* name : {"shot-01.jpg", "shot-04.jpg"}) cases.emplace_back(name, fileBytes(shots / name));
  // Neither 37 nor 5 is a multiple of the 8-pixel JPEG block, so the last columns and rows come
  // from blocks that are only partly used.
  cases.emplace_back("odd-sized flat colour", jpegBytes(37, 5, 200, 90, 10));
  const fs::path corpus = fs::path(SourceDir()) / "fuzz/documents/corpus/jpeg_reader_fuzz";
  for (const char* name : {"grey-8x6.jpg", "progressive-8x6.jpg"})
    cases.emplace_back(name, fileBytes(corpus / name));
  for (const auto& [what, bytes] : cases) {
    ASSERT_FALSE(bytes.empty()) << what;
    int width = 0, height = 0;
    const std::vector<std::uint32_t> expected = rgbRows(bytes, width, height);
    cairo_surface_t* image = Vonti::Tessary::Framework::decodeJpeg(bytes.data(), bytes.size());
    ASSERT_NE(image, nullptr) << what;
    ASSERT_EQ(cairo_image_surface_get_width(image), width) << what;
    ASSERT_EQ(cairo_image_surface_get_height(image), height) << what;
    cairo_surface_flush(image);
    std::vector<std::uint32_t> got;
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image) +
                                                               y * cairo_image_surface_get_stride(image));
      // Rows are taken one by one, so that bytes between the end of a row and the stride never
      // enter the comparison.
      got.insert(got.end(), row, row + width);
    }
    EXPECT_EQ(got, expected) << what;
    cairo_surface_destroy(image);
  }
  std::vector<unsigned char> cut = jpegBytes(8, 8, 1, 2, 3);
  // Forty bytes end before the frame header, so not even the picture's size can be known.
  cut.resize(40);
  const unsigned char notJpeg[] = {0x89, 'P', 'N', 'G', 0, 0};
  EXPECT_EQ(Vonti::Tessary::Framework::decodeJpeg(cut.data(), cut.size()), nullptr);
  EXPECT_EQ(Vonti::Tessary::Framework::decodeJpeg(notJpeg, sizeof notJpeg), nullptr);
}

// The build packs each shipped glory shot beside the copy the program reads: the packed pixels
// are those its JPEG decodes to.
TEST(JpegDecoding, TheShippedGloryShotsArePackedFromTheirJpegs) {
  const fs::path shots = fs::path(BinaryDir()) / "resources/locale/en/Welcome/images/GloryShots";
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(shots)) {
    // Only the JPEGs are walked; their packed copies are found through the JPEG's path.
    if (entry.path().extension() != ".jpg") continue;
    const std::vector<unsigned char> bytes = fileBytes(entry.path());
    cairo_surface_t* packed = platform::readPackedCopy(entry.path().string(), bytes.data(), bytes.size());
    ASSERT_NE(packed, nullptr) << "no packed copy of " << entry.path();
    cairo_surface_t* image = Vonti::Tessary::Framework::decodeJpeg(bytes.data(), bytes.size());
    ASSERT_NE(image, nullptr) << entry.path();
    cairo_surface_flush(image);
    cairo_surface_flush(packed);
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    EXPECT_EQ(cairo_image_surface_get_width(packed), width);
    EXPECT_EQ(cairo_image_surface_get_height(packed), height);
    // The size checks above do not stop the test, so the loop repeats them: with differing sizes
    // memcmp could read past the end of the smaller image.
    for (int y = 0; y < height && cairo_image_surface_get_height(packed) == height &&
                    cairo_image_surface_get_width(packed) == width;
         ++y)
      EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(packed) + y * cairo_image_surface_get_stride(packed),
                            cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image),
                            std::size_t(width) * 4),
                0)
          << entry.path() << " row " << y;
    cairo_surface_destroy(image);
    cairo_surface_destroy(packed);
    ++checked;
  }
  // Without this the test would pass on a folder with no JPEGs, where the loop compares nothing.
  EXPECT_GE(checked, 4) << "the splash shows four";
}
