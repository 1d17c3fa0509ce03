// kdwGetPictureTile of a whole 2000 x 2000 noise picture into one buffer, against RIP_pb_get of
// the same rows into the same buffer: the suite's cost over the raster engine's row reads is its
// checks and the walk over the tile's rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "picture/model/Picture.h"
#include "plugins/PictureAccess.h"
#include "raster/RIP.h"

namespace {

constexpr short kSide = 2000;

struct NoisePicture {
  layer* picture = nullptr;
  std::vector<uint32_t> buffer = std::vector<uint32_t>(size_t(kSide) * kSide);
  NoisePicture() {
    RIP_init();
    picture = make_picture_scrap(kSide, kSide, 0);
    std::mt19937 random(91);
    std::vector<uint32_t> row(kSide);
    for (short y = 0; y < kSide; ++y) {
      for (uint32_t& p : row) p = uint32_t(random());
      RIP_pb_put(picture->color_db, y, 0, kSide, row.data());
    }
  }
};

NoisePicture& Noise() {
  static NoisePicture noise;
  return noise;
}

void BM_SuiteWholePictureTile(benchmark::State& state) {
  NoisePicture& n = Noise();
  PictureTile tile;
  tile.bottom = kSide, tile.right = kSide, tile.pixels = n.buffer.data();
  for (auto _ : state) {
    benchmark::DoNotOptimize(kdwGetPictureTile(n.picture, kColourPlane, &tile));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_SuiteWholePictureTile)->Unit(benchmark::kMillisecond);

void BM_RasterRowsOfThePicture(benchmark::State& state) {
  NoisePicture& n = Noise();
  for (auto _ : state) {
    uint32_t* words = n.buffer.data();
    for (short y = 0; y < kSide; ++y, words += kSide) RIP_pb_get(n.picture->color_db, y, 0, kSide, words);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_RasterRowsOfThePicture)->Unit(benchmark::kMillisecond);

}  // namespace
