// Path Blur over a 3000 x 2000 layer of noise along a 40-point path (a gentle curve about 30
// pixels long), against a plain loop over a flat array of the same pixels that averages the same
// 40 bilinear samples a pixel with the same rounding. One run each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "NoiseDocument.h"
#include "effects/focus/PathBlur.h"
#include "picture/model/Picture.h"

namespace {

// kPoints is both the length of the path and the divisor of the average, so the sums below rely on
// Path() returning exactly this many points.
constexpr int kWidth = 3000, kHeight = 2000, kPoints = 40;

// Built on first use and kept, so both benchmarks blur the same noise and neither timed loop
// includes making it.
const std::vector<uint32_t>& Pixels() {
  static const std::vector<uint32_t> pixels = benchdoc::Noise(kWidth, kHeight, 11);
  return pixels;
}

// Offsets are 16.16 fixed point. Over t = 0..1 the x runs from 0 to 30 pixels, while y rises to
// about 6 near the middle and comes back to about 0.85 at the end.
std::vector<effects::PathPoint> Path() {
  std::vector<effects::PathPoint> path;
  for (int i = 0; i < kPoints; ++i) {
    const double t = double(i) / (kPoints - 1);
    path.push_back(effects::PathPoint{int32_t(std::lround(t * 30.0 * 65536)),
                                      int32_t(std::lround(std::sin(t * 3.0) * 6.0 * 65536))});
  }
  return path;
}

// One channel of the picture at a corner-based 16.16 position as channel x 16, edges repeated:
// the pixel centres lie at +0.5.
void Sample(const uint32_t* image, int64_t x, int64_t y, long* sum) {
  // Pixel centres lie at +0.5, so half a pixel comes off first: 10.0 becomes 9.5, an even mix of
  // pixels 9 and 10.
  x -= 0x8000;
  y -= 0x8000;
  // The shift rounds down and the mask below stays positive for negative positions too: -0.5 gives
  // index -1 and fraction 0x8000.
  const int64_t ix = x >> 16, iy = y >> 16;
  const int64_t fx = x & 0xFFFF, fy = y & 0xFFFF;
  // Both neighbours are clamped separately, so beyond an edge they become the same pixel and the
  // fraction no longer matters.
  const int x0 = int(std::clamp<int64_t>(ix, 0, kWidth - 1)),
            x1 = int(std::clamp<int64_t>(ix + 1, 0, kWidth - 1));
  const int y0 = int(std::clamp<int64_t>(iy, 0, kHeight - 1)),
            y1 = int(std::clamp<int64_t>(iy + 1, 0, kHeight - 1));
  const uint32_t a = image[size_t(y0) * kWidth + size_t(x0)], b = image[size_t(y0) * kWidth + size_t(x1)];
  const uint32_t c = image[size_t(y1) * kWidth + size_t(x0)], d = image[size_t(y1) * kWidth + size_t(x1)];
  for (int k = 0; k < 3; ++k) {
    const int shift = 16 - 8 * k;
    // The two weights add up to 65536, so each row is the channel times 2^16.
    const int64_t top = int64_t((a >> shift) & 0xFF) * (65536 - fx) + int64_t((b >> shift) & 0xFF) * fx;
    const int64_t bottom = int64_t((c >> shift) & 0xFF) * (65536 - fx) + int64_t((d >> shift) & 0xFF) * fx;
    // After the vertical mix the value is the channel times 2^32, which needs the 64-bit type.
    // Shifting by 28 leaves the channel times 16, so 200 adds 3200.
    sum[k] += long(((top * (65536 - fy) + bottom * fy) >> 28));
  }
}

// The plain loop's pixel (x, y).
uint32_t BaselinePixel(const uint32_t* image, const std::vector<effects::PathPoint>& path,
                       effects::PathPoint anchor, int x, int y) {
  long sum[3] = {0, 0, 0};
  for (const effects::PathPoint& p : path)
    Sample(image, (int64_t(x) << 16) - (p.x - anchor.x), (int64_t(y) << 16) - (p.y - anchor.y), sum);
  uint32_t out = image[size_t(y) * kWidth + size_t(x)] & 0xFF000000u;
  // Rounds twice: half the point count before the division, then 8 before the factor of 16 is
  // dropped. Forty samples of 200 sum to 128000, (20 + 128000) / 40 is 3200, and 3208 >> 4 is 200.
  // The largest result is 255, so no channel spills into the next.
  for (int k = 0; k < 3; ++k) out |= uint32_t(((kPoints / 2 + sum[k]) / kPoints + 8) >> 4) << (16 - 8 * k);
  return out;
}

void BM_PathBlurRect(benchmark::State& state) {
  // The blur reads its path and bias from this shared state, so both are set before the first
  // call.
  effects::PathBlurState& s = effects::path_blur_state();
  s.pb_buf = Path();
  s.pb_bias = 0.5;
  bool ok = true;
  for (auto _ : state) {
    // The blur changes the picture it is given, so each iteration gets a freshly filled one with
    // the clock stopped.
    state.PauseTiming();
    picture* pic = benchdoc::RefilledPicture(Pixels(), kWidth, kHeight);
    const Rect all{0, 0, kHeight, kWidth};
    state.ResumeTiming();
    // The call stands before && so that it still runs after an earlier failure.
    ok = effects::pathblur_rect(pic, all, all, false, false) && ok;
  }
  if (!ok) state.SkipWithError("the blur did not finish");
  // The same pixels as the plain loop makes, within a step of rounding in each channel.
  picture* pic = benchdoc::RefilledPicture(Pixels(), kWidth, kHeight);
  const Rect all{0, 0, kHeight, kWidth};
  effects::pathblur_rect(pic, all, all, false, false);
  // The anchor is the path point that lands on the output pixel itself. It must be found with the
  // same bias as pb_bias, or the plain result is shifted against the blur's.
  const effects::PathPoint anchor = s.pb_buf[size_t(effects::path_blur_anchor(kPoints, 0.5))];
  // The two multipliers share no factor with the picture's sides, which scatters the 200 test
  // positions. The largest product, 199 * 104729, still fits an int.
  for (int i = 0; i < 200; ++i) {
    const int x = (i * 7919) % kWidth, y = (i * 104729) % kHeight;
    // GetPixel takes the row first, then the column.
    const uint32_t mine = pic->color_db->GetPixel(short(y), short(x));
    const uint32_t plain = BaselinePixel(Pixels().data(), s.pb_buf, anchor, x, y);
    for (int shift : {0, 8, 16})
      if (std::abs(int(mine >> shift & 0xFF) - int(plain >> shift & 0xFF)) > 1) {
        state.SkipWithError("the blur differs from the plain loop");
        return;
      }
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PathBlurRect)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PathBlurBaselinePlainLoop(benchmark::State& state) {
  const std::vector<effects::PathPoint> path = Path();
  const effects::PathPoint anchor = path[size_t(effects::path_blur_anchor(kPoints, 0.5))];
  std::vector<uint32_t> image, result(size_t(kWidth) * kHeight);
  for (auto _ : state) {
    state.PauseTiming();
    // The copy mirrors the refill in the other benchmark and is likewise left out of the time.
    image = Pixels();
    state.ResumeTiming();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // The body of BaselinePixel written out again. Only that function is compared with the
        // blur, so a change to the arithmetic must be made in both places.
        long sum[3] = {0, 0, 0};
        for (const effects::PathPoint& p : path)
          Sample(image.data(), (int64_t(x) << 16) - (p.x - anchor.x), (int64_t(y) << 16) - (p.y - anchor.y),
                 sum);
        uint32_t out = image[size_t(y) * kWidth + size_t(x)] & 0xFF000000u;
        for (int k = 0; k < 3; ++k)
          out |= uint32_t(((kPoints / 2 + sum[k]) / kPoints + 8) >> 4) << (16 - 8 * k);
        result[size_t(y) * kWidth + size_t(x)] = out;
      }
    benchmark::DoNotOptimize(result.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PathBlurBaselinePlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
