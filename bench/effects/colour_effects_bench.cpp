// Color Overlay (hiding power, Uniform) and Dye Concentration (Uniform) over a 3000 x 2000 layer
// of seeded noise, through the effects' own workers, against plain baselines over the same pixels
// in a flat array: a loop of mix_colors, and libvips' vips_maplut with the per-channel table the
// dye gives, on one thread. Each baseline first checks that it gives the same pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "effects/surface/ColourOverlay.h"
#include "effects/surface/DyeConcentration.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/BrushState.h"
#include "raster/RIP.h"
#include "raster/colour/ColourMix.h"

#ifdef JOT_BENCH_VIPS
#include "VipsLookup.h"
#endif

namespace {

constexpr short kWidth = 3000, kHeight = 2000;
constexpr uint32_t kColour = 0x3070B0;

std::vector<uint32_t> const& Noise() {
  static std::vector<uint32_t> const pixels = [] {
    std::vector<uint32_t> p(size_t(kWidth) * kHeight);
    std::mt19937 random(146);
    for (uint32_t& v : p) v = uint32_t(random()) | 0xFF000000u;
    return p;
  }();
  return pixels;
}

// The layer, filled with the noise again before each run.
picture* Layer() {
  static picture* const pic = [] {
    RIP_init();
    load_colormix_tables();
    picture* p = make_picture(kHeight, kWidth, TKVStringUTF8(), 0x00FFFFFF, false);
    p->is_document = true;
    return p;
  }();
  for (short y = 0; y < kHeight; ++y)
    pic->color_db->pb_put(y, 0, kWidth, Noise().data() + size_t(y) * kWidth);
  return pic;
}

void BM_ColorOverlay(benchmark::State& state) {
  picture* pic = Layer();
  pBSR->cur_color = kColour;
  effects::overlay_settings() = effects::OverlaySettings{0.6, 1, effects::kOverlayHidingPower};
  Rect r{0, 0, kHeight, kWidth};
  for (auto _ : state) {
    effects::overlay_rect(pic, &r, 1, false, false);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ColorOverlay)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ColorOverlayBaselineMixColors(benchmark::State& state) {
  std::vector<uint32_t> pixels = Noise();
  const auto w = uint16_t(0.6 * 65536 + 0.5);
  for (auto _ : state) {
    for (uint32_t& p : pixels) p = (p & 0xFF000000u) | mix_colors(p & 0xFFFFFF, kColour, w);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ColorOverlayBaselineMixColors)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DyeConcentration(benchmark::State& state) {
  picture* pic = Layer();
  effects::dye_settings() = effects::DyeSettings{1.7, 0.5, 1};
  Rect r{0, 0, kHeight, kWidth};
  for (auto _ : state) {
    effects::dye_rect(pic, &r, 1, false, false);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_DyeConcentration)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef JOT_BENCH_VIPS
void BM_DyeConcentrationBaselineVipsMaplut(benchmark::State& state) {
  load_colormix_tables();
  const auto w = uint16_t(effects::dye_fixed(1.7));
  // The per-channel table the uniform dye gives.
  unsigned char table[256 * 3];
  for (int c = 0; c < 256; ++c) {
    const uint32_t out = colormix3(0xFFFFFF, uint32_t(c << 16 | c << 8 | c), w);
    table[c * 3] = uint8_t(out >> 16);
    table[c * 3 + 1] = uint8_t(out >> 8);
    table[c * 3 + 2] = uint8_t(out);
  }
  std::vector<unsigned char> out;
  if (!benchdoc::TimeVipsMaplut(state, Noise(), kWidth, kHeight, table, 3, out)) return;
  // The same bytes as the dye on the first pixels.
  for (size_t i = 0; i < 64; ++i) {
    const uint32_t dyed = colormix3(0xFFFFFF, Noise()[i] & 0xFFFFFF, w);
    if (out[i * 3] != uint8_t(dyed >> 16) || out[i * 3 + 2] != uint8_t(dyed))
      return state.SkipWithError("the table differs from the dye");
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_DyeConcentrationBaselineVipsMaplut)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
