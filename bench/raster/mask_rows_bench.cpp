// A 3000 x 2000 mask channel stored into its tiled store and loaded back, a call a row
// (pb_put_mask_packed, pb_get_mask_packed) or one call for all the rows (their _rows forms), against memcpy
// of the same bytes to and from a flat buffer of the channel's size. Every pass starts from the same state on
// both sides (the store and the flat buffer hold another pattern, the load's destinations are cleared),
// untimed, made just before each side's pass; the two sides alternate so that both meet the same load on the
// machine; every pass's bytes are checked. "ratio" is our time over memcpy's, of wall-clock time summed over
// the passes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "TimedPass.h"
#include "raster/RIP.h"
#include "raster/tiles/PictureDatabase.h"

namespace {

constexpr int kWidth = 3000, kRows = 2000;
constexpr size_t kBytes = size_t(kWidth) * kRows;

uint8_t Value(int x, int y, int salt) { return uint8_t(x * 7 + y * 13 + salt * 101 + (x >> 5)); }

std::vector<uint8_t> Channel(int salt) {
  std::vector<uint8_t> c(kBytes);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kWidth; ++x) c[size_t(y) * kWidth + size_t(x)] = Value(x, y, salt);
  return c;
}

void Run(benchmark::State& state, bool load) {
  bool const whole = state.range(0) != 0;
  state.SetLabel(whole ? "one call for all rows" : "a call a row");
  // The tile budget the program starts with; the manager's own before it is set up holds 8 tiles.
  if (!RIP_init()) {
    state.SkipWithError("the raster engine cannot be set up");
    return;
  }
  // The store as a channel has it: four mask bytes to a word.
  IPictureDatabase* store =
      RIP_instance()->CreatePictureDatabase((kWidth + 3) / 4, kRows, 0, kTileDataColour);
  if (!store) {
    state.SkipWithError("no store");
    return;
  }
  std::vector<uint8_t> const values = Channel(0), other = Channel(1);
  std::vector<uint8_t> flat(kBytes), out(kBytes), flat_out(kBytes);
  double ours = 0, plain = 0;
  bool bad = false;
  for (auto _ : state) {
    // Each side's starting state is made just before its own pass, so that both find what they
    // read and write equally fresh in the caches.
    uint8_t const* from = load ? values.data() : other.data();
    for (int y = 0; y < kRows; ++y) store->pb_put_mask_packed(y, 0, kWidth, from + size_t(y) * kWidth);
    std::memset(out.data(), 0, kBytes);
    ours += Seconds([&] {
      if (whole && load) store->pb_get_mask_packed_rows(0, 0, kWidth, kRows, out.data(), kWidth, false);
      else if (whole) store->pb_put_mask_packed_rows(0, 0, kWidth, kRows, values.data(), kWidth);
      else
        for (int y = 0; y < kRows; ++y) {
          uint8_t* row = out.data() + size_t(y) * kWidth;
          if (load) store->pb_get_mask_packed(y, 0, kWidth, row, false);
          else store->pb_put_mask_packed(y, 0, kWidth, values.data() + size_t(y) * kWidth);
        }
    });
    std::memcpy(flat.data(), from, kBytes);
    std::memset(flat_out.data(), 0, kBytes);
    plain += Seconds([&] {
      for (int y = 0; y < kRows; ++y) {
        size_t const at = size_t(y) * kWidth;
        if (load) std::memcpy(flat_out.data() + at, flat.data() + at, kWidth);
        else std::memcpy(flat.data() + at, values.data() + at, kWidth);
      }
    });
    if (!load)
      for (int y = 0; y < kRows; ++y)
        store->pb_get_mask_packed(y, 0, kWidth, out.data() + size_t(y) * kWidth, false);
    bad |= out != values || (load ? flat_out : flat) != values;
  }
  store->dispose_database();
  double const n = double(state.iterations());
  state.counters["ours_ms"] = ours * 1e3 / n;
  state.counters["memcpy_ms"] = plain * 1e3 / n;
  state.counters["ratio"] = plain > 0 ? ours / plain : 0.0;
  if (bad) state.SkipWithError("the bytes read back differ from those written");
}

void BM_MaskStoreRowsVsMemcpy(benchmark::State& state) { Run(state, false); }
void BM_MaskLoadRowsVsMemcpy(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_MaskStoreRowsVsMemcpy)
    ->ArgName("whole")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_MaskLoadRowsVsMemcpy)
    ->ArgName("whole")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace
