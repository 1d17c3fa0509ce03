// Posterize (8 levels) over a 3000 x 2000 layer of seeded noise through its own worker, against
// libvips' vips_maplut with the same table on one thread; and Spot Color's potentials (colour
// weight only) through potential_function, against a plain loop of the same formula with
// std::cbrt. Each baseline first checks that it gives the same values.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "NoiseDocument.h"
#include "effects/surface/SpotColor.h"
#include "effects/tonal/Posterize.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"

#ifdef JOT_BENCH_VIPS
#include "VipsLookup.h"
#endif

namespace {

constexpr short kWidth = 3000, kHeight = 2000;

// The static is filled on the first call. The benchmarks here make that call before their timed
// loops, so generating the noise is not timed, and the checks can index the same pixels again
// afterwards.
const std::vector<uint32_t>& Noise() {
  static const std::vector<uint32_t> pixels = benchdoc::OpaqueNoise(kWidth, kHeight, 149);
  return pixels;
}

void BM_Posterize(benchmark::State& state) {
  // The layer is refilled once, ahead of the loop. The single iteration registered below is what
  // makes the timed pass start from noise.
  picture* pic = benchdoc::RefilledPicture(Noise(), kWidth, kHeight);
  canvas* doc = static_cast<canvas*>(pic);
  canvas::main_buffer = doc;
  Rect r{0, 0, kHeight, kWidth};
  for (auto _ : state) {
    posterize(pic, &r, 8, false, false);
    benchmark::ClobberMemory();
  }
  // main_buffer is static and outlives this run, so it is cleared before another benchmark can
  // find this layer in it.
  canvas::main_buffer = nullptr;
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_Posterize)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef JOT_BENCH_VIPS
void BM_PosterizeBaselineVipsMaplut(benchmark::State& state) {
  unsigned char table[256];
  compute_posterize_table(table, 8);
  std::vector<unsigned char> out;
  // The 1 says the table has one band, which serves all three colour channels. A false result ends
  // the run without a pixel rate.
  if (!benchdoc::TimeVipsMaplut(state, Noise(), kWidth, kHeight, table, 1, out)) return;
  // The output holds three bytes per pixel, red first. For 0xFF8040C0, byte 0 must be table[0x80]
  // and byte 2 table[0xC0].
  for (size_t i = 0; i < 64; ++i)
    if (out[i * 3] != table[Noise()[i] >> 16 & 0xFF] || out[i * 3 + 2] != table[Noise()[i] & 0xFF])
      return state.SkipWithError("the table differs from Posterize's");
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PosterizeBaselineVipsMaplut)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

// The colour-weight potential written out plainly: no gamma, the same matrix, std::cbrt.
float PlainPotential(uint32_t p, float l0, float a0, float b0) {
  const float r = float(p >> 16 & 0xFF), g = float(p >> 8 & 0xFF), b = float(p & 0xFF);
  // The last factors bring white close to 1 on x and z, as it already is on y: 0.950456 * 1.05244
  // is about 1.0003. Greys therefore get a and b near 0.
  const float x = (0.412453f * r + 0.357580f * g + 0.180423f * b) / 255.0f * 1.05244f;
  const float y = (0.212671f * r + 0.715160f * g + 0.072169f * b) / 255.0f;
  const float z = (0.019334f * r + 0.119193f * g + 0.950227f * b) / 255.0f * 0.919553f;
  // The two branches meet at the threshold: the cube root of 0.008856 and 7.787 * 0.008856 +
  // 0.13793 are both about 0.2069.
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 0.13793f; };
  const float fy = f(y);
  const float l = y > 0.008856f ? 116.0f * fy - 16.0f : 903.3f * y;
  const float a = (f(x) - fy) * 500.0f, bb = (fy - f(z)) * 200.0f;
  const float dl = l - l0, da = a - a0, db = bb - b0;
  // The factor 0.01 puts black against white (L 0 against 100) at 1.0.
  return std::sqrt(dl * dl + da * da + db * db) * 0.01f;
}

void BM_SpotPotentials(benchmark::State& state) {
  spot_settings() = SpotSettings{};
  spot_settings().center_color = 0x00C04020u;
  init_spot_center();
  std::vector<float> out(Noise().size());
  for (auto _ : state) {
    for (size_t i = 0; i < out.size(); ++i) out[i] = potential_function(Noise()[i]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_SpotPotentials)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SpotPotentialsBaselineCbrt(benchmark::State& state) {
  spot_settings() = SpotSettings{};
  spot_settings().center_color = 0x00C04020u;
  LABcolor lab;
  float hue = 0, chroma = 0;
  InitLABdist(spot_settings().center_color, lab, hue, chroma);
  // The plain loop does not need this; the check after it calls potential_function, which does.
  init_spot_center();
  std::vector<float> out(Noise().size());
  for (auto _ : state) {
    for (size_t i = 0; i < out.size(); ++i) out[i] = PlainPotential(Noise()[i], lab.L, lab.a, lab.b);
    benchmark::ClobberMemory();
  }
  // With distances scaled by 0.01, the tolerance of 1e-3 allows a difference of 0.1 in Lab units.
  for (size_t i = 0; i < 64; ++i)
    if (std::fabs(out[i] - potential_function(Noise()[i])) > 1e-3f)
      return state.SkipWithError("the plain loop differs from the potentials");
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_SpotPotentialsBaselineCbrt)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
