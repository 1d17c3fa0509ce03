// The float kernels' soften of radius 16 on a 3000 x 2000 store of noise (four [1 2 1] passes at
// spacings 1, 2, 4 and 8: a variance of 42.5, sigma about 6.5) against libvips' Gaussian blur of
// the same floats at that sigma, on one thread; one run each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "effects/focus/FloatDatabase.h"
#include "raster/RIP.h"

#ifdef JOT_BENCH_VIPS
#include <vips/vips.h>
#endif

namespace {

constexpr int kWidth = 3000, kHeight = 2000;
// A [1 2 1] / 4 pass at spacing s has variance s * s / 2, and variances of successive passes add
// up: (1 + 4 + 16 + 64) / 2 = 42.5.
constexpr double kSigma = 6.519;  // sqrt(42.5)

const std::vector<float>& Noise() {
  static const std::vector<float> values = [] {
    std::vector<float> v(size_t(kWidth) * kHeight);
    std::mt19937 random(17);
    // Sixteen random bits over 65535 give values from 0 to 1, both ends included.
    for (float& f : v) f = float(random() & 0xFFFF) / 65535.0f;
    return v;
  }();
  return values;
}

void BM_FloatSoften16(benchmark::State& state) {
  RIP_init();
  picture_database target, scratch;
  picture_database::new_database(target, nullptr, kWidth, kHeight, 0, kTileDataColour, false, 0, 0);
  picture_database::new_database(scratch, nullptr, kWidth, kHeight, 0, kTileDataColour, false, 0, 0);
  std::vector<uint32_t> row(kWidth);
  CFloatDatabase db;
  const Rect all{0, 0, kHeight, kWidth};
  for (auto _ : state) {
    state.PauseTiming();
    // Soften works on the target itself, so the noise is written back, untimed, before each pass.
    for (int y = 0; y < kHeight; ++y) {
      // The store takes 32-bit words, so the float's bits are copied unchanged. Converting the
      // value instead would turn 0.5 into 0.
      std::memcpy(row.data(), Noise().data() + size_t(y) * kWidth, size_t(kWidth) * 4);
      target->pb_put(y, 0, kWidth, row.data());
    }
    state.ResumeTiming();
    db.Soften(target, scratch, all, 16.0f, nullptr);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  target.dispose();
  scratch.dispose();
}
BENCHMARK(BM_FloatSoften16)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef JOT_BENCH_VIPS
void BM_FloatSoftenBaselineVipsGaussblur(benchmark::State& state) {
  if (VIPS_INIT("bench_effects")) return state.SkipWithError("libvips cannot start");
  vips_concurrency_set(1);
  const std::vector<float>& noise = Noise();
  // libvips does not copy this memory. The noise must outlive the image, which it does as a
  // static.
  VipsImage* in = vips_image_new_from_memory(noise.data(), noise.size() * sizeof(float), kWidth, kHeight, 1,
                                             VIPS_FORMAT_FLOAT);
  for (auto _ : state) {
    VipsImage* blurred = nullptr;
    // The float precision has to be asked for, since vips_gaussblur otherwise uses an integer
    // mask.
    if (vips_gaussblur(in, &blurred, kSigma, "precision", VIPS_PRECISION_FLOAT, nullptr))
      return state.SkipWithError("vips_gaussblur failed");
    size_t size = 0;
    // libvips evaluates lazily: the call above mostly sets up the pipeline, and writing to memory
    // is what computes the pixels. It must stay inside the timed loop.
    void* bytes = vips_image_write_to_memory(blurred, &size);
    benchmark::DoNotOptimize(bytes);
    // The buffer belongs to the caller and comes from GLib's allocator, hence g_free.
    g_free(bytes);
    g_object_unref(blurred);
  }
  g_object_unref(in);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FloatSoftenBaselineVipsGaussblur)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
