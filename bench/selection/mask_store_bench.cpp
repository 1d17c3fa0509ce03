// Saving the selection into a mask channel and loading it back with intersect over a 4000 x 3000
// document, against a plain loop that applies the same rule to two flat byte arrays of that size
// (the selection bytes and the channel bytes). Reported as "ratio": time per pass over the plain
// loop's time per pass, measured in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "BareDocument.h"
#include "picture/model/Canvas.h"
#include "raster/RIP.h"
#include "selection/MaskList.h"
#include "selection/MaskStore.h"

namespace {

constexpr short kWidth = 4000, kRows = 3000;
constexpr std::size_t kValues = std::size_t(kWidth) * kRows;

uint8_t Selection(int x, int y) { return uint8_t((x * 7 + y * 3) & 255); }
uint8_t Channel(int x, int y) { return uint8_t((x * 5 + y * 11 + 60) & 255); }

struct Document {
  canvas* doc = nullptr;
  user_mask* channel = nullptr;
  Document() {
    doc = MakeBareDocument(kRows, kWidth, 0);
    channel = new_user_mask(nullptr, doc, nullptr);
    if (!channel) std::abort();
    std::vector<uint32_t> row(kWidth);
    std::vector<uint8_t> bytes(kWidth);
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        row[std::size_t(x)] = uint32_t(Selection(x, y)) << 24 | 0x00808080;
        bytes[std::size_t(x)] = Channel(x, y);
      }
      doc->color_db->pb_put(y, 0, kWidth, row.data());
      channel->database->pb_put_mask_packed(y, 0, kWidth, bytes.data());
    }
  }
};

Document& TheDocument() {
  static Document d;
  return d;
}

struct Flat {
  std::vector<uint8_t> selection, channel;
  Flat() : selection(kValues), channel(kValues) {
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kWidth; ++x) {
        selection[std::size_t(y) * kWidth + x] = Selection(x, y);
        channel[std::size_t(y) * kWidth + x] = Channel(x, y);
      }
  }
};

// The plain loops: intersect on amounts, the channel's sense 0 (amount = byte), the selection's
// amount 255 − byte.
void PlainSave(Flat& f) {
  uint8_t const* s = f.selection.data();
  uint8_t* m = f.channel.data();
  for (std::size_t i = 0; i < kValues; ++i) m[i] = uint8_t(((255 - s[i]) * m[i] + 127) / 255);
}
void PlainLoad(Flat& f) {
  uint8_t* s = f.selection.data();
  uint8_t const* m = f.channel.data();
  for (std::size_t i = 0; i < kValues; ++i) s[i] = uint8_t(255 - ((255 - s[i]) * m[i] + 127) / 255);
}

double SecondsPerPass(void (*pass)(Flat&), Flat& f, int passes) {
  auto const start = std::chrono::steady_clock::now();
  for (int i = 0; i < passes; ++i) {
    pass(f);
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / passes;
}

void Run(benchmark::State& state, bool load) {
  Document& d = TheDocument();
  static Flat flat;
  Rect whole{0, 0, kRows, kWidth};
  gSaveProc = save_tile_intersect;
  gLoadProc = load_tile_intersect;
  for (auto _ : state) {
    if (load) load_user_mask(d.doc, d.channel, &whole);
    else store_user_mask(d.doc, d.channel, &whole);
    benchmark::ClobberMemory();
  }
  double const plain = SecondsPerPass(load ? PlainLoad : PlainSave, flat, 5);
  state.counters["plain_ms"] = plain * 1e3;
  // The run's time over iterations × the plain pass: ours per pass over the plain loop's.
  state.counters["ratio"] = benchmark::Counter(double(state.iterations()) * plain,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kValues));
}

void BM_StoreUserMaskIntersect(benchmark::State& state) { Run(state, false); }
void BM_LoadUserMaskIntersect(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_StoreUserMaskIntersect)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadUserMaskIntersect)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
