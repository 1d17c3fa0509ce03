// Compositing a 4096 x 4096 document row by row with 1, 8 and 32 full-size layers in the normal
// method. Reports megapixels per second and how the cost compares with the single-layer document's
// cost times the layer count (the linear bound: 1.0 means exactly linear). The 32-layer document
// holds more tiles than the engine keeps in memory, so its passes page tiles through the temp
// file; the 3072 x 3072 runs show the same stack within the tile budget. The third argument is
// the pass order: 0 every pass top to bottom, 1 alternately down and up (composite_pass_row).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <vector>

#include "picture/model/Compositor.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"

namespace {

void paint(picture* p, int seed) {
  short kSide = p->width;
  std::vector<uint32_t> row(size_t(p->width));
  static const uint32_t ts[] = {0x00, 0x40, 0x80, 0xFF, 0x00, 0x00, 0xC0, 0x10};
  for (int v = 0; v < kSide; ++v) {
    for (int h = 0; h < kSide; ++h) {
      uint32_t k = uint32_t(v * 7 + h * 3 + seed * 11);
      row[size_t(h)] = ts[k & 7] << 24 | ((k * 2654435761u) & 0x00FFFFFF);
    }
    RIP_pb_put(p->plane(kColourPlane), v, 0, kSide, row.data());
  }
}

canvas* build(int layers, short kSide) {
  auto* doc = new canvas;
  doc->is_document = true;
  doc->height = doc->width = kSide;
  doc->bounds = {0, 0, kSide, kSide};
  make_picture_plane(doc, kColourPlane, 0, kTileDataColour);
  paint(doc, 0);
  for (int i = 0; i < layers; ++i) {
    layer* l = make_picture_scrap(kSide, kSide, 0);
    l->bounds = {0, 0, kSide, kSide};
    l->use_mask = 1;
    l->opacity = 65535;
    paint(l, i + 1);
    insqueue(doc->members.prev, l);
  }
  return doc;
}

std::map<int, double> single_layer_seconds;  // per pass, by side, from the one-layer runs

void BM_CompositeRows(benchmark::State& state) {
  static bool ready = RIP_init() && composite_init();
  if (!ready) {
    state.SkipWithError("raster engine did not start");
    return;
  }
  int layers = int(state.range(0));
  short kSide = short(state.range(1));
  bool const turn_round = state.range(2) != 0;
  canvas* doc = build(layers, kSide);
  std::vector<uint32_t> row(static_cast<size_t>(kSide));
  unsigned pass = 0;
  auto run_pass = [&] {
    composite_start();
    for (short i = 0; i < kSide; ++i) {
      short v = turn_round ? composite_pass_row(pass, i, kSide) : i;
      pb_get_composited(doc, v, 0, kSide, row.data(), false);
      benchmark::DoNotOptimize(row.data());
    }
    ++pass;
  };
  // One untimed pass first: every timed pass finds what the pass before it left in memory.
  run_pass();
  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    run_pass();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  double per_pass = seconds / double(state.iterations());
  if (layers == 1) single_layer_seconds[kSide] = per_pass;
  state.counters["MP/s"] = double(kSide) * kSide / per_pass / 1e6;
  state.counters["layer-MP/s"] = double(kSide) * kSide * layers / per_pass / 1e6;
  if (single_layer_seconds.count(kSide)) {
    state.counters["vs_linear"] = per_pass / (single_layer_seconds[kSide] * layers);
  }
  delete doc;
}

BENCHMARK(BM_CompositeRows)
    ->Args({1, 4096, 0})
    ->Args({8, 4096, 0})
    ->Args({32, 4096, 0})
    ->Args({32, 4096, 1})
    ->Args({1, 3072, 0})
    ->Args({32, 3072, 0})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
