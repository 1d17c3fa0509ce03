// Express Texture over a 3000 x 2000 layer of noise with the paper's grain as source, against a
// plain loop of the same formula over flat arrays of the same pixels and grain. One run each;
// both sides start from the same pixels and their results are compared once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <random>
#include <vector>

#include "NoiseDocument.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/StrengthSources.h"
#include "effects/surface/ExpressTexture.h"
#include "picture/model/Picture.h"

namespace {

constexpr int kWidth = 3000, kHeight = 2000;
constexpr int kGrainSide = 256;  // the paper repeats like a paper texture
constexpr double kThresh1 = 1.1, kThresh2 = 0.8, kContrast = 3.0;

const std::vector<uint8_t>& Grain() {
  static const std::vector<uint8_t> grain = [] {
    std::vector<uint8_t> g(size_t(kGrainSide) * kGrainSide);
    std::mt19937 random(29);
    for (uint8_t& v : g) v = uint8_t(random());
    return g;
  }();
  return grain;
}

const std::vector<uint32_t>& Pixels() {
  static const std::vector<uint32_t> pixels = benchdoc::OpaqueNoise(kWidth, kHeight, 7);
  return pixels;
}

// The grain of the whole layer as one flat array, as the plain loop reads it.
const std::vector<uint8_t>& FlatGrain() {
  static const std::vector<uint8_t> flat = [] {
    std::vector<uint8_t> f(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        f[size_t(y) * kWidth + size_t(x)] =
            Grain()[size_t(y & (kGrainSide - 1)) * kGrainSide + size_t(x & (kGrainSide - 1))];
    return f;
  }();
  return flat;
}

// The paper's run as the program's grain reader gives it: the repeating row copied in pieces.
void GrainGet(short row, short column, short count, uint8_t* out) {
  const uint8_t* line = Grain().data() + size_t(row & (kGrainSide - 1)) * kGrainSide;
  for (int done = 0; done < count;) {
    const int at = (column + done) & (kGrainSide - 1), n = std::min(count - done, kGrainSide - at);
    std::memcpy(out + done, line + at, size_t(n));
    done += n;
  }
}

std::vector<uint32_t> PlainLoop() {
  std::vector<uint32_t> out = Pixels();
  auto const T = int16_t(std::trunc(kThresh1 * 255 + 0.5));
  auto const S = int32_t(std::trunc(kThresh2 * 65536 + 0.5));
  auto const C = int32_t(std::trunc(kContrast * kContrast * 65536 + 0.5));
  const uint8_t* grain = FlatGrain().data();
  for (size_t i = 0; i < out.size(); ++i) {
    const uint32_t p = out[i];
    const uint32_t v = effects::express_value(effects::luminance_rounded(p), grain[i], T, S, C);
    out[i] = (p & 0xFF000000u) | v << 16 | v << 8 | v;
  }
  return out;
}

void BM_ExpressTexturePaper(benchmark::State& state) {
  effects_hooks().grain_get = GrainGet;
  picture* pic = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    pic = benchdoc::RefilledPicture(Pixels(), kWidth, kHeight);
    Rect rect{0, 0, kHeight, kWidth};
    state.ResumeTiming();
    benchmark::DoNotOptimize(
        effects::grain_express(pic, &rect, kThresh1, kThresh2, kContrast, 1, false, false));
  }
  effects_hooks().grain_get = nullptr;
  // The same pixels as the plain loop's, checked once outside the timing.
  const std::vector<uint32_t> expected = PlainLoop();
  std::vector<uint32_t> row(kWidth);
  for (short y = 0; y < kHeight; ++y) {
    pic->color_db->pb_get(y, 0, kWidth, row.data());
    for (int x = 0; x < kWidth; ++x)
      if (row[size_t(x)] != expected[size_t(y) * kWidth + size_t(x)])
        return state.SkipWithError("the effect's pixels differ from the plain loop's");
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ExpressTexturePaper)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExpressTextureBaselinePlainLoop(benchmark::State& state) {
  FlatGrain();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<uint32_t> image = Pixels();
    state.ResumeTiming();
    auto const T = int16_t(std::trunc(kThresh1 * 255 + 0.5));
    auto const S = int32_t(std::trunc(kThresh2 * 65536 + 0.5));
    auto const C = int32_t(std::trunc(kContrast * kContrast * 65536 + 0.5));
    const uint8_t* grain = FlatGrain().data();
    for (size_t i = 0; i < image.size(); ++i) {
      const uint32_t p = image[i];
      const uint32_t v = effects::express_value(effects::luminance_rounded(p), grain[i], T, S, C);
      image[i] = (p & 0xFF000000u) | v << 16 | v << 8 | v;
    }
    benchmark::DoNotOptimize(image.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ExpressTextureBaselinePlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
