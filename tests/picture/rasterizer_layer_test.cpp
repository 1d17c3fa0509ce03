// Layers on screen: a layer's tile is sampled into the row buffer, weighed by its layer mask and
// composited onto the band with the layer's combine settings, so that the screen shows what the
// row compositor computes.
#include <gtest/gtest.h>

#include <vector>

#include "composite_reference.h"
#include "picture/model/Compositor.h"
#include "picture/model/LayerCombineSetup.h"
#include "picture/model/LayerMask.h"
#include "picture/display/TileRasterizer.h"
#include "picture_test_support.h"
#include "rasterizer_reference.h"

using namespace picturetest;
using namespace rastertest;

namespace {

// These sizes keep the colour formulas below within one byte: v * 40 reaches 200, h * 6 reaches
// 234 and 255 - h * 5 falls to 60. A larger canvas could spill one channel into the next.
constexpr short kHeight = 6, kWidth = 40;

// Holds the same layer twice, as planes in the model and as flat arrays for the rasterizer. Both
// copies must stay equal pixel for pixel, or comparing the two results means nothing.
class LayerRasterTest : public ::testing::Test {
 protected:
  HostLog host_log;
  canvas* doc = nullptr;
  layer* l = nullptr;
  // Pixels beyond the layer's 6 x 40 area stay fully clear, since a top byte of 0xFF means
  // transparent and 0 means opaque.
  std::vector<uint32_t> tile = std::vector<uint32_t>(size_t(kSide) * kSide, 0xFF000000);
  std::vector<uint8_t> mask = std::vector<uint8_t>(size_t(4) * kSide * kSide, 255);

  void SetUp() override {
    composite_start();
    doc = make_document(kHeight, kWidth, 0);
    for (int v = 0; v < kHeight; ++v)
      for (int h = 0; h < kWidth; ++h)
        set_pixel(doc, kColourPlane, v, h, uint32_t((v * 40) << 16 | (h * 6) << 8 | 0x50));
    l = add(doc, make_layer(0, 0, kHeight, kWidth, 0));
    // Every transparency the compositor treats differently, in colours that differ per pixel.
    static const uint32_t kTransparency[] = {0x00, 0x01, 0x40, 0x80, 0xC0, 0xFE, 0xFF};
    for (int v = 0; v < kHeight; ++v) {
      for (int h = 0; h < kWidth; ++h) {
        // Along a row the transparency cycles through all seven values, shifted by one column per
        // row.
        uint32_t p =
            kTransparency[(v + h) % 7] << 24 | uint32_t(255 - h * 5) << 16 | uint32_t(v * 30) << 8 | 0xC0;
        set_pixel(l, kColourPlane, v, h, p);
        tile[size_t(v) * kSide + h] = p;
      }
    }
  }
  void TearDown() override { delete doc; }

  // A failed ASSERT_TRUE leaves only this helper, so the calling test would run on with the array
  // still at 255.
  void give_mask() {
    ASSERT_TRUE(initialize_layer_mask(l, Rect{0, 0, kHeight, kWidth}, Rect{0, 0, kHeight, kWidth}, 255));
    for (int v = 0; v < kHeight; ++v) {
      for (int h = 0; h < kWidth; ++h) {
        // Columns 0, 5, 10 ... get 255 and columns 1, 6, 11 ... get 0; the others vary, for
        // example v = 2, h = 3 gives 74 + 33 = 107.
        uint8_t m = uint8_t(h % 5 == 0 ? 255 : h % 5 == 1 ? 0 : (v * 37 + h * 11) & 0xFF);
        l->layer_mask->database->pb_put_mask_packed(v, h, 1, &m);
        // Mask rows are four tiles wide, so the stride is 4 * kSide although only the first
        // quarter is filled.
        mask[size_t(v) * 4 * kSide + h] = m;
      }
    }
  }

  std::vector<uint32_t> document_band() const {
    std::vector<uint32_t> band(size_t(kHeight) * kWidth);
    for (int v = 0; v < kHeight; ++v)
      for (int h = 0; h < kWidth; ++h) band[size_t(v) * kWidth + h] = get_pixel(doc, kColourPlane, v, h);
    return band;
  }

  std::vector<uint32_t> composited_band() const {
    std::vector<uint32_t> band(size_t(kHeight) * kWidth);
    for (short v = 0; v < kHeight; ++v) pb_get_composited(doc, v, 0, kWidth, band.data() + v * kWidth, false);
    return band;
  }

  // Starts from the bare document and draws the layer over it; a null mask_src means no mask
  // weighs the layer.
  std::vector<uint32_t> screen_band(short mode, uint8_t const* mask_src) const {
    std::vector<uint32_t> band = document_band();
    const Rect bounds{0, 0, kHeight, kWidth};
    const int32_t origin[2] = {0, 0};
    // RasterizeTile is not handed the layer, so its combine settings have to be set up before the
    // call.
    float_combine_setup(l, false);
    RasterizeTile(mode, transform(zoom_view(1.0)), bounds, origin, tile.data(), Rect{0, 0, kSide, kSide},
                  kSide, Rect{0, 0, kHeight, kWidth}, band.data(), bounds, display_row_buffer(kWidth), {},
                  mask_src, kOne);
    return band;
  }
};

TEST_F(LayerRasterTest, LayerWithoutMaskShowsWhatTheCompositorComputes) {
  EXPECT_EQ(screen_band(kRasterLayer, nullptr), composited_band());
}

TEST_F(LayerRasterTest, LayerMaskWeighsLikeTheCompositor) {
  give_mask();
  EXPECT_EQ(screen_band(kRasterLayer, mask.data()), composited_band());
}

TEST_F(LayerRasterTest, OpaquePixelUnderAFullMaskShowsExactly) {
  // Mask 255 over an opaque pixel leaves it opaque: the layer's colour replaces the document's.
  give_mask();
  const auto band = screen_band(kRasterLayer, mask.data());
  for (int v = 0; v < kHeight; ++v) {
    // Steps of 5 visit just the columns whose mask is 255. Each row has an opaque pixel among
    // them, such as column 20 in row 1, so no row passes unchecked.
    for (int h = 0; h < kWidth; h += 5) {
      const uint32_t p = tile[size_t(v) * kSide + h];
      if (p >> 24 != 0) continue;
      EXPECT_EQ(band[size_t(v) * kWidth + h] & 0x00FFFFFF, p & 0x00FFFFFF) << v << "," << h;
    }
  }
}

TEST_F(LayerRasterTest, PreviewOfTheCurrentLayerWithoutTablesComposites) {
  EXPECT_EQ(screen_band(kRasterLayerTransfer, nullptr), composited_band());
}

TEST_F(LayerRasterTest, LayerMaskShownInPlaceOfTheLayer) {
  // Mode 7: grey m with transparency m composited onto the document: mask 0 shows opaque black,
  // 255 leaves the document, values between mix.
  give_mask();
  std::vector<uint32_t> band = document_band();
  // The rasterizer overwrites the band in place, so the expected mix needs this copy of the
  // document's pixels.
  const std::vector<uint32_t> before = band;
  const Rect bounds{0, 0, kHeight, kWidth};
  const int32_t origin[2] = {0, 0};
  float_combine_setup(l, false);
  RasterizeMaskTile(kRasterLayerMask, transform(zoom_view(1.0)), bounds, origin, mask.data(),
                    Rect{0, 0, kSide, kSide}, short(4 * kSide), Rect{0, 0, kHeight, kWidth}, band.data(),
                    bounds, display_row_buffer(kWidth), 0, 0);
  for (int v = 0; v < kHeight; ++v) {
    for (int h = 0; h < kWidth; ++h) {
      const uint32_t m = mask[size_t(v) * 4 * kSide + h];
      const size_t i = size_t(v) * kWidth + h;
      // The product repeats m in all four bytes: m = 0x40 gives 0x40404040, transparency and grey
      // alike.
      EXPECT_EQ(band[i], ref_normal(before[i], m * 0x01010101u, 65535)) << v << "," << h;
    }
  }
}

TEST_F(LayerRasterTest, TheRowBufferCoversAWideBand) {
  // A band far wider than any fixed scratch row; at 800 % one tile covers 1920 window pixels.
  constexpr int kWide = 1920;
  std::vector<uint32_t> band(kWide, 0x00000000);
  const Rect bounds{0, 0, 1, kWide};
  const int32_t origin[2] = {0, 0};
  // The top byte is 0, so these pixels are opaque and the band should show the column number
  // itself.
  const auto wide_tile = make_tile([](int, int c) { return uint32_t(c); });
  float_combine_setup(l, false);
  RasterizeTile(kRasterLayer, transform(zoom_view(8.0)), bounds, origin, wide_tile.data(),
                Rect{0, 0, kSide, kSide}, kSide, Rect{0, 0, kSide, kSide}, band.data(), bounds,
                display_row_buffer(kWide), {}, nullptr, 8 * kOne);
  // Eight window pixels share one tile column: x = 0 .. 7 show 0 and x = 1919 shows 239. ASSERT
  // stops at the first mismatch instead of reporting up to 1920.
  for (int x = 0; x < kWide; ++x) ASSERT_EQ(band[size_t(x)], uint32_t(x / 8)) << x;
}

}  // namespace
