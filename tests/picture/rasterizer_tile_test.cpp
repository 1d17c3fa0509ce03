// The document colour plane on screen: nearest-pixel sampling through the view, the checkerboard of
// a hidden document and the transfer tables of a tonal-adjustment preview.
#include <gtest/gtest.h>

#include <vector>

#include "picture/display/RasterizeTransfer.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/display/TileRasterizer.h"
#include "rasterizer_reference.h"

using namespace rastertest;

namespace {

constexpr uint32_t kUntouched = 0xA5A5A5A5;

// A tile in which every pixel differs from its neighbours: row in green, column in blue, a mask in
// the top byte.
uint32_t pattern(int r, int c) { return uint32_t((r * 7 + c) & 0xFF) << 24 | uint32_t(r) << 8 | uint32_t(c); }

struct ViewCase {
  const char* name;
  double zoom, degrees;
  int32_t ox, oy;  // source position of the band's top-left pixel
};

// Band 96 x 80 at window (10, 20); tile at plane (240, 480) so that the tile corner matters.
const Rect kBand{20, 10, 100, 106};
const Rect kTileRect{240, 480, 480, 720};

const ViewCase kViews[] = {
    {"at100", 1.0, 0, (480 + 100) * kOne, (240 + 50) * kOne},
    // Rows and columns begin left of and above the tile: the first covered pixel starts each row.
    {"at100_over_the_corner", 1.0, 0, (480 - 13) * kOne, (240 - 9) * kOne},
    {"at100_over_the_far_corner", 1.0, 0, (480 + 200) * kOne, (240 + 190) * kOne},
    {"at300", 3.0, 0, (480 + 7) * kOne + 0x4000, (240 + 3) * kOne},
    {"at33", 0.33, 0, (480 + 2) * kOne, (240 + 5) * kOne},
    {"rotated30", 1.0, 30, (480 + 60) * kOne, (240 + 10) * kOne},
    {"rotated90", 1.0, 90, (480 + 150) * kOne, (240 + 20) * kOne},
    {"rotated180", 1.0, 180, (480 + 150) * kOne, (240 + 200) * kOne},
    {"rotated_minus45_at150", 1.5, -45, (480 + 20) * kOne, (240 + 120) * kOne},
};

class ViewTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewTest, EveryCoveredPixelTakesTheNearestTilePixel) {
  ViewCase const& vc = GetParam();
  const View v = zoom_view(vc.zoom, vc.degrees);
  const auto tile = make_tile(pattern);
  const int width = kBand.right - kBand.left, height = kBand.bottom - kBand.top;
  std::vector<uint32_t> band(size_t(width) * height, kUntouched);
  const Rect dest{22, 13, 95, 100};  // a part of the band
  const int32_t origin[2] = {vc.ox, vc.oy};
  RasterizeTile(kRasterCopy, transform(v), dest, origin, tile.data(), kTileRect, kSide,
                Rect{0, 0, kSide, kSide}, band.data(), kBand, nullptr, {}, nullptr, zoom_fixed(vc.zoom));
  const auto want =
      expected_band(std::vector<uint32_t>(band.size(), kUntouched), kBand, dest, v,
                    vc.ox - (kTileRect.left << 16), vc.oy - (kTileRect.top << 16), kSide * kOne, kSide * kOne,
                    [&](uint32_t, int r, int c) { return tile[size_t(r) * kSide + c]; });
  int covered = 0;
  for (size_t i = 0; i < band.size(); ++i) covered += want[i] != kUntouched;
  EXPECT_GT(covered, 0);
  for (size_t i = 0; i < band.size(); ++i)
    ASSERT_EQ(band[i], want[i]) << "window pixel " << kBand.left + int(i) % width << ","
                                << kBand.top + int(i) / width;
}

INSTANTIATE_TEST_SUITE_P(Views, ViewTest, ::testing::ValuesIn(kViews),
                         [](auto const& info) { return info.param.name; });

TEST(TileRasterizerTest, OneToOneAtFullSizeAndTheFirstCoveredPixelStartsARow) {
  // Worked by hand: band 8 x 2 at the window origin, the view three pixels left of the tile.
  const auto tile = make_tile(pattern);
  std::vector<uint32_t> band(16, kUntouched);
  const Rect bounds{0, 0, 2, 8};
  const int32_t origin[2] = {-3 * kOne, 4 * kOne};
  RasterizeTile(kRasterCopy, transform(zoom_view(1.0)), bounds, origin, tile.data(), Rect{0, 0, kSide, kSide},
                kSide, Rect{0, 0, kSide, kSide}, band.data(), bounds, nullptr, {}, nullptr, kOne);
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(band[size_t(row * 8 + i)], kUntouched);
    for (int i = 3; i < 8; ++i) EXPECT_EQ(band[size_t(row * 8 + i)], pattern(4 + row, i - 3));
  }
}

TEST(TileRasterizerTest, HiddenDocumentShowsAWindowAlignedCheckerboard) {
  const Rect bounds{0, 0, 24, 24};
  std::vector<uint32_t> band(24 * 24, kUntouched);
  const int32_t origin[2] = {0, 0};
  RasterizeTile(kRasterChecker, transform(zoom_view(1.0)), bounds, origin, nullptr, Rect{0, 0, kSide, kSide},
                kSide, Rect{0, 0, kSide, kSide}, band.data(), bounds, nullptr, {}, nullptr, kOne);
  struct {
    int x, y;
    uint32_t colour;
  } const kSquares[] = {{0, 0, 0x00CCCCCC}, {7, 7, 0x00CCCCCC},  {8, 0, 0x00FFFFFF},  {0, 8, 0x00FFFFFF},
                        {8, 8, 0x00CCCCCC}, {23, 8, 0x00FFFFFF}, {16, 15, 0x00FFFFFF}};
  for (auto const& s : kSquares) EXPECT_EQ(band[size_t(s.y * 24 + s.x)], s.colour) << s.x << "," << s.y;
}

TEST(TileRasterizerTest, CheckerboardFollowsWindowCoordinatesNotTheBand) {
  // A band starting at window (5, 3): its first pixel lies in square (0, 0), grey; window x 8 white.
  const Rect bounds{3, 5, 4, 13};
  std::vector<uint32_t> band(8, kUntouched);
  const int32_t origin[2] = {0, 0};
  RasterizeTile(kRasterChecker, transform(zoom_view(1.0)), bounds, origin, nullptr, Rect{0, 0, kSide, kSide},
                kSide, Rect{0, 0, kSide, kSide}, band.data(), bounds, nullptr, {}, nullptr, kOne);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(band[size_t(i)], 5 + i < 8 ? 0x00CCCCCCu : 0x00FFFFFFu) << i;
}

TEST(TileRasterizerTest, TransferTablesChangeColourAndKeepTheTopByte) {
  uint8_t inverse[256], half[256], plus[256];
  for (int i = 0; i < 256; ++i) {
    inverse[i] = uint8_t(255 - i);
    half[i] = uint8_t(i / 2);
    plus[i] = uint8_t(std::min(255, i + 10));
  }
  ScopedHook tables(transfer_tables(), TransferTableSet{inverse, half, plus, nullptr, false});
  const auto tile = make_tile([](int, int c) { return c == 0 ? 0x40102030u : 0x00FF80F8u; });
  const Rect bounds{0, 0, 1, 2};
  std::vector<uint32_t> band(2, kUntouched);
  const int32_t origin[2] = {0, 0};
  RasterizeTile(kRasterTransfer, transform(zoom_view(1.0)), bounds, origin, tile.data(),
                Rect{0, 0, kSide, kSide}, kSide, Rect{0, 0, kSide, kSide}, band.data(), bounds, nullptr, {},
                nullptr, kOne);
  EXPECT_EQ(band[0], 0x40EF103Au);  // 255 - 0x10, 0x20 / 2, 0x30 + 10
  EXPECT_EQ(band[1], 0x000040FFu);  // 255 - 0xFF, 0x80 / 2, 0xF8 + 10 held at 255
}

TEST(TileRasterizerTest, WithoutTablesThePreviewShowsThePixelUnchanged) {
  ScopedHook tables(transfer_tables(), TransferTableSet{});
  const auto tile = make_tile(pattern);
  const Rect bounds{0, 0, 1, 4};
  std::vector<uint32_t> band(4, kUntouched);
  const int32_t origin[2] = {0, 0};
  RasterizeTile(kRasterTransfer, transform(zoom_view(1.0)), bounds, origin, tile.data(),
                Rect{0, 0, kSide, kSide}, kSide, Rect{0, 0, kSide, kSide}, band.data(), bounds, nullptr, {},
                nullptr, kOne);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(band[size_t(i)], pattern(0, i));
}

TEST(TileRasterizerTest, MaskModesDrawNothingThroughTheColourRasterizer) {
  const auto tile = make_tile(pattern);
  const Rect bounds{0, 0, 1, 4};
  for (short mode = kRasterMaskGrey; mode <= kRasterMaskOverlayInverted; ++mode) {
    std::vector<uint32_t> band(4, kUntouched);
    const int32_t origin[2] = {0, 0};
    RasterizeTile(mode, transform(zoom_view(1.0)), bounds, origin, tile.data(), Rect{0, 0, kSide, kSide},
                  kSide, Rect{0, 0, kSide, kSide}, band.data(), bounds, nullptr, {}, nullptr, kOne);
    EXPECT_EQ(band, std::vector<uint32_t>(4, kUntouched)) << mode;
  }
}

}  // namespace

namespace {

TEST(TileRasterizerTest, ARectangleReachingBeyondTheBandFillsOnlyTheBand) {
  // Band 8 x 4 at window (10, 20); the rectangle to fill starts 3 columns and 2 rows before it and
  // ends beyond it (the sanitizer build catches a write outside the band). Each band pixel (X, Y)
  // samples origin + (X - 7, Y - 18) of the tile.
  const auto tile = make_tile(pattern);
  const Rect bounds{20, 10, 24, 18}, dest{18, 7, 26, 21};
  std::vector<uint32_t> band(32, kUntouched);
  const int32_t origin[2] = {5 * kOne, 9 * kOne};
  RasterizeTile(kRasterCopy, transform(zoom_view(1.0)), dest, origin, tile.data(), Rect{0, 0, kSide, kSide},
                kSide, Rect{0, 0, kSide, kSide}, band.data(), bounds, nullptr, {}, nullptr, kOne);
  for (int Y = 20; Y < 24; ++Y)
    for (int X = 10; X < 18; ++X)
      EXPECT_EQ(band[size_t((Y - 20) * 8 + (X - 10))], pattern(9 + Y - 18, 5 + X - 7)) << X << "," << Y;
}

}  // namespace
