// pixman's bilinear affine composite of a 256 x 256 area: a 512 x 512 source turned a little and
// scaled onto a 1024 x 1024 destination, SRC operator, the work the warp does on a flat quad.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include <pixman.h>

namespace {

void BM_PixmanBilinearAffine256(benchmark::State& state) {
  std::vector<uint32_t> src(512 * 512), dst(1024 * 1024);
  for (int i = 0; i < 512 * 512; ++i) src[size_t(i)] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, 512, 512, src.data(), 512 * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1024, 1024, dst.data(), 1024 * 4);
  pixman_transform_t t;
  const double a = 0.1, k = 1.5;
  pixman_transform_init_identity(&t);
  t.matrix[0][0] = pixman_double_to_fixed(k * std::cos(a));
  t.matrix[0][1] = pixman_double_to_fixed(-k * std::sin(a));
  t.matrix[1][0] = pixman_double_to_fixed(k * std::sin(a));
  t.matrix[1][1] = pixman_double_to_fixed(k * std::cos(a));
  t.matrix[0][2] = pixman_double_to_fixed(40);
  t.matrix[1][2] = pixman_double_to_fixed(20);
  pixman_image_set_transform(s, &t);
  pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 300, 300, 256, 256);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(state.iterations() * 256 * 256);
  pixman_image_unref(s);
  pixman_image_unref(d);
}
BENCHMARK(BM_PixmanBilinearAffine256)->Unit(benchmark::kMicrosecond);

}  // namespace
