// JPEG files: round trips of grey and colour images, the written settings, damaged and oversized
// files refused with nothing handed back, and a failed write that leaves the old file whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScratchRoot.h"
#include "documents/jpeg/JpegFiles.h"
#include "base/ResourceStore.h"
#include "raster/MemoryHelpers.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// A limit no picture here reaches.
constexpr std::size_t kAnySize = std::size_t{1} << 26;

// Gives each test a new, empty folder, which lets the tests count its entries to find leftover
// temporary files.
class JpegFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and `pattern`
    // holds the real folder name afterwards.
    std::string pattern = (ScratchRoot() / "jpegXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string at(char const* name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

Bytes file_bytes(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put_bytes(std::string const& path, Bytes const& bytes) {
  // The unnamed stream is closed at the end of the statement, so a reader called next sees every
  // byte.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<char const*>(bytes.data()), long(bytes.size()));
}

// Values run row by row and wrap at 256: row 1, column 2 gives 13, while row 36, column 2 gives
// 258, stored as 2. Pictures large enough to wrap therefore hold sharp edges as well as slopes.
Bytes gradient(int rows, int columns) {
  Bytes v(size_t(rows) * size_t(columns));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) v[size_t(r * columns + c)] = uint8_t((r * 7 + c * 3) & 0xFF);
  return v;
}

// Offset of the first marker `code` (0xFF code) in a JPEG, or npos.
size_t marker(Bytes const& b, uint8_t code) {
  // Starts behind the two signature bytes. The bound i + 1 keeps the second look inside the data,
  // and an empty vector falls straight through to npos.
  for (size_t i = 2; i + 1 < b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] == code) return i;
  return std::string::npos;
}

TEST_F(JpegFiles, GreyMapsRoundTripAtTheirSize) {
  struct Case {
    int rows, columns;
  } const cases[] = {{1, 1}, {40, 60}, {17, 3}, {30, 30}};
  // Most sides here are not multiples of 8, so the last blocks of a JPEG are only partly filled
  // and the padding must not come back. The writer takes width before height while the reader
  // gives rows before columns: the case {17, 3} is written as 3, 17.
  for (auto const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns);
    Bytes const in = gradient(c.rows, c.columns);
    ASSERT_EQ(jCompressByteMap(at("pen.jpg"), c.columns, c.rows, in.data()), kJpegOK);
    // Neither -1 can be a real size, so both must have been stored by the reader.
    short rows = -1, columns = -1;
    char** out = nullptr;
    ASSERT_EQ(jDecompressByteMap(at("pen.jpg"), rows, columns, out, kAnySize), kJpegOK);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(columns, c.columns);
    int worst = 0;
    // Each value passes through uint8_t first because char may be signed: a stored 200 would
    // otherwise count as -56.
    for (size_t i = 0; i < in.size(); ++i)
      worst = std::max(worst, std::abs(int(uint8_t((*out)[i])) - int(in[i])));
    EXPECT_LE(worst, 3);  // the highest quality loses next to nothing
    // `out` is a handle, a pointer to a pointer, and is released once per case because the next
    // round starts with a new one.
    FullDisposeHandle(out);
  }
}

TEST_F(JpegFiles, GreyMapsAreWrittenAsEqualChannelsAndPixMapsKeepColour) {
  Bytes const grey = gradient(8, 8);
  ASSERT_EQ(jCompressByteMap(at("g.jpg"), 8, 8, grey.data()), kJpegOK);
  short rows = 0, columns = 0;
  uint32_t* pixels = nullptr;
  ASSERT_EQ(jDecompressPixMap(at("g.jpg"), rows, columns, pixels, kAnySize), kJpegOK);
  for (int i = 0; i < 64; ++i) {
    uint32_t const p = pixels[i];
    EXPECT_EQ((p >> 16) & 0xFF, (p >> 8) & 0xFF);
    EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF);
  }
  std::free(pixels);

  // Flat colour blocks survive; the top byte of a pixel is not written.
  std::vector<uint32_t> colour(16 * 16, 0xFF'C0'30'10);
  ASSERT_EQ(jCompressPixMap(at("c.jpg"), 16, 16, colour.data()), kJpegOK);
  ASSERT_EQ(jDecompressPixMap(at("c.jpg"), rows, columns, pixels, kAnySize, true), kJpegOK);
  EXPECT_EQ(rows, 16);
  EXPECT_EQ(columns, 16);
  // Pixel 100 of a 16-wide picture is row 6, column 4. The expected value leaves out the 0xFF top
  // byte that went in.
  for (int shift : {16, 8, 0})
    EXPECT_NEAR(int((pixels[100] >> shift) & 0xFF), int((0xC03010u >> shift) & 0xFF), 2);
  std::free(pixels);

  // Read as grey with the 30/59/11 weights.
  char** values = nullptr;
  ASSERT_EQ(jDecompressByteMap(at("c.jpg"), rows, columns, values, kAnySize), kJpegOK);
  // Worked out: (30 * 192 + 59 * 48 + 11 * 16) / 100 = 8768 / 100 = 87.
  EXPECT_NEAR(int(uint8_t((*values)[100])), (30 * 0xC0 + 59 * 0x30 + 11 * 0x10) / 100, 2);
  FullDisposeHandle(values);
}

TEST_F(JpegFiles, WrittenBaselineAt72Dpi) {
  // 5 rows and 9 columns, unequal so that a header with its sides swapped fails below.
  Bytes const grey = gradient(5, 9);
  ASSERT_EQ(jCompressByteMap(at("p.jpg"), 9, 5, grey.data()), kJpegOK);
  Bytes const b = file_bytes(at("p.jpg"));
  size_t const sof = marker(b, 0xC0);  // baseline frame
  ASSERT_NE(sof, std::string::npos);
  EXPECT_EQ(marker(b, 0xC2), std::string::npos);  // not progressive
  // Counted from the marker: two bytes of marker, two of length and one of sample precision come
  // before the height, then the width, then the component count. Both sides are stored high byte
  // first, so a height of 5 is the bytes 0 and 5.
  EXPECT_EQ(b[sof + 5] << 8 | b[sof + 6], 5);     // height
  EXPECT_EQ(b[sof + 7] << 8 | b[sof + 8], 9);     // width
  // Three even though the source is grey, because the writer stores grey maps as equal channels.
  EXPECT_EQ(b[sof + 9], 3);                       // three components
  size_t const app0 = marker(b, 0xE0);
  ASSERT_NE(app0, std::string::npos);
  // The marker and length take four bytes, the JFIF name with its zero five and the version two,
  // which puts the density unit at offset 11 and the two densities after it.
  EXPECT_EQ(b[app0 + 11], 1);  // dots per inch
  EXPECT_EQ(b[app0 + 12] << 8 | b[app0 + 13], 72);
  EXPECT_EQ(b[app0 + 14] << 8 | b[app0 + 15], 72);
}

TEST_F(JpegFiles, SavingOverAFileReplacesIt) {
  Bytes const big = gradient(64, 64);
  // The first picture is the larger one, so any of its bytes surviving behind the second would
  // show up in the read.
  ASSERT_EQ(jCompressByteMap(at("p.jpg"), 64, 64, big.data()), kJpegOK);
  uint8_t const one = 200;
  ASSERT_EQ(jCompressByteMap(at("p.jpg"), 1, 1, &one), kJpegOK);
  short rows = 0, columns = 0;
  char** out = nullptr;
  ASSERT_EQ(jDecompressByteMap(at("p.jpg"), rows, columns, out, kAnySize), kJpegOK);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(columns, 1);
  EXPECT_NEAR(int(uint8_t(**out)), 200, 2);
  FullDisposeHandle(out);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(JpegFiles, BadSizesAreRefusedAndNothingWritten) {
  // Only four values exist, fewer than the 32768 that two of the cases claim, so the sizes must be
  // refused before any value is read.
  uint8_t const v[4] = {};
  struct Case {
    int width, height;
  } const cases[] = {{0, 1}, {1, 0}, {-3, 2}, {32768, 1}, {1, 32768}};
  // 32767 is the largest side the short rows and columns of the readers can carry; 32768 is the
  // first one past it.
  for (auto const& c : cases) {
    EXPECT_EQ(jCompressByteMap(at("x.jpg"), c.width, c.height, v), kJpegFailed);
    EXPECT_FALSE(fs::exists(at("x.jpg")));
  }
  // The size is valid here, so only the null data can cause the refusal.
  EXPECT_EQ(jCompressByteMap(at("x.jpg"), 1, 1, nullptr), kJpegFailed);
  EXPECT_EQ(jCompressPixMap(at("x.jpg"), 1, 1, nullptr), kJpegFailed);
}

TEST_F(JpegFiles, DamagedOrOversizedFilesAreRefusedWithNothingHandedBack) {
  Bytes const grey = gradient(32, 32);
  ASSERT_EQ(jCompressByteMap(at("good.jpg"), 32, 32, grey.data()), kJpegOK);
  Bytes const good = file_bytes(at("good.jpg"));
  size_t const sof = marker(good, 0xC0);
  ASSERT_NE(sof, std::string::npos);
  // Returns a changed copy and leaves `good` intact for the other cases. Offset 5 is the height
  // and 7 the width, high byte first: 40000 becomes 0x9C, 0x40.
  auto with_side = [&](int byte, unsigned side) {
    Bytes b = good;
    b[sof + size_t(byte)] = uint8_t(side >> 8);
    b[sof + size_t(byte) + 1] = uint8_t(side);
    return b;
  };
  // The "header only" case keeps just the frame marker and its length, ending before the sizes.
  // The cut at two thirds has a complete header, so that failure comes while the rows are decoded.
  struct Case {
    char const* name;
    Bytes bytes;
  } const cases[] = {
      {"empty", {}},
      {"not a JPEG", Bytes(200, 0x5A)},
      {"header only", Bytes(good.begin(), good.begin() + long(sof) + 4)},
      {"cut in the image data", Bytes(good.begin(), good.begin() + long(good.size() * 2 / 3))},
      {"height above 32767", with_side(5, 32768)},
      {"width above 32767", with_side(7, 40000)},
      {"width 0", with_side(7, 0)},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    put_bytes(at("bad.jpg"), c.bytes);
    // The 9s and the pointer value 1 are only marks: a refusal must overwrite them with 0 and
    // null. The marked pointers must never be followed or freed.
    short rows = 9, columns = 9;
    char** values = reinterpret_cast<char**>(1);
    EXPECT_EQ(jDecompressByteMap(at("bad.jpg"), rows, columns, values, kAnySize), kJpegFailed);
    EXPECT_EQ(values, nullptr);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(columns, 0);
    uint32_t* pixels = reinterpret_cast<uint32_t*>(1);
    EXPECT_EQ(jDecompressPixMap(at("bad.jpg"), rows, columns, pixels, kAnySize), kJpegFailed);
    EXPECT_EQ(pixels, nullptr);
  }
  short rows = 0, columns = 0;
  char** values = nullptr;
  EXPECT_EQ(jDecompressByteMap(at("missing.jpg"), rows, columns, values, kAnySize), kJpegFailed);
}

int g_rename_calls = 0;
// Failing at the rename means the new picture has already been written to its temporary file,
// which the writer then has to remove.
int failing_rename(char const*, char const*) {
  ++g_rename_calls;
  errno = EIO;
  return -1;
}

TEST_F(JpegFiles, AFailedWriteKeepsTheOldFile) {
  Bytes const grey = gradient(10, 10);
  ASSERT_EQ(jCompressByteMap(at("p.jpg"), 10, 10, grey.data()), kJpegOK);
  Bytes const before = file_bytes(at("p.jpg"));

  g_rename_calls = 0;  // the count outlives a run when the cases repeat
  platform::AtomicWriteIO failing = platform::GetAtomicWriteIO();
  failing.rename = failing_rename;
  platform::SetAtomicWriteIO(&failing);
  std::vector<uint32_t> pixels(4, 0x00FFFFFF);
  // The real functions are put back before any expectation runs. The result differs from the
  // kJpegFailed given for bad input.
  short const result = jCompressPixMap(at("p.jpg"), 2, 2, pixels.data());
  platform::SetAtomicWriteIO(nullptr);
  EXPECT_EQ(result, kJpegDiskError);
  EXPECT_EQ(g_rename_calls, 1);
  EXPECT_EQ(file_bytes(at("p.jpg")), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // no temp left

  // Uses the real functions again: the folder is truly absent, and this too counts as a disk
  // error.
  EXPECT_EQ(jCompressByteMap((dir_ / "no such folder" / "p.jpg").string(), 10, 10, grey.data()),
            kJpegDiskError);
}

}  // namespace
