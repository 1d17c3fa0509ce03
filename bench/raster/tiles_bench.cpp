// The tiled store against plain memory: run accessors, paging under a small budget, undo saving.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <numeric>
#include <random>
#include <time.h>
#include <vector>

#include "raster/tiles/PictureDatabase.h"
#include "raster/RIP.h"
#include "raster/tiles/TileManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// The processor time this thread has had: on a busy machine it leaves out the time the thread
// waited for a processor, which the wall clock counts against whichever side it fell in.
double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The budget as a number of tiles, by faking the physical memory size.
void SetBudgetTiles(uint64_t tiles) {
  ITileManager* m = ITileManager::instance();
  m->SetPhysicalMemoryOverride(201326592ull + tiles * kTileAccountBytes);
  m->SetPhysicalMemoryUsage(100);
}

uint32_t Pattern(int x, int y) { return (uint32_t(y) * 7919u + uint32_t(x) * 104729u) | 1u; }

// Writing then reading every pixel of an 8192 x 8192 database by rows, against memcpy of the
// same bytes to and from one flat buffer, the read-back checked. The ratio is of wall-clock time;
// cpu_ratio of the thread's processor time, the steadier figure on a machine with other work.
void BM_RunAccessorsVsMemcpy(benchmark::State& state) {
  const int side = 8192;
  SetBudgetTiles(1400);
  IPictureDatabase* d = RIP_instance()->CreatePictureDatabase(side, side, 0, kTileDataColour);
  std::vector<uint32_t> row(side), flat(size_t(side) * side);
  for (int x = 0; x < side; ++x) row[x] = Pattern(x, 0);
  // Warm both: every tile allocated, every page of the flat buffer touched.
  for (int y = 0; y < side; ++y) d->pb_put(y, 0, side, row.data());
  std::memset(flat.data(), 1, flat.size() * 4);
  std::vector<uint32_t> back(side);
  double db_time = 0, mem_time = 0, db_cpu = 0, mem_cpu = 0;
  uint64_t sink = 0, bad = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    double c0 = ThreadSeconds();
    for (int y = 0; y < side; ++y) d->pb_put(y, 0, side, row.data());
    for (int y = 0; y < side; ++y) {
      d->pb_get(y, 0, side, back.data());
      sink += back[y & 1023];
    }
    auto t1 = Clock::now();
    double c1 = ThreadSeconds();
    for (int y = 0; y < side; ++y) std::memcpy(flat.data() + size_t(y) * side, row.data(), side * 4);
    for (int y = 0; y < side; ++y) {
      std::memcpy(back.data(), flat.data() + size_t(y) * side, side * 4);
      sink += back[y & 1023];
    }
    auto t2 = Clock::now();
    double c2 = ThreadSeconds();
    db_time += Seconds(t0, t1);
    mem_time += Seconds(t1, t2);
    db_cpu += c1 - c0;
    mem_cpu += c2 - c1;
    benchmark::DoNotOptimize(sink);
    // Untimed: every row of both reads back as the row written.
    for (int y = 0; y < side; ++y) {
      d->pb_get(y, 0, side, back.data());
      bad += back != row;
      bad += std::memcmp(flat.data() + size_t(y) * side, row.data(), side * 4) != 0;
    }
  }
  double bytes = 2.0 * side * side * 4 * double(state.iterations());
  state.counters["db_MB_per_s"] = bytes / db_time / 1e6;
  state.counters["memcpy_MB_per_s"] = bytes / mem_time / 1e6;
  state.counters["ratio_db_over_memcpy"] = db_time / mem_time;
  state.counters["cpu_ratio_db_over_memcpy"] = db_cpu / mem_cpu;
  d->dispose_database();
  if (bad) state.SkipWithError("a row read back differs from the row written");
}
BENCHMARK(BM_RunAccessorsVsMemcpy)->Unit(benchmark::kMillisecond)->Iterations(10);

// A database three times the budget (64 MiB): filled, then read back in order and in a random
// tile order, every pixel checked. The temp file's pages stay in the page cache (the machine has
// far more memory than the file's size), so these figures are memory speeds, not disk speeds;
// the run with argument 1 ends its fill with fdatasync on the temp file, so that its fill figure
// includes reaching the disk.
void BM_PagingThreeTimesTheBudget(benchmark::State& state) {
  const bool sync_fill = state.range(0) != 0;
  const uint64_t budget_tiles = (64ull << 20) / kTileAccountBytes;  // 291
  SetBudgetTiles(budget_tiles);
  const int tiles_x = 30, tiles_y = 30;  // 900 tiles, about 3.1 x the budget
  const int w = tiles_x * 240, h = tiles_y * 240;
  double fill_s = 0, seq_s = 0, rnd_s = 0;
  uint64_t bad = 0;
  for (auto _ : state) {
    IPictureDatabase* d = RIP_instance()->CreatePictureDatabase(w, h, 0, kTileDataColour);
    std::vector<uint32_t> row(w);
    auto t0 = Clock::now();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) row[x] = Pattern(x, y);
      d->pb_put(y, 0, w, row.data());
    }
    if (sync_fill && !ITileManager::instance()->SyncTempFile()) ++bad;
    auto t1 = Clock::now();
    for (int y = 0; y < h; ++y) {
      if (!d->pb_get(y, 0, w, row.data())) ++bad;
      for (int x = 0; x < w; ++x) bad += row[x] != Pattern(x, y);
    }
    auto t2 = Clock::now();
    std::vector<int> order(tiles_x * tiles_y);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(1));
    std::vector<uint32_t> tile(kTileWords);
    for (int k : order) {
      int tx = k % tiles_x, ty = k / tiles_x;
      Rect r{short(ty * 240), short(tx * 240), short(ty * 240 + 240), short(tx * 240 + 240)};
      if (!d->pb_get_rect(&r, tile.data())) ++bad;
      for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 240; ++x) bad += tile[y * 240 + x] != Pattern(tx * 240 + x, ty * 240 + y);
    }
    auto t3 = Clock::now();
    fill_s += Seconds(t0, t1);
    seq_s += Seconds(t1, t2);
    rnd_s += Seconds(t2, t3);
    d->dispose_database();
  }
  double mb = double(w) * h * 4 * double(state.iterations()) / 1e6;
  state.counters["fill_MB_per_s"] = mb / fill_s;
  state.counters["read_in_order_MB_per_s"] = mb / seq_s;
  state.counters["read_random_tiles_MB_per_s"] = mb / rnd_s;
  state.counters["bad_pixels"] = double(bad);
  state.counters["budget_tiles"] = double(ITileManager::instance()->GetMaxTiles());
  state.SetLabel(sync_fill ? "temp file in the page cache; fill ends with fdatasync"
                           : "temp file in the page cache");
  if (bad) state.SkipWithError("pixels were lost");
}
BENCHMARK(BM_PagingThreeTimesTheBudget)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// Saving a fully dirty 4096 x 4096 database for undo by aliasing, against copying its bytes.
void BM_UndoSaveVsCopy(benchmark::State& state) {
  const int side = 4096;
  SetBudgetTiles(1400);
  ITileManager::instance()->open_temp_file();
  IPictureDatabase* live = RIP_instance()->CreatePictureDatabase(side, side, 0, kTileDataColour);
  int xt = live->GetXTiles(), yt = live->GetYTiles();
  std::vector<uint32_t> row(size_t(xt) * 240);
  std::vector<uint32_t> copy(size_t(xt) * yt * kTileWords);
  std::memset(copy.data(), 1, copy.size() * 4);
  double alias_s = 0, copy_s = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int y = 0; y < yt * 240; ++y) {
      for (size_t x = 0; x < row.size(); ++x) row[x] = Pattern(int(x), y) + uint32_t(state.iterations());
      live->pb_put(y, 0, int(row.size()), row.data());  // every tile dirty
    }
    IPictureDatabase* undo = RIP_instance()->CreatePictureDatabase(side, side, 0, kTileDataColour);
    state.ResumeTiming();
    auto t0 = Clock::now();
    bool ok = live->alias_db(true, undo, 0, 0, yt - 1, xt - 1);
    auto t1 = Clock::now();
    size_t off = 0;
    for (int i = 0; i < xt * yt; ++i, off += kTileWords) {
      ITile* t =
          live->GetTileControl(i)->tile ? live->GetTileControl(i)->tile : undo->GetTileControl(i)->tile;
      std::memcpy(copy.data() + off, t->GetData(), kTileBytes);
    }
    auto t2 = Clock::now();
    state.PauseTiming();
    if (!ok) state.SkipWithError("alias_db failed");
    undo->cleanup_aliased_pdb();
    undo->dispose_database();
    state.ResumeTiming();
    alias_s += Seconds(t0, t1);
    copy_s += Seconds(t1, t2);
  }
  state.counters["alias_ms"] = alias_s * 1e3 / double(state.iterations());
  state.counters["copy_ms"] = copy_s * 1e3 / double(state.iterations());
  state.counters["copy_over_alias"] = copy_s / alias_s;
  live->dispose_database();
}
BENCHMARK(BM_UndoSaveVsCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
