// Resampling paper textures: a period maps onto a period, so the scaled paper still tiles.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "transform/CubicTables.h"
#include "transform/PaperResize.h"

namespace {

// Owns one paper block: a header with the 16-bit width at byte 2, the height at byte 4 and the
// 32-bit offset of the samples at byte 18, then one byte per sample, row after row without
// padding. It also adopts the handle that resize_paper_texture returns. Copying is deleted because
// two owners would dispose of the same handle.
struct Texture {
  char** handle = nullptr;
  explicit Texture(char** h) : handle(h) {}
  // Width and height are stored as given and not compared with the number of samples, which lets a
  // test build a header that disagrees with its block. The fields go in by memcpy because byte 18
  // is not aligned for a 32-bit store.
  Texture(int width, int height, const std::vector<uint8_t>& samples, long extra = 0) {
    handle = FullNewHandle(kPaperHeaderSize + long(samples.size()) + extra);
    std::memset(*handle, 0, kPaperHeaderSize);
    const int16_t w = int16_t(width), h = int16_t(height);
    const int32_t offset = kPaperHeaderSize;
    std::memcpy(*handle + 2, &w, 2);
    std::memcpy(*handle + 4, &h, 2);
    std::memcpy(*handle + 18, &offset, 4);
    std::memcpy(*handle + kPaperHeaderSize, samples.data(), samples.size());
  }
  ~Texture() {
    // An adopted result may be null, as when no scaled paper was made.
    if (handle) FullDisposeHandle(handle);
  }
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  int16_t field16(int at) const {
    int16_t v;
    std::memcpy(&v, *handle + at, 2);
    return v;
  }
  int width() const { return field16(2); }
  int height() const { return field16(4); }
  // Reads from right behind the header with the width as row length, and checks neither index;
  // callers assert the dimensions first.
  uint8_t at(int row, int column) const {
    return uint8_t((*handle)[kPaperHeaderSize + row * width() + column]);
  }
};

class PaperResize : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps gtest from running the test body, so no test resamples without
  // the tables.
  void SetUp() override { ASSERT_TRUE(init_cubic_tables()); }
};

// Sizes are rounded to whole samples. At 65536 + 4000 the width 4 becomes 4.24 and the height 3
// becomes 3.18, which round back to 4 and 3.
TEST_F(PaperResize, NoChangeOfSizeGivesNone) {
  Texture paper(4, 3, std::vector<uint8_t>(12, 9));
  struct Case {
    int32_t scale;
    const char* why;
  } cases[] = {
      {65536, "exactly 1.0"}, {65536 + 4000, "rounds back to 4 x 3"}, {65536 - 4000, "rounds back too"}};
  for (const Case& c : cases) EXPECT_EQ(resize_paper_texture(paper.handle, c.scale), nullptr) << c.why;
}

TEST_F(PaperResize, DamagedTexturesAreLeftAlone) {
  struct Case {
    int width, height;
    long samples;
    const char* why;
  } cases[] = {
      {0, 4, 16, "no width"},
      {4, -1, 16, "negative height"},
      {4, 4, 10, "samples past the block's end"},
  };
  for (const Case& c : cases) {
    Texture paper(c.width, c.height, std::vector<uint8_t>(size_t(c.samples), 7));
    const std::vector<char> before(*paper.handle, *paper.handle + GetHandleSize(paper.handle));
    // A scale of 2 would change any valid size, so the null here comes from the damage and not
    // from an unchanged size. In the last case 4 x 4 calls for 16 samples and the block holds 10.
    EXPECT_EQ(resize_paper_texture(paper.handle, 2 * 65536), nullptr) << c.why;
    EXPECT_EQ(std::vector<char>(*paper.handle, *paper.handle + GetHandleSize(paper.handle)), before) << c.why;
  }
  EXPECT_EQ(resize_paper_texture(nullptr, 2 * 65536), nullptr);
}

// Output sample 2c lies exactly on source sample c, where the cubic weights are 0, 1, 0, 0, so the
// sixteen samples, 0 to 255 in steps of 17, must come back unchanged.
TEST_F(PaperResize, DoublingKeepsTheSamplesAndWrapsAcrossEdges) {
  std::vector<uint8_t> samples(16);
  for (int i = 0; i < 16; ++i) samples[size_t(i)] = uint8_t(17 * i);
  Texture paper(4, 4, samples);
  const std::vector<char> before(*paper.handle, *paper.handle + GetHandleSize(paper.handle));
  Texture doubled(resize_paper_texture(paper.handle, 2 * 65536));
  ASSERT_NE(doubled.handle, nullptr);
  EXPECT_EQ(std::vector<char>(*paper.handle, *paper.handle + GetHandleSize(paper.handle)), before)
      << "the given texture is untouched";
  ASSERT_EQ(doubled.width(), 8);
  ASSERT_EQ(doubled.height(), 8);
  int32_t offset = 0;
  std::memcpy(&offset, *doubled.handle + 18, 4);
  EXPECT_EQ(offset, kPaperHeaderSize);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(doubled.at(2 * r, 2 * c), samples[size_t(4 * r + c)]) << r << "," << c;
}

TEST_F(PaperResize, AScaledPaperTilesWithoutASeam) {
  // Columns 0, 200, 0, 200 repeat with period 2: the sample between the last and the first column
  // must equal the one between columns 1 and 2, as it would inside the paper.
  std::vector<uint8_t> stripes;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) stripes.push_back(uint8_t(c % 2 ? 200 : 0));
  Texture paper(4, 4, stripes);
  Texture doubled(resize_paper_texture(paper.handle, 2 * 65536));
  ASSERT_NE(doubled.handle, nullptr);
  // Output column 7 lies at source 3.5, between the last column and the wrapped first one, and
  // column 3 at 1.5; both have 200 on the left and 0 on the right. Columns 1 and 5, at 0.5 and
  // 2.5, are the opposite pair.
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(doubled.at(r, 7), doubled.at(r, 3)) << "row " << r;
    EXPECT_EQ(doubled.at(r, 1), doubled.at(r, 5)) << "row " << r;
  }
  // The same along the rows.
  std::vector<uint8_t> bands;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) bands.push_back(uint8_t(r % 2 ? 200 : 0));
  Texture banded(4, 4, bands);
  Texture tall(resize_paper_texture(banded.handle, 2 * 65536));
  ASSERT_NE(tall.handle, nullptr);
  for (int c = 0; c < 8; ++c) EXPECT_EQ(tall.at(7, c), tall.at(3, c)) << "column " << c;
}

TEST_F(PaperResize, SmallAndOddTexturesStayInRange) {
  struct Case {
    int width, height;
    int32_t scale;
  } cases[] = {{1, 1, 3 * 65536}, {2, 1, 2 * 65536}, {3, 2, 5 * 65536 / 2}, {7, 5, 65536 / 3}, {5, 7, 98304}};
  for (const Case& c : cases) {
    std::vector<uint8_t> samples(size_t(c.width * c.height));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(i % 2 ? 255 : 0);  // the sharpest swing
    Texture paper(c.width, c.height, samples);
    Texture scaled(resize_paper_texture(paper.handle, c.scale));
    ASSERT_NE(scaled.handle, nullptr) << c.width << "x" << c.height;
    // Halves round up: width 3 at 2.5 gives 7.5 and so 8. The product is taken in 64 bits before
    // the shift.
    EXPECT_EQ(scaled.width(), (c.width * int64_t(c.scale) + 0x8000) >> 16);
    EXPECT_EQ(scaled.height(), (c.height * int64_t(c.scale) + 0x8000) >> 16);
    EXPECT_EQ(GetHandleSize(scaled.handle), kPaperHeaderSize + scaled.width() * scaled.height());
  }
  // A one-pixel paper scaled up is that pixel everywhere.
  Texture dot(1, 1, {123});
  // Wrapping a one-pixel period makes every neighbour the same pixel, and weights that sum to one
  // return it.
  Texture big(resize_paper_texture(dot.handle, 3 * 65536));
  ASSERT_NE(big.handle, nullptr);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(big.at(r, c), 123);
}

}  // namespace
