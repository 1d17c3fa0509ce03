// Depth of Field with a uniform source at radius 5 (one 11 x 11 aperture for every pixel) over a
// 3000 x 2000 layer of noise, against libvips' integer convolution of the same three bands with
// the same aperture weights, on one thread; and Zoom Blur at amount 0.2 (zoom out from the middle)
// against a plain loop over a flat array that averages the same bilinear samples of the same
// segments. One run each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "NoiseDocument.h"
#include "effects/focus/Aperture.h"
#include "effects/focus/DepthOfField.h"
#include "effects/focus/ZoomBlur.h"
#include "picture/model/Picture.h"

#ifdef JOT_BENCH_VIPS
#include <vips/vips.h>
#endif

namespace {

// Times two blur effects and their baselines on one shared noise array of 6,000,000 pixels. The
// effects take their parameters from settings objects filled before the timed loop, and work on a
// kept picture refilled while the clock is paused. The baselines read the array instead, one in a
// plain loop and, when JOT_BENCH_VIPS is defined, one through libvips. Each reports pixels as
// items, so the rates compare directly.
constexpr int kWidth = 3000, kHeight = 2000;
// 16.16 fixed point: 5 << 16 is 327680.
constexpr long kRadius = 5L << 16;

const std::vector<uint32_t>& Pixels() {
  // Built on the first call, which each benchmark makes outside its timed stretch, so generating
  // the noise never enters a result.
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
    // Rect runs top, left, bottom, right, hence the height before the width.
    Rect rect{0, 0, kHeight, kWidth};
    state.ResumeTiming();
    if (!effects::depth_of_field_rect(pic, &rect, rect, false, false))
      return state.SkipWithError("the blur did not run");
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_DepthOfFieldUniformRadius5)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr double kZoomAmount = 0.2;

void BM_ZoomBlurAmount02(benchmark::State& state) {
  effects::zoom_settings().amount = kZoomAmount;
  // Direction, amount and centre must agree with those of the plain loop below, or the two would
  // average different segments.
  effects::zoom_settings().zoom_in = 0;
  effects::zoom_settings().cen_x = (kWidth / 2) << 16;
  effects::zoom_settings().cen_y = (kHeight / 2) << 16;
  for (auto _ : state) {
    state.PauseTiming();
    picture* pic = benchdoc::RefilledPicture(Pixels(), kWidth, kHeight);
    Rect rect{0, 0, kHeight, kWidth};
    state.ResumeTiming();
    if (!effects::zoomblur_rect(pic, &rect, rect, false, false))
      return state.SkipWithError("the blur did not run");
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ZoomBlurAmount02)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same segments and sample counts; each sample the bilinear blend of four pixels of a flat
// array, with the pixel's centre half a pixel in and the position held inside the picture.
void BM_ZoomBlurBaselinePlainLoop(benchmark::State& state) {
  const std::vector<uint32_t>& in = Pixels();
  std::vector<uint32_t> out(in.size());
  const effects::ZoomFactors k = effects::zoom_factors(kZoomAmount, false);
  const long cx = long(kWidth / 2) << 16, cy = long(kHeight / 2) << 16;
  // Channels carry four extra fraction bits (255 becomes 4080), so the blends below lose less to
  // truncation.
  auto channel = [](uint32_t p, int s) { return int((p >> s) & 0xFF) * 16; };
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      const int64_t dy = (int64_t(y) << 16) - cy;
      // Each end is the centre plus the pixel's offset scaled by a factor where 65536 means 1. The
      // offset is 64-bit because at y = 0 it is already -65536000, and its product with such a
      // factor overflows 32 bits.
      const long y1 = long(cy + k.inner * dy / 65536), y2 = long(cy + k.outer * dy / 65536);
      for (int x = 0; x < kWidth; ++x) {
        const int64_t dx = (int64_t(x) << 16) - cx;
        const long x1 = long(cx + k.inner * dx / 65536), x2 = long(cx + k.outer * dx / 65536);
        const effects::ZoomSegment g = effects::zoom_segment(x1, y1, x2, y2);
        long px = g.x, py = g.y, sums[3] = {0, 0, 0};
        for (int n = 0; n < g.n; ++n, px += g.sx, py += g.sy) {
          // The upper limit stops just short of the last column: at most ix is 2998 with fx 65535,
          // so p[1] still reads column 2999. The row limit keeps p[kWidth] inside the array in the
          // same way.
          const long qx = std::clamp<long>(px, 0, (long(kWidth - 1) << 16) - 1);
          const long qy = std::clamp<long>(py, 0, (long(kHeight - 1) << 16) - 1);
          const int ix = int(qx >> 16), iy = int(qy >> 16), fx = int(qx & 0xFFFF), fy = int(qy & 0xFFFF);
          const uint32_t* p = in.data() + size_t(iy) * kWidth + ix;
          for (int c = 0; c < 3; ++c) {
            const int s = 16 - 8 * c;
            const long top = channel(p[0], s) + ((long(channel(p[1], s) - channel(p[0], s)) * fx) >> 16);
            const long bottom = channel(p[kWidth], s) +
                                ((long(channel(p[kWidth + 1], s) - channel(p[kWidth], s)) * fx) >> 16);
            sums[c] += top + (((bottom - top) * fy) >> 16);
          }
        }
        uint32_t v = 0;
        // Red is packed first, giving 0x00RRGGBB. The mean is rounded, then the four fraction bits
        // are rounded off: a sum of 6530 over 4 samples gives 1633, then 1641 >> 4 = 102. The
        // division needs g.n to be at least 1.
        for (int c = 0; c < 3; ++c)
          v = v << 8 | uint32_t(std::min<long>(((sums[c] + g.n / 2) / g.n + 8) >> 4, 255));
        out[size_t(y) * kWidth + size_t(x)] = v;
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ZoomBlurBaselinePlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef JOT_BENCH_VIPS
void BM_DepthOfFieldBaselineVipsConv(benchmark::State& state) {
  if (VIPS_INIT("bench_effects")) return state.SkipWithError("libvips cannot start");
  vips_concurrency_set(1);
  effects::CAperture aperture(kRadius);
  // The matrix size and the loops from -5 to 5 below are fixed to this side, 2 * 5 + 1.
  if (!aperture.Compute() || aperture.side() != 11) return state.SkipWithError("not the 11 x 11 aperture");
  VipsImage* mask = vips_image_new_matrix(11, 11);
  double sum = 0;
  for (short y = -5; y <= 5; ++y)
    for (short x = -5; x <= 5; ++x) {
      *VIPS_MATRIX(mask, x + 5, y + 5) = aperture.weight(x, y);
      sum += aperture.weight(x, y);
    }
  // vips_conv divides by the scale, so using the sum of the weights keeps a flat area at its own
  // value.
  vips_image_set_double(mask, "scale", sum);
  vips_image_set_double(mask, "offset", 0.0);
  std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
  for (size_t i = 0; i < Pixels().size(); ++i) {
    const uint32_t p = Pixels()[i];
    rgb[3 * i] = uint8_t(p >> 16), rgb[3 * i + 1] = uint8_t(p >> 8), rgb[3 * i + 2] = uint8_t(p);
  }
  // libvips reads rgb in place without copying it, so the vector must outlive this image.
  VipsImage* in = vips_image_new_from_memory(rgb.data(), rgb.size(), kWidth, kHeight, 3, VIPS_FORMAT_UCHAR);
  for (auto _ : state) {
    VipsImage* blurred = nullptr;
    if (vips_conv(in, &blurred, mask, "precision", VIPS_PRECISION_INTEGER, nullptr))
      return state.SkipWithError("vips_conv failed");
    size_t size = 0;
    // vips_conv only sets up the operation; the pixels are computed here, so this call must stay
    // inside the timing.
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
