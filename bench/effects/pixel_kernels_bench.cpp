// The pixel kernels' soften of radius 16 on a 2000 x 2000 noise picture (four [1 2 1] passes at
// spacings 1, 2, 4 and 8: a variance of 42.5, sigma about 6.5) against a plain separable float
// Gaussian of the same sigma, 41 taps, written here over a flat array of the same noise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "effects/focus/PixelDatabase.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"

namespace {

constexpr int kSide = 2000;
// An odd count gives a centre tap and 20 on each side, about three sigma.
constexpr int kTaps = 41;
// A [1 2 1] pass at spacing s adds a variance of s * s / 2, so the four passes give (1 + 4 + 16 +
// 64) / 2 = 42.5.
constexpr float kSigma = 6.519f;  // sqrt(42.5)

// The seed is fixed, so both benchmarks get the same pixels although each builds its own. The mask
// clears the top byte.
std::vector<uint32_t> Noise() {
  std::vector<uint32_t> pixels(size_t(kSide) * kSide);
  std::mt19937 random(91);
  for (uint32_t& p : pixels) p = random() & 0x00FFFFFF;
  return pixels;
}

void BM_PixelSoften16(benchmark::State& state) {
  RIP_init();
  layer* pic = make_picture_scrap(kSide, kSide, 0);
  picture_database scratch;
  picture_database::new_database(scratch, nullptr, kSide, kSide, 0, kTileDataColour, false, 0, 0);
  const std::vector<uint32_t> noise = Noise();
  CPixelDatabase db;
  const Rect all{0, 0, kSide, kSide};
  for (auto _ : state) {
    // Every iteration starts from the same noise, loaded row by row with the clock stopped, so no
    // run softens the result of the one before.
    state.PauseTiming();
    for (int y = 0; y < kSide; ++y) pic->color_db->pb_put(y, 0, kSide, noise.data() + size_t(y) * kSide);
    state.ResumeTiming();
    benchmark::DoNotOptimize(db.Soften(pic, pic->color_db, scratch, all, 16.0f, nullptr, false));
  }
  scratch.dispose();
  dispose_picture(pic);
}

// Three float channels a pixel; rows then columns, edges repeated.
void PlainGaussian(std::vector<float>& img, std::vector<float>& tmp, const float* taps) {
  constexpr int half = kTaps / 2;
  std::vector<float> line(size_t(kSide) * 3);
  // The row pass reads img and writes tmp; the column pass reads tmp and writes img, so the result
  // ends up where the source was.
  for (int y = 0; y < kSide; ++y) {
    const float* row = img.data() + size_t(y) * kSide * 3;
    float* out = tmp.data() + size_t(y) * kSide * 3;
    for (int x = 0; x < kSide; ++x)
      for (int c = 0; c < 3; ++c) {
        float sum = 0;
        // Positions outside the picture are clamped to the edge pixel. At x = 0 the first 20 taps
        // all read pixel 0.
        for (int t = -half; t <= half; ++t)
          sum += taps[t + half] * row[size_t(std::clamp(x + t, 0, kSide - 1)) * 3 + c];
        out[size_t(x) * 3 + c] = sum;
      }
  }
  for (int x = 0; x < kSide; ++x) {
    // Each column is first gathered into one line, so the taps read adjacent floats rather than
    // values 24,000 bytes apart.
    for (int y = 0; y < kSide; ++y)
      for (int c = 0; c < 3; ++c) line[size_t(y) * 3 + c] = tmp[(size_t(y) * kSide + x) * 3 + c];
    for (int y = 0; y < kSide; ++y)
      for (int c = 0; c < 3; ++c) {
        float sum = 0;
        for (int t = -half; t <= half; ++t)
          sum += taps[t + half] * line[size_t(std::clamp(y + t, 0, kSide - 1)) * 3 + c];
        img[(size_t(y) * kSide + x) * 3 + c] = sum;
      }
  }
}

void BM_PlainGaussian41(benchmark::State& state) {
  float taps[kTaps];
  float total = 0;
  for (int t = 0; t < kTaps; ++t) {
    const float d = float(t - kTaps / 2);
    // The weight is 1 at the centre tap and about exp(-400 / 85) = 0.009 at the two ends.
    taps[t] = std::exp(-d * d / (2 * kSigma * kSigma));
    total += taps[t];
  }
  // Dividing by the total makes the weights add up to 1, so a flat area keeps its value although
  // the curve is cut off at 20 pixels.
  for (float& t : taps) t /= total;
  const std::vector<uint32_t> noise = Noise();
  std::vector<float> source(noise.size() * 3), img, tmp(noise.size() * 3);
  for (size_t i = 0; i < noise.size(); ++i)
    for (int c = 0; c < 3; ++c) source[i * 3 + size_t(c)] = float((noise[i] >> (8 * c)) & 0xFF);
  for (auto _ : state) {
    state.PauseTiming();
    // PlainGaussian overwrites its input, so the source is copied back before each run, outside
    // the time.
    img = source;
    state.ResumeTiming();
    PlainGaussian(img, tmp, taps);
    benchmark::DoNotOptimize(img.data());
  }
}

}  // namespace

BENCHMARK(BM_PixelSoften16)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainGaussian41)->Unit(benchmark::kMillisecond)->Iterations(3);
