// Glass Distortion over a 3000 x 2000 layer of noise (the paper's grain as map, slope mode,
// bilinear, one sample) against a plain loop over flat arrays that measures the same mean slope
// and moves each pixel by the same map slope with a bilinear sample; and the drop shadow's blur of
// the transparency (radius 10, angle 2.0, thinness 0.45: a kernel of 160 pixels) against libvips'
// integer convolution of the alpha band with the same mask, on one thread. One run each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "NoiseDocument.h"
#include "effects/core/EffectsHooks.h"
#include "effects/focus/DiscFilter.h"
#include "effects/glass/GlassMap.h"
#include "effects/glass/GlassSampler.h"
#include "effects/glass/GlassWorker.h"
#include "effects/objects/ShadowBlur.h"
#include "picture/model/Picture.h"

#ifdef JOT_BENCH_VIPS
#include <vips/vips.h>
#endif

namespace {

constexpr int kWidth = 3000, kHeight = 2000;
// This must stay a power of two, because the readers wrap coordinates with & (kGrainSide - 1).
constexpr int kGrainSide = 256;  // the paper repeats like a paper texture
constexpr float kShadowRadius = 10.0f, kShadowAngle = 2.0f, kShadowThinness = 0.45f;

const std::vector<uint8_t>& Grain() {
  static const std::vector<uint8_t> grain = [] {
    std::vector<uint8_t> g(size_t(kGrainSide) * kGrainSide);
    std::mt19937 random(23);
    for (uint8_t& v : g) v = uint8_t(random());
    return g;
  }();
  return grain;
}

uint8_t GrainAt(int row, int column) {
  // The mask wraps both ways: row 300 reads row 44, and row -1 reads row 255.
  return Grain()[size_t(row & (kGrainSide - 1)) * kGrainSide + size_t(column & (kGrainSide - 1))];
}

const std::vector<uint32_t>& Pixels() {
  static const std::vector<uint32_t> pixels = benchdoc::OpaqueNoise(kWidth, kHeight, 5);
  return pixels;
}

void BM_GlassDistortionPaperSlope(benchmark::State& state) {
  effects_hooks().grain_get = [](short row, short column, short count, uint8_t* out) {
    // column + i is computed as int, so a run near the end of the short range does not wrap before
    // the mask is applied.
    for (short i = 0; i < count; ++i) out[i] = GrainAt(row, column + i);
  };
  for (auto _ : state) {
    state.PauseTiming();
    picture* pic = benchdoc::RefilledPicture(Pixels(), kWidth, kHeight);
    GlassRun run;
    // Target and canvas are the same picture, so the distortion changes the layer it reads. That
    // is why each iteration refills it while the clock is paused.
    run.target = run.canvas_pic = pic;
    run.rect = Rect{0, 0, kHeight, kWidth};
    run.using_source = kGlassPaper;
    run.map = kGlassSlope;
    run.quality = kGlassBilinear;
    run.nsamples = 1;
    state.ResumeTiming();
    benchmark::DoNotOptimize(apply_glass_distortion(run));
  }
  // The hook is shared by the whole program and is removed so that later benchmarks do not pick up
  // this grain.
  effects_hooks().grain_get = nullptr;
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_GlassDistortionPaperSlope)->Unit(benchmark::kMillisecond)->Iterations(1);

// A pixel at (x, y) in 16.16, its four neighbours weighted by the fractions; edges repeat.
uint32_t Bilinear(const uint32_t* image, int64_t x, int64_t y) {
  // The right shift rounds down for negative positions too: x = -0x8000 (half a pixel left of the
  // edge) gives ix = -1 and a fraction of 128. Both columns then clamp to 0, so the edge pixel is
  // returned unchanged.
  const int64_t ix = x >> 16, iy = y >> 16;
  // Only the top eight bits of the fraction are used: 0x18000 is column 1 with fx = 128, an even
  // mix of columns 1 and 2.
  const uint32_t fx = uint32_t(x >> 8) & 0xFF, fy = uint32_t(y >> 8) & 0xFF;
  const int x0 = int(std::clamp<int64_t>(ix, 0, kWidth - 1)),
            x1 = int(std::clamp<int64_t>(ix + 1, 0, kWidth - 1));
  const int y0 = int(std::clamp<int64_t>(iy, 0, kHeight - 1)),
            y1 = int(std::clamp<int64_t>(iy + 1, 0, kHeight - 1));
  const uint32_t a = image[size_t(y0) * kWidth + size_t(x0)], b = image[size_t(y0) * kWidth + size_t(x1)];
  const uint32_t c = image[size_t(y1) * kWidth + size_t(x0)], d = image[size_t(y1) * kWidth + size_t(x1)];
  uint32_t out = 0;
  // The loop covers the three colour bytes and leaves the top byte 0; the caller puts the pixel's
  // own alpha there.
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t top = ((a >> shift) & 0xFF) * (256 - fx) + ((b >> shift) & 0xFF) * fx;
    const uint32_t bottom = ((c >> shift) & 0xFF) * (256 - fx) + ((d >> shift) & 0xFF) * fx;
    // The weights add up to 256 in each direction, 65536 together, so the shift by 16 undoes them
    // and 32768 rounds to nearest. The largest sum, 255 * 65536 + 32768, fits in 32 bits.
    out |= ((top * (256 - fy) + bottom * fy + 32768) >> 16) << shift;
  }
  return out;
}

void BM_GlassDistortionBaselinePlainLoop(benchmark::State& state) {
  // Pixels are moved from image into result, since writing in place would let later samples read
  // pixels already displaced.
  std::vector<uint32_t> image, result(size_t(kWidth) * kHeight);
  // The extra entry lets the last column read x + 1. mapRow fills it with the last column's value,
  // so the horizontal slope there is 0.
  std::vector<int16_t> cur(kWidth + 1), prev(kWidth + 1);
  auto mapRow = [](int y, int16_t* out) {
    // Row -1 repeats row 0, which makes the vertical slope of the first row 0.
    const int row = std::max(y, 0);
    for (int x = 0; x <= kWidth; ++x) out[x] = int16_t(255 - GrainAt(row, std::min(x, kWidth - 1)));
  };
  for (auto _ : state) {
    state.PauseTiming();
    image = Pixels();
    state.ResumeTiming();
    // The first pass only measures the mean slope over the layer, because the scale used to move
    // the pixels depends on it.
    double sum = 0;
    mapRow(-1, prev.data());
    for (int y = 0; y < kHeight; ++y) {
      mapRow(y, cur.data());
      for (int x = 0; x < kWidth; ++x) {
        // The slope runs from the right neighbour to this pixel and from this pixel to the one
        // above. Differences of 3 and 4 add a length of 5.
        const int64_t a = cur[x] - cur[x + 1], b = prev[x] - cur[x];
        sum += std::sqrt(double(a * a + b * b));
      }
      // After the swap prev holds the row just read, and cur is overwritten by the next mapRow.
      std::swap(cur, prev);
    }
    const int32_t scale = glass_scale(1.0f, float(sum / (double(kWidth) * kHeight)));
    // prev still holds the bottom row from the first pass and must be set again before the second
    // starts at the top.
    mapRow(-1, prev.data());
    for (int y = 0; y < kHeight; ++y) {
      mapRow(y, cur.data());
      uint32_t* out = result.data() + size_t(y) * kWidth;
      const uint32_t* own = image.data() + size_t(y) * kWidth;
      for (int x = 0; x < kWidth; ++x) {
        // The scale is in 16.16 pixels per map step: at 65536, a difference of 3 moves the sample
        // by three pixels. The product is taken in 64 bits, as 255 times the scale may not fit in
        // 32.
        const int64_t dx = int64_t(cur[x] - cur[x + 1]) * scale, dy = int64_t(prev[x] - cur[x]) * scale;
        out[x] =
            (own[x] & 0xFF000000u) | Bilinear(image.data(), (int64_t(x) << 16) + dx, (int64_t(y) << 16) + dy);
      }
      std::swap(cur, prev);
    }
    // The result is copied back so that the loop, too, ends with the distorted pixels in the image
    // it started from.
    std::memcpy(image.data(), result.data(), result.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(image.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_GlassDistortionBaselinePlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

// Noise with a varied transparency: the blur has something to average.
const std::vector<uint32_t>& ShadowPixels() {
  static const std::vector<uint32_t> pixels = [] {
    std::vector<uint32_t> p(size_t(kWidth) * kHeight);
    std::mt19937 random(11);
    for (uint32_t& v : p) v = uint32_t(random());
    return p;
  }();
  return pixels;
}

void BM_ShadowMotionBlurMask(benchmark::State& state) {
  Rect reach{};
  // The returned pixel count is checked first, so that both sides are known to average the same
  // number of pixels. The reach is filled in but not needed here.
  if (compute_shadow_sidebearing(kShadowRadius, kShadowAngle, kShadowThinness, &reach) != 160)
    return state.SkipWithError("the kernel is not the 160 pixels compared with");
  for (auto _ : state) {
    state.PauseTiming();
    picture* pic = benchdoc::RefilledPicture(ShadowPixels(), kWidth, kHeight);
    Rect rect{0, 0, kHeight, kWidth};
    state.ResumeTiming();
    benchmark::DoNotOptimize(motion_blur_mask(pic, &rect, kShadowRadius, kShadowAngle, kShadowThinness));
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ShadowMotionBlurMask)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef JOT_BENCH_VIPS
void BM_ShadowMotionBlurBaselineVipsConv(benchmark::State& state) {
  if (VIPS_INIT("bench_effects")) return state.SkipWithError("libvips cannot start");
  vips_concurrency_set(1);
  const DiscKernel kernel = disc_kernel(kShadowRadius, kShadowAngle, kShadowThinness);
  if (kernel.pixels != 160) return state.SkipWithError("the kernel is not the 160 pixels compared with");
  // The same ellipse as a 0/1 mask divided by its count.
  const int mw = kernel.max_right - kernel.min_left + 1, mh = kernel.last_y - kernel.first_y + 1;
  VipsImage* mask = vips_image_new_matrix(mw, mh);
  for (int i = 0; i < int(kernel.spans.size()); ++i)
    for (int j = 0; j < kernel.spans[size_t(i)].width; ++j)
      *VIPS_MATRIX(mask, kernel.spans[size_t(i)].start - kernel.min_left + j, i) = 1.0;
  // libvips divides the weighted sum by scale and then adds offset. With 160 ones over a uniform
  // alpha of 255, 40800 / 160 gives 255 again.
  vips_image_set_double(mask, "scale", double(kernel.pixels));
  vips_image_set_double(mask, "offset", 0.0);
  std::vector<uint8_t> alpha(size_t(kWidth) * kHeight);
  for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = uint8_t(ShadowPixels()[i] >> 24);
  // The image refers to alpha's memory without copying it, so the vector must live until the image
  // is released below.
  VipsImage* in =
      vips_image_new_from_memory(alpha.data(), alpha.size(), kWidth, kHeight, 1, VIPS_FORMAT_UCHAR);
  for (auto _ : state) {
    VipsImage* blurred = nullptr;
    if (vips_conv(in, &blurred, mask, "precision", VIPS_PRECISION_INTEGER, nullptr))
      return state.SkipWithError("vips_conv failed");
    size_t size = 0;
    // The convolution is evaluated here, when the pixels are asked for, so this call belongs to
    // the timed work.
    void* bytes = vips_image_write_to_memory(blurred, &size);
    benchmark::DoNotOptimize(bytes);
    g_free(bytes);
    g_object_unref(blurred);
  }
  g_object_unref(in);
  g_object_unref(mask);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ShadowMotionBlurBaselineVipsConv)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
