// Distort without oversampling: a 3000 x 2000 layer of noise resampled onto a perspective
// quadrilateral (bicubic, the inverse map stepped across each row) against pixman's projective
// transform with its bilinear filter of the same pixels through the same inverse map. One run each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "NoiseDocument.h"
#include "effects/orientation/Distort.h"
#include "picture/model/Picture.h"

#ifdef JOT_BENCH_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int kWidth = 3000, kHeight = 2000;

const std::vector<uint32_t>& Pixels() {
  static const std::vector<uint32_t> pixels = benchdoc::OpaqueNoise(kWidth, kHeight, 11);
  return pixels;
}

// The corners pulled into a perspective quadrilateral inside the same rectangle.
quad Perspective(picture* source) {
  quad q;
  init_quad(&q, Rect{0, 0, kHeight, kWidth});
  q.p0[0] = 150, q.p0[1] = 80;
  q.p1[0] = 2850, q.p1[1] = 10;
  q.p2[0] = 2700, q.p2[1] = 1950;
  q.p3[0] = 20, q.p3[1] = 1800;
  q.pic = source;
  calculate_quad(&q);
  return q;
}

void BM_DistortPerspective(benchmark::State& state) {
  picture* source = benchdoc::RefilledPicture(Pixels(), kWidth, kHeight);
  source->bounds = Rect{0, 0, kHeight, kWidth};
  layer* made = make_picture_scrap(kHeight, kWidth, 0);
  made->bounds = Rect{0, 0, kHeight, kWidth};
  for (auto _ : state) {
    state.PauseTiming();
    quad q = Perspective(source);
    state.ResumeTiming();
    benchmark::DoNotOptimize(compute_quad(&q, made, false));
  }
  // The middle lies inside the quadrilateral: a pixel of the source, not the background.
  if ((made->color_db->GetPixel(kHeight / 2, kWidth / 2) >> 24) == 0)
    state.SkipWithError("nothing was drawn");
  dispose_picture(made);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_DistortPerspective)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef JOT_BENCH_PIXMAN
void BM_PixmanProjectiveBilinear(benchmark::State& state) {
  std::vector<uint32_t> source = Pixels();
  std::vector<uint32_t> out(source.size());
  quad q = Perspective(nullptr);
  calculate_quad(&q, kWidth, kHeight);
  for (auto _ : state) {
    state.PauseTiming();
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, source.data(), kWidth * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, out.data(), kWidth * 4);
    // Destination to source, as the distortion's inverse map: (A x + D y + G) / (C x + F y + I),
    // divided through by I so that pixman's 16.16 entries hold it.
    pixman_f_transform f{};
    double const k = 1.0 / q.I;
    f.m[0][0] = q.A * k, f.m[0][1] = q.D * k, f.m[0][2] = q.G * k;
    f.m[1][0] = q.B * k, f.m[1][1] = q.E * k, f.m[1][2] = q.H * k;
    f.m[2][0] = q.C * k, f.m[2][1] = q.F * k, f.m[2][2] = 1;
    pixman_transform t;
    pixman_transform_from_pixman_f_transform(&t, &f);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    state.ResumeTiming();
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    state.PauseTiming();
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.ResumeTiming();
  }
  if ((out[size_t(kHeight / 2) * kWidth + kWidth / 2] >> 24) == 0) state.SkipWithError("nothing was drawn");
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PixmanProjectiveBilinear)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
