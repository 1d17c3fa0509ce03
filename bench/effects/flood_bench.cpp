// flood_fill over a 4000 x 3000 raster of random one-pixel walls, against a plain queue-based
// 4-connected fill written here with the same interior test. Both mark what they take, so the
// interior test is the whole contract of the seed fill: inside the raster, no wall, not yet taken.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "effects/core/FloodFill.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

struct Raster {
  std::vector<uint8_t> walls;  // 1: a wall pixel
  std::vector<uint8_t> taken;
  Raster() : walls(size_t(kWidth) * kHeight), taken(walls.size()) {
    std::mt19937 random(76);
    // About one pixel in four is a wall: the region stays connected but ragged.
    for (uint8_t& w : walls) w = (random() & 3) == 0;
    walls[size_t(kHeight / 2) * kWidth + kWidth / 2] = 0;
  }
};
Raster* raster = nullptr;

int Interior(int x, int y) {
  if (unsigned(x) >= unsigned(kWidth) || unsigned(y) >= unsigned(kHeight)) return 0;
  const size_t at = size_t(y) * kWidth + size_t(x);
  return !raster->walls[at] && !raster->taken[at];
}

void Span(int left, int right, int y) {
  uint8_t* row = raster->taken.data() + size_t(y) * kWidth;
  for (int x = left; x <= right; ++x) row[x] = 1;
}

// The plain fill: every interior pixel taken, queued and its four neighbours tested.
long QueueFill(int x, int y) {
  std::vector<std::pair<int, int>> queue;
  queue.reserve(1 << 20);
  long count = 0;
  if (!Interior(x, y)) return 0;
  raster->taken[size_t(y) * kWidth + size_t(x)] = 1;
  queue.emplace_back(x, y);
  for (size_t head = 0; head < queue.size(); ++head) {
    const auto [px, py] = queue[head];
    ++count;
    for (const auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = px + dx, ny = py + dy;
      if (Interior(nx, ny)) {
        raster->taken[size_t(ny) * kWidth + size_t(nx)] = 1;
        queue.emplace_back(nx, ny);
      }
    }
  }
  return count;
}

void BM_FloodFill(benchmark::State& state) {
  Raster r;
  raster = &r;
  for (auto _ : state) {
    state.PauseTiming();
    std::fill(r.taken.begin(), r.taken.end(), 0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(flood_fill(kWidth / 2, kHeight / 2, Interior, Span));
  }
  raster = nullptr;
}

void BM_PlainQueueFill(benchmark::State& state) {
  Raster r;
  raster = &r;
  for (auto _ : state) {
    state.PauseTiming();
    std::fill(r.taken.begin(), r.taken.end(), 0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(QueueFill(kWidth / 2, kHeight / 2));
  }
  raster = nullptr;
}

BENCHMARK(BM_FloodFill)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQueueFill)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
