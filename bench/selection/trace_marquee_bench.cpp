// Tracing the outline of a 4000 x 3000 mask holding a feathered ellipse, against a loop that only
// reads every mask byte once through the same row reads.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "BareDocument.h"
#include "picture/model/Canvas.h"
#include "raster/RIP.h"
#include "selection/marquee/MarqueeEdges.h"

namespace {

constexpr short kWidth = 4000, kRows = 3000;

struct Mask {
  canvas* doc = nullptr;
  Mask() {
    doc = MakeBareDocument(kRows, kWidth, 0xFF000000);
    init_edges(doc);
    // An ellipse filling most of the picture, its edge feathered over 40 pixels.
    std::vector<std::uint32_t> row(kWidth);
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        double const dx = (x - kWidth / 2.0) / (kWidth * 0.45), dy = (y - kRows / 2.0) / (kRows * 0.45);
        double const d = (std::sqrt(dx * dx + dy * dy) - 1.0) * kRows * 0.45;  // pixels outside the edge
        double const t = std::min(1.0, std::max(0.0, (d + 20.0) / 40.0));
        row[std::size_t(x)] = std::uint32_t(std::lround(255 * t)) << 24 | 0x00FFFFFF;
      }
      doc->plane(kColourPlane)->pb_put(y, 0, kWidth, row.data());
    }
  }
};

Mask& TheMask() {
  static Mask mask;
  return mask;
}

void BM_TraceMarquee(benchmark::State& state) {
  Mask& m = TheMask();
  canvas::main_buffer = m.doc;
  std::size_t segments = 0;
  for (auto _ : state) {
    invalidate_marquee(nullptr, mask_outline(m.doc));
    Rect const bounds =
        trace_marquee(m.doc->plane(kColourPlane), Rect{0, 0, kRows, kWidth}, mask_outline(m.doc));
    benchmark::DoNotOptimize(bounds);
  }
  segments = std::size_t(countqueue(mask_outline(m.doc)));
  if (segments < 1000) state.SkipWithError("the ellipse's outline is missing");
  state.counters["segments"] = double(segments);
}
BENCHMARK(BM_TraceMarquee)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadEveryMaskByte(benchmark::State& state) {
  Mask& m = TheMask();
  std::vector<std::uint32_t> row(kWidth);
  for (auto _ : state) {
    unsigned long selected = 0;
    for (int y = 0; y < kRows; ++y) {
      m.doc->plane(kColourPlane)->pb_get(y, 0, kWidth, row.data());
      for (std::uint32_t p : row) selected += (p >> 24) < 128;
    }
    benchmark::DoNotOptimize(selected);
  }
}
BENCHMARK(BM_ReadEveryMaskByte)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
