// Mask planes on screen: the mask as grey in place of the document, through the alpha transfer table,
// and as a coloured overlay.
#include <gtest/gtest.h>

#include <vector>

#include "picture/display/RasterizeTransfer.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/display/TileRasterizer.h"
#include "rasterizer_reference.h"

using namespace rastertest;

namespace {

constexpr short kStoreRow = 4 * kSide;  // a mask store tile holds four mask tiles side by side

// A mask store tile whose second mask tile (column 1 of 4) holds `f(row, col)`; the others hold 77.
std::vector<uint8_t> mask_store(uint8_t (*f)(int, int)) {
  std::vector<uint8_t> s(size_t(kStoreRow) * kSide, 77);
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c) s[size_t(r) * kStoreRow + kSide + c] = f(r, c);
  return s;
}

uint8_t ramp(int r, int c) { return uint8_t(r * 16 + c); }

// Draws one band row of `n` pixels with the mask tile, starting at mask column `col`.
std::vector<uint32_t> draw(short mode, std::vector<uint8_t> const& store, std::vector<uint32_t> band, int row,
                           int col, uint32_t colour = 0, uint16_t opacity = 0) {
  const Rect bounds{0, 0, 1, short(band.size())};
  const int32_t origin[2] = {(512 + col) * kOne, row * kOne};  // the tile's plane rectangle starts at x 512
  RasterizeMaskTile(mode, transform(zoom_view(1.0)), bounds, origin, store.data() + kSide,
                    Rect{0, 512, kSide, 752}, kStoreRow, Rect{0, 0, kSide, kSide}, band.data(), bounds,
                    nullptr, colour, opacity);
  return band;
}

TEST(MaskRasterTest, MaskShownAsGreyInPlaceOfTheDocument) {
  const auto store = mask_store(ramp);
  const auto band = draw(kRasterMaskGrey, store, std::vector<uint32_t>(4, 0xDEADBEEF), 2, 5);
  // Row 2, columns 5 .. 8: 37 .. 40.
  EXPECT_EQ(band, (std::vector<uint32_t>{37 * 0x010101u, 38 * 0x010101u, 39 * 0x010101u, 40 * 0x010101u}));
}

TEST(MaskRasterTest, MaskThroughTheAlphaTransferTable) {
  uint8_t alpha[256];
  for (int i = 0; i < 256; ++i) alpha[i] = uint8_t(255 - i);
  ScopedHook tables(transfer_tables(), TransferTableSet{nullptr, nullptr, nullptr, alpha, false});
  const auto store = mask_store(ramp);
  const auto band = draw(kRasterMaskGreyTransfer, store, std::vector<uint32_t>(2, 0), 0, 0);
  EXPECT_EQ(band, (std::vector<uint32_t>{255 * 0x010101u, 254 * 0x010101u}));
}

TEST(MaskRasterTest, OverlayMixesTheColourByMaskAndOpacity) {
  // Mask bytes across the row: 0, 255, 128, 64. With opacity 0x8000, mask 0 mixes the colour in at
  // (255 x 0x8000 + 0x8000) >> 8 = 0x8000 (one half); 255 leaves the pixel.
  const auto store = mask_store([](int, int c) {
    return uint8_t(c == 0 ? 0 : c == 1 ? 255 : c == 2 ? 128 : 64);
  });
  const uint32_t base = 0x00204060, colour = 0x00FF0000;
  struct Case {
    short mode;
    uint32_t weight[4];  // 16-bit mix weights, 0 for untouched
  } const kCases[] = {
      {kRasterMaskOverlay, {0x8000, 0, (127u * 0x8000 + 0x8000) >> 8, (191u * 0x8000 + 0x8000) >> 8}},
      {kRasterMaskOverlayInverted,
       {0, (255u * 0x8000 + 0x8000) >> 8, (128u * 0x8000 + 0x8000) >> 8, (64u * 0x8000 + 0x8000) >> 8}},
  };
  for (auto const& k : kCases) {
    const auto band = draw(k.mode, store, std::vector<uint32_t>(4, 0x80000000u | base), 0, 0, colour, 0x8000);
    for (int i = 0; i < 4; ++i) {
      if (k.weight[i] == 0) {
        EXPECT_EQ(band[size_t(i)], 0x80000000u | base) << k.mode << " " << i;
        continue;
      }
      // Each channel moves from the pixel toward the colour by weight / 65536; the top byte is 0.
      for (int shift : {0, 8, 16}) {
        const double from = (base >> shift) & 0xFF, to = (colour >> shift) & 0xFF;
        const double want = from + (to - from) * k.weight[i] / 65536.0;
        EXPECT_NEAR(double((band[size_t(i)] >> shift) & 0xFF), want, 1.0)
            << k.mode << " " << i << " " << shift;
      }
      EXPECT_EQ(band[size_t(i)] >> 24, 0u);
    }
  }
}

TEST(MaskRasterTest, ReadsItsOwnQuarterOfTheStoreTile) {
  // A span that leaves the mask tile on the right stops there instead of reading its neighbour.
  const auto store = mask_store([](int, int) { return uint8_t(5); });
  const auto band = draw(kRasterMaskGrey, store, std::vector<uint32_t>(6, 0xDEADBEEF), 0, kSide - 3);
  EXPECT_EQ(band, (std::vector<uint32_t>{5 * 0x010101u, 5 * 0x010101u, 5 * 0x010101u, 0xDEADBEEF, 0xDEADBEEF,
                                         0xDEADBEEF}));
}

TEST(MaskRasterTest, ColourModesDrawNothingThroughTheMaskRasterizer) {
  const auto store = mask_store(ramp);
  for (short mode : {kRasterCopy, kRasterChecker, kRasterLayer, kRasterDocumentDepth, kRasterImpasto}) {
    EXPECT_EQ(draw(mode, store, std::vector<uint32_t>(2, 7), 0, 0), std::vector<uint32_t>(2, 7)) << mode;
  }
}

}  // namespace
