// Depth of Field with a uniform source at radius 5 (one 11 x 11 aperture for every pixel) over a
// 3000 x 2000 layer of noise, against libvips' integer convolution of the same three bands with
// the same aperture weights, on one thread. One run each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "NoiseDocument.h"
#include "effects/focus/Aperture.h"
#include "effects/focus/DepthOfField.h"
#include "picture/model/Picture.h"

#ifdef JOT_BENCH_VIPS
#include <vips/vips.h>
#endif

namespace {

constexpr int kWidth = 3000, kHeight = 2000;
constexpr long kRadius = 5L << 16;

const std::vector<uint32_t>& Pixels() {
  static const std::vector<uint32_t> pixels = benchdoc::Noise(kWidth, kHeight, 11);
  return pixels;
}

void BM_DepthOfFieldUniformRadius5(benchmark::State& state) {
  effects::dof_settings().max_radius = kRadius;
  effects::dof_settings().min_radius = kRadius;
  effects::dof_settings().using_source = 1;
  for (auto _ : state) {
    state.PauseTiming();
    picture* pic = benchdoc::RefilledPicture(Pixels(), kWidth, kHeight);
    Rect rect{0, 0, kHeight, kWidth};
    state.ResumeTiming();
    if (!effects::depth_of_field_rect(pic, &rect, rect, false, false))
      return state.SkipWithError("the blur did not run");
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_DepthOfFieldUniformRadius5)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef JOT_BENCH_VIPS
void BM_DepthOfFieldBaselineVipsConv(benchmark::State& state) {
  if (VIPS_INIT("bench_effects")) return state.SkipWithError("libvips cannot start");
  vips_concurrency_set(1);
  effects::CAperture aperture(kRadius);
  if (!aperture.Compute() || aperture.side() != 11) return state.SkipWithError("not the 11 x 11 aperture");
  VipsImage* mask = vips_image_new_matrix(11, 11);
  double sum = 0;
  for (short y = -5; y <= 5; ++y)
    for (short x = -5; x <= 5; ++x) {
      *VIPS_MATRIX(mask, x + 5, y + 5) = aperture.weight(x, y);
      sum += aperture.weight(x, y);
    }
  vips_image_set_double(mask, "scale", sum);
  vips_image_set_double(mask, "offset", 0.0);
  std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
  for (size_t i = 0; i < Pixels().size(); ++i) {
    const uint32_t p = Pixels()[i];
    rgb[3 * i] = uint8_t(p >> 16), rgb[3 * i + 1] = uint8_t(p >> 8), rgb[3 * i + 2] = uint8_t(p);
  }
  VipsImage* in = vips_image_new_from_memory(rgb.data(), rgb.size(), kWidth, kHeight, 3, VIPS_FORMAT_UCHAR);
  for (auto _ : state) {
    VipsImage* blurred = nullptr;
    if (vips_conv(in, &blurred, mask, "precision", VIPS_PRECISION_INTEGER, nullptr))
      return state.SkipWithError("vips_conv failed");
    size_t size = 0;
    void* bytes = vips_image_write_to_memory(blurred, &size);
    benchmark::DoNotOptimize(bytes);
    g_free(bytes);
    g_object_unref(blurred);
  }
  g_object_unref(in);
  g_object_unref(mask);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_DepthOfFieldBaselineVipsConv)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
