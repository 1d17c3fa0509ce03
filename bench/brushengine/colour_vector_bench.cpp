// The colour vector methods alone: one run of a 240-pixel tile row under a soft round dab, on the
// document's plane and on a transparency-coded layer. Items are pixels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "brushengine/core/BrushStateSetters.h"
#include "brushengine/vectors/ColourVectorMethods.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Canvas.h"
#include "raster/colour/ColourMix.h"
#include "raster/RIP.h"

namespace {

constexpr int kRun = 240;

struct Host {
  Host() {
    RIP_init();
    load_colormix_tables();
    context.main_drawing_picture = &drawing;
    context.main_drawing_buffer = &document_pointer;
    context.BSR = &bsr;
    context.bdef = &bdef;
    bdef.max_grain = 1;
    BEInit(context, functions);
    bsr.absorption_table = BSR.absorption_table;
    bsr.density_table = BSR.density_table;
    set_brush_state_opacity(0x8000);
    set_brush_state_grain(0xC000);
    set_brush_state_cur_color(0x00C03010);
    for (int i = 0; i < kRun; ++i) {
      const double x = (i - kRun / 2) / double(kRun / 2);
      pen[size_t(i)] = uint8_t(std::lround(255 * std::max(0.0, 1 - x * x)));  // falls off as 1 - r^2
      grain[size_t(i)] = uint8_t(i * 37);
      source[size_t(i)] = uint32_t(i) * 2654435761u & 0x00FFFFFF;
      selection[size_t(i)] = uint32_t(i) << 24;
    }
  }
  // The document itself (top byte the selection), or a layer whose pixels carry the coding.
  void Target(bool layer) {
    drawing = layer ? &layer_picture : static_cast<picture*>(&document);
    bsr.layer_alpha_write = layer ? 1 : 0;
  }

  TessaryGlobalContext context{};
  TessaryGlobalFunctions functions{};
  BrushStateRec bsr;
  BrushDefinition bdef;
  canvas document;
  picture layer_picture;
  picture* drawing = nullptr;
  canvas* document_pointer = &document;
  std::array<uint8_t, kRun> pen{}, grain{};
  std::array<uint32_t, kRun> source{}, selection{}, dest{};
};

Host& host() {
  static Host h;
  return h;
}

void Run(benchmark::State& state, VectorProc proc, bool layer, int mode) {
  Host& h = host();
  h.Target(layer);
  VectorBrushMessage m{};
  m.flags = uint16_t(mode);
  m.count = kRun;
  m.dest = h.dest.data();
  m.pen = h.pen.data();
  m.grain = h.grain.data();
  m.source = h.source.data();
  m.selection = h.selection.data();
  for (auto _ : state) {
    // A half-transparent, mid-grey row each time, so every pass does the same work.
    h.dest.fill(layer ? 0x80C0C0C0u : 0x00808080u);
    proc(&m, &h.bsr);
    benchmark::DoNotOptimize(h.dest.data());
  }
  state.SetItemsProcessed(state.iterations() * kRun);
}

void Args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"layer", "mode"});
  for (int layer : {0, 1})
    for (int mode : {1, 2}) b->Args({layer, mode});
}

#define COLOUR_VECTOR_BENCH(method)                               \
  void BM_##method(benchmark::State& state) {                     \
    Run(state, method, state.range(0) != 0, int(state.range(1))); \
  }                                                               \
  BENCHMARK(BM_##method)->Apply(Args)

COLOUR_VECTOR_BENCH(pen_opacity);
COLOUR_VECTOR_BENCH(flat_overwrite);
COLOUR_VECTOR_BENCH(grain_pen_opacity);
COLOUR_VECTOR_BENCH(clone_pen_opacity);
COLOUR_VECTOR_BENCH(pen_subtractive);
COLOUR_VECTOR_BENCH(grain_threshold_subtractive);

// pen_opacity_runs over a round dab's rows, as a stroke lays them on a layer: radius 4 and 16, hard
// and soft (coverage falling as (1 - r^2)^2), 64 dabs a quarter radius apart along a row of the
// sheet and back to its start, the sheet transparent again each pass. Such rows are short: their ends and the
// rows under a block's width cost more a pixel than the long row above. Items are pixels of the rows.
void BM_pen_opacity_dab_rows(benchmark::State& state) {
  const double radius = double(state.range(0));
  const bool hard = state.range(1) != 0;
  constexpr int kSide = 128, kDabs = 64;
  struct Row {
    int dab, at, count;
    size_t pen;
  };
  std::vector<Row> rows;
  std::vector<uint8_t> pens;
  for (int i = 0; i < kDabs; ++i) {
    const double cx = 24 + std::fmod(i * radius / 4, 80.0) + 0.37 * (i % 3), cy = 40 + 0.29 * (i % 5);
    for (int y = int(cy - radius); y <= int(cy + radius); ++y) {
      const double dy = y + 0.5 - cy;
      if (std::fabs(dy) >= radius) continue;
      const double half = std::sqrt(radius * radius - dy * dy);
      const int x0 = int(cx - half), x1 = int(cx + half) + 1;
      rows.push_back({i, y * kSide + x0, x1 - x0, pens.size()});
      for (int x = x0; x < x1; ++x) {
        const double dx = x + 0.5 - cx, rr = std::min(1.0, (dx * dx + dy * dy) / (radius * radius));
        pens.push_back(uint8_t(std::lround(255 * (hard ? rr < 1 : (1 - rr) * (1 - rr)))));
      }
    }
  }
  Host& h = host();
  h.Target(true);
  std::vector<uint32_t> sheet(kSide * kSide);
  std::vector<VectorBrushMessage> runs;
  int64_t pixels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::fill(sheet.begin(), sheet.end(), 0xFF000000u);  // transparent
    state.ResumeTiming();
    // A dab's rows in one call, as a tile store hands them over.
    for (size_t from = 0; from < rows.size();) {
      size_t to = from;
      runs.clear();
      for (; to < rows.size() && rows[to].dab == rows[from].dab; ++to) {
        VectorBrushMessage m{};
        m.flags = 1;
        m.count = int16_t(rows[to].count);
        m.dest = sheet.data() + rows[to].at;
        m.pen = pens.data() + rows[to].pen;
        runs.push_back(m);
        pixels += rows[to].count;
      }
      pen_opacity_runs(runs.data(), int(runs.size()), &h.bsr);
      from = to;
    }
    benchmark::DoNotOptimize(sheet.data());
  }
  if (std::count(sheet.begin(), sheet.end(), 0xFF000000u) == std::ptrdiff_t(sheet.size()))
    state.SkipWithError("the dabs changed no pixel");
  state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_pen_opacity_dab_rows)->ArgNames({"radius", "hard"})->ArgsProduct({{4, 16}, {0, 1}});

}  // namespace
