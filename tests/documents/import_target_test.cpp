// Where the image readers put their rows: gathered a tile's height at a time and put as one
// rectangle, with rows that come out of order, rows made in place and rows never put.

#include <gtest/gtest.h>

#include "documents/opening/ImportTarget.h"
#include "image_format_support.h"
#include "raster/RasterTypes.h"

namespace {

using namespace imagetest;

constexpr std::uint32_t kFill = 0x00FFFFFF;

std::uint32_t Value(int v, int h) { return std::uint32_t(v) << 12 | std::uint32_t(h); }

class ImportTargetRows : public ::testing::Test {
 protected:
  ShownAlerts shown_;
};

TEST_F(ImportTargetRows, BandsAcrossTilesKeepEveryRowWhereverItWasMade) {
  // Two tile boundaries down and one across, so the bands cover whole tiles and edge tiles.
  short const height = 2 * kTileSide + 20, width = kTileSide + 10;
  short const skipped = kTileSide + 5;  // put last, after the others
  short const missing = height - 3;     // never put: keeps the fill
  ImportTarget target;
  ASSERT_TRUE(target.Begin(height, width, Utf8("rows.png"), false, kFill));
  std::vector<std::uint32_t> own(std::size_t(width), 0);
  auto put = [&](short v) {
    // Odd rows are made in the target's buffer, even ones in a buffer of the reader's own.
    std::uint32_t* row = v % 2 ? target.RowBuffer(v) : own.data();
    ASSERT_NE(row, nullptr);
    for (short h = 0; h < width; ++h) row[h] = Value(v, h);
    EXPECT_TRUE(target.PutRow(v, row)) << "row " << v;
  };
  for (short v = 0; v < height; ++v)
    if (v != skipped && v != missing) put(v);
  put(skipped);
  DocumentHolder doc(target.Finish(false));
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->height, height);
  ASSERT_EQ(doc->width, width);
  std::vector<std::uint32_t> const got = Pixels(doc.doc);
  for (short v = 0; v < height; ++v)
    for (short h = 0; h < width; h += 7) {
      std::uint32_t const want = v == missing ? kFill : Value(v, h);
      ASSERT_EQ(got[std::size_t(v) * std::size_t(width) + std::size_t(h)], want) << v << ", " << h;
    }
}

TEST_F(ImportTargetRows, AReaderStoppingHalfWayPutsWhatItGathered) {
  short const height = kTileSide + 40, width = 30;
  ImportTarget target;
  ASSERT_TRUE(target.Begin(height, width, Utf8("cut.png"), false, kFill));
  std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
  for (short v = 0; v < kTileSide + 10; ++v) {
    std::fill(row.begin(), row.end(), Value(v, 1));
    target.PutRow(v, row.data());
  }
  DocumentHolder doc(target.Finish(false));
  ASSERT_TRUE(doc);
  std::vector<std::uint32_t> const got = Pixels(doc.doc);
  EXPECT_EQ(got[std::size_t(kTileSide + 9) * width], Value(kTileSide + 9, 1)) << "the band still gathering";
  EXPECT_EQ(got[std::size_t(kTileSide + 10) * width], kFill) << "a row never read";
}

}  // namespace
