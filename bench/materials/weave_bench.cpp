// Painting 3000 x 2000 pixels with the default weave, flat and shaded: weave_start and weave_get
// row by row (the paint source the fills use), against a plain per-pixel loop over the same
// tables (drawdown, warp and weft colours, the cell's bands). Both fill the whole area once per
// iteration; their pixels are checked equal before timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "materials/weaves/WeaveRender.h"
#include "materials/weaves/Weaving.h"

namespace {

constexpr int kWidth = 3000;
constexpr int kHeight = 2000;
constexpr Rect kArea{0, 0, kHeight, kWidth};

void MakeWeave(int16_t look) {
  WeavingPtr w = new_weaving();
  w->fiber_type = look;
  if (look == kFibreShaded) {
    // Gaps wide enough that every band of the shaded cell shows.
    w->warp_width = w->weft_height = 4;
    w->warp_gap = w->weft_gap = 3;
  }
  set_global_weaving(std::move(w), "bench");
}

void SourceFill(std::vector<uint32_t>& image) {
  weave_start(kArea);
  for (short y = 0; y < kHeight; ++y) weave_get(y, 0, kWidth, image.data() + size_t(y) * kWidth);
  weave_end();
}

// The same pixels, one at a time, straight from the record's tables.
void PlainFill(const weaving& w, std::vector<uint32_t>& image) {
  const int W = w.warp_width, G = w.warp_gap, H = w.weft_height, K = w.weft_gap;
  const int cw = W + G, ch = H + K;
  const int S1 = W + std::min(G / 3, W / 2), S2 = W + std::min(2 * G / 3, W);
  const int T1 = H + std::min(K / 3, H / 2), T2 = H + std::min(2 * K / 3, H);
  const uint32_t bg = w.background;
  for (int y = 0; y < kHeight; ++y) {
    const int j = y / ch, yo = y % ch;
    const uint32_t weft = w.weft_colors[size_t(j) % w.weft_colors.size()];
    for (int x = 0; x < kWidth; ++x) {
      const int i = x / cw, xo = x % cw;
      const uint32_t warp = w.warp_colors[size_t(i) % w.warp_colors.size()];
      const bool up = drawdown_bit(w, j, i);
      uint32_t c;
      if (w.fiber_type != kFibreShaded) {
        c = up ? warp : weft;
      } else if (up) {
        if (xo < W) c = warp;
        else if (yo < H) c = xo < S1 ? shadowpix(weft) : weft;
        else c = (yo >= T2 && xo >= S2) ? bg : shadowpix(bg);
      } else {
        if (yo < H) c = weft;
        else if (xo < W) c = yo < T1 ? shadowpix(warp) : warp;
        else c = (yo >= T2 && xo >= S2) ? bg : shadowpix(bg);
      }
      image[size_t(y) * kWidth + size_t(x)] = c;
    }
  }
}

// The plain loop reads a drawdown built for the whole area, as weave_start builds it.
const weaving& Built() {
  weaving& w = *global_weaving();
  w.width = kWidth;
  w.height = kHeight;
  weave(w);
  return w;
}

bool SameFill(int16_t look) {
  MakeWeave(look);
  std::vector<uint32_t> ours(size_t(kWidth) * kHeight), plain(size_t(kWidth) * kHeight);
  SourceFill(ours);
  PlainFill(Built(), plain);
  return ours == plain;
}

void BM_WeaveSource(benchmark::State& state, int16_t look) {
  if (!SameFill(look)) {
    state.SkipWithError("the two fills differ");
    return;
  }
  MakeWeave(look);
  std::vector<uint32_t> image(size_t(kWidth) * kHeight);
  for (auto _ : state) {
    SourceFill(image);
    benchmark::DoNotOptimize(image.data());
    benchmark::ClobberMemory();
  }
}

void BM_PlainLoop(benchmark::State& state, int16_t look) {
  MakeWeave(look);
  const weaving& w = Built();
  std::vector<uint32_t> image(size_t(kWidth) * kHeight);
  for (auto _ : state) {
    PlainFill(w, image);
    benchmark::DoNotOptimize(image.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK_CAPTURE(BM_WeaveSource, flat, kFibreFlat)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainLoop, flat, kFibreFlat)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WeaveSource, shaded, kFibreShaded)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainLoop, shaded, kFibreShaded)->Unit(benchmark::kMillisecond);

}  // namespace
