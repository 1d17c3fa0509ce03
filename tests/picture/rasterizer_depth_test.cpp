// Impasto on screen: depth planes added and combined into depth bands, and a band of colours shaded
// by the slope of the depth under it through the same environment map as the composited rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "outside/lumivane/Depth.h"
#include "outside/lumivane/Emap.h"
#include "outside/lumivane/Shading.h"
#include "picture/display/TileRasterizer.h"
#include "rasterizer_reference.h"

using namespace rastertest;

namespace {

constexpr uint32_t kFreshRow = 0xFF080000;  // a depth band before any plane: flat, fully shown
constexpr uint32_t kFlatStored = 32768;     // a stored height on the flat canvas

void draw_row(short mode, std::vector<uint32_t> const& tile, std::vector<uint32_t>& band,
              RasterExtra extra = {}, double zoom = 1.0) {
  const Rect bounds{0, 0, 1, short(band.size())};
  const int32_t origin[2] = {0, 0};
  RasterizeTile(mode, transform(zoom_view(zoom)), bounds, origin, tile.data(), Rect{0, 0, kSide, kSide},
                kSide, Rect{0, 0, kSide, kSide}, band.data(), bounds, display_row_buffer(int(band.size())),
                extra, nullptr, zoom_fixed(zoom));
}

TEST(DepthRasterTest, DocumentDepthIsAddedIntoTheBand) {
  // Stored heights 32768 + 10 c: relief 10 c on top of the flat row level 0x080000.
  const auto tile = make_tile([](int, int c) { return kFlatStored + uint32_t(c) * 10; });
  std::vector<uint32_t> band(5, kFreshRow);
  draw_row(kRasterDocumentDepth, tile, band);
  EXPECT_EQ(band, (std::vector<uint32_t>{0xFF080000, 0xFF08000A, 0xFF080014, 0xFF08001E, 0xFF080028}));
}

TEST(DepthRasterTest, DocumentDepthWithoutATileDrawsNothing) {
  std::vector<uint32_t> band(3, kFreshRow);
  const Rect bounds{0, 0, 1, 3};
  const int32_t origin[2] = {0, 0};
  RasterizeTile(kRasterDocumentDepth, transform(zoom_view(1.0)), bounds, origin, nullptr,
                Rect{0, 0, kSide, kSide}, kSide, Rect{0, 0, kSide, kSide}, band.data(), bounds,
                display_row_buffer(3), {}, nullptr, kOne);
  EXPECT_EQ(band, std::vector<uint32_t>(3, kFreshRow));
}

TEST(DepthRasterTest, LayerDepthIsCombinedByItsPaintsCoverage) {
  // Relief 100 everywhere, added; the layer's colour is opaque, half clear (0x80) and clear across
  // the row, so the relief counts by 255, 127 and 0 of 255: 100, 100 x 127 / 255 = 49.8 -> 50, 0.
  Lumivane::depth_combine_setup(Lumivane::kDepthAdd);
  const auto depth = make_tile([](int, int) { return kFlatStored + 100; });
  const auto colour = make_tile([](int, int c) {
    return c % 3 == 0 ? 0x00FFFFFFu : c % 3 == 1 ? 0x80FFFFFFu : 0xFFFFFFFFu;
  });
  std::vector<uint32_t> with_colour(3, kFreshRow), without(3, kFreshRow);
  draw_row(kRasterLayerDepth, depth, with_colour, RasterExtra{colour.data(), nullptr});
  draw_row(kRasterLayerDepth, depth, without);
  EXPECT_EQ(with_colour, (std::vector<uint32_t>{0xFF080064, 0xFF080032, 0xFF080000}));
  EXPECT_EQ(without, std::vector<uint32_t>(3, 0xFF080064));
  Lumivane::depth_combine_setup(Lumivane::kDepthNone);
}

TEST(DepthRasterTest, LayerDepthWithColourCoversAWideBand) {
  // At 800 % a tile spans 1920 window pixels: depths and colours need twice that in scratch.
  Lumivane::depth_combine_setup(Lumivane::kDepthAdd);
  const auto depth = make_tile([](int, int c) { return kFlatStored + uint32_t(c); });
  const auto colour = make_tile([](int, int) { return 0x00000000u; });
  std::vector<uint32_t> band(1920, kFreshRow);
  draw_row(kRasterLayerDepth, depth, band, RasterExtra{colour.data(), nullptr}, 8.0);
  for (int x = 0; x < 1920; ++x) ASSERT_EQ(band[size_t(x)], kFreshRow + uint32_t(x / 8)) << x;
  Lumivane::depth_combine_setup(Lumivane::kDepthNone);
}

// A depth field with a margin of one pixel on the left and on top, as the shading reads the left and
// upper neighbour of every sampled pixel.
struct DepthField {
  static constexpr int kStride = kSide + 1;
  std::vector<uint32_t> store = std::vector<uint32_t>(size_t(kStride) * (kSide + 1));
  explicit DepthField(uint32_t (*h)(int, int)) {
    for (int r = -1; r < kSide; ++r)
      for (int c = -1; c < kSide; ++c) store[size_t(r + 1) * kStride + (c + 1)] = 0xFF000000u | h(r, c);
  }
  uint32_t const* tile() const { return store.data() + kStride + 1; }
};

std::vector<uint32_t> shade_on_screen(DepthField const& field, CEmap const& light, std::vector<uint32_t> band,
                                      int row) {
  const Rect bounds{0, 0, 1, short(band.size())};
  const int32_t origin[2] = {0, row * kOne};
  RasterizeTile(kRasterImpasto, transform(zoom_view(1.0)), bounds, origin, field.tile(),
                Rect{0, 0, kSide, kSide}, DepthField::kStride, Rect{0, 0, kSide, kSide}, band.data(), bounds,
                nullptr, RasterExtra{nullptr, &light}, nullptr, kOne);
  return band;
}

std::vector<uint32_t> colours(int n) {
  std::vector<uint32_t> c(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    c[size_t(i)] = 0x40000000u | uint32_t(i * 37 % 256) << 16 | uint32_t(200 - i) << 8 | 0x30;
  return c;
}

TEST(ImpastoRasterTest, FlatDepthLeavesTheColourAsItIs) {
  // On a flat surface the normal is (0, 0): every light falls as on the flat canvas, which the map
  // takes as its unit, so only the colour decides the shade.
  const DepthField flat([](int, int) { return 0x080000u; });
  const CEmap light;
  const auto before = colours(16);
  const auto after = shade_on_screen(flat, light, before, 5);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after[size_t(i)], before[size_t(i)] & 0x00FFFFFF) << i;
}

TEST(ImpastoRasterTest, SlopesShadeAsTheCompositorShadesThem) {
  struct Case {
    const char* name;
    uint32_t (*height)(int, int);
  } const kCases[] = {
      {"rising to the right", [](int, int c) { return uint32_t(0x080000 + c * 400); }},
      {"rising downward", [](int r, int) { return uint32_t(0x080000 + r * 400); }},
      {"falling to the right", [](int, int c) { return uint32_t(0x080000 + 100000 - c * 700); }},
      {"bumps", [](int r, int c) { return uint32_t(0x080000 + (r * 31 + c * 17) % 9 * 300); }},
  };
  const CEmap light;
  for (auto const& k : kCases) {
    const DepthField field(k.height);
    const int row = 7, n = 20;
    const auto before = colours(n);
    const auto screen = shade_on_screen(field, light, before, row);
    std::vector<uint32_t> depth(static_cast<size_t>(n)), above(static_cast<size_t>(n)), composited = before;
    for (int i = 0; i < n; ++i) {
      depth[size_t(i)] = 0xFF000000u | k.height(row, i);
      above[size_t(i)] = 0xFF000000u | k.height(row - 1, i);
    }
    Lumivane::apply_impasto(&light, composited.data(), depth.data(), above.data(), n);
    // The first composited pixel has no left neighbour in its run; the rest are compared.
    for (int i = 1; i < n; ++i) {
      for (int shift : {0, 8, 16}) {
        const int s = int((screen[size_t(i)] >> shift) & 0xFF),
                  c = int((composited[size_t(i)] >> shift) & 0xFF);
        EXPECT_LE(std::abs(s - c), 3) << k.name << " pixel " << i << " shift " << shift;
      }
    }
  }
}

TEST(ImpastoRasterTest, TheLightRecordTakesTheLightingsDirection) {
  const CLight overhead{0.0f, 0.6f, 0.8f, 1, 1, 1, 1, 0.3f, 16};
  const CEmap light(&overhead, 1);
  const DepthField flat([](int, int) { return 0x080000u; });
  shade_on_screen(flat, light, colours(2), 0);
  // Direction (0, 0.6, 0.8) in units of 1/4096.
  EXPECT_EQ(rtP.light[0], 0);
  EXPECT_EQ(rtP.light[1], 2458);
  EXPECT_EQ(rtP.light[2], 3277);
  // The rest of the record keeps its initial content.
  const float floats[6] = {0.4f, 0.6f, 0.0f, 1.0f, 1.0f, 1.0f};
  EXPECT_EQ(std::memcmp(rtP.direction, floats, 12), 0);
  EXPECT_EQ(std::memcmp(rtP.colour, floats + 3, 12), 0);
  EXPECT_EQ(rtP.light[3], 0);
  EXPECT_EQ(rtP.tint, 0x00FFFFFFu);
  EXPECT_EQ(rtP.gain[0], 4096);
  EXPECT_EQ(rtP.gain[1], 4096);
  EXPECT_EQ(rtP.gain[2], 4096);
}

}  // namespace
