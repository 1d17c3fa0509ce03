// Apply Lighting with three lights over a 3000 x 2000 layer of seeded noise, through the effect's
// own row worker (its terms stepped along each row), against a plain loop that computes each
// pixel's vector to every light, its root and its cone test afresh over a flat array of the same
// pixels. The baseline first checks that it gives the same pixels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "effects/surface/Lighting.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "NoiseDocument.h"
#include "raster/RIP.h"

namespace {

constexpr short kWidth = 3000, kHeight = 2000;

std::vector<uint32_t> const& Noise() {
  static std::vector<uint32_t> const pixels = benchdoc::OpaqueNoise(kWidth, kHeight, 153);
  return pixels;
}

picture* Layer() { return benchdoc::RefilledPicture(Noise(), kWidth, kHeight); }

void ThreeLights() {
  effects::init_lights();
  effects::create_light(0.25f, 0.3f, 2.0f, -0.5f, -0.5f, 0.7f, 0.9f, 1.0f, 0xFFFFE0C0);
  effects::create_light(0.7f, 0.4f, 1.5f, 0.6f, 0.0f, 0.8f, 0.6f, 0.8f, 0xFF80A0FF);
  effects::create_light(0.5f, 0.8f, 3.0f, 0.0f, 0.6f, 0.8f, 1.2f, 0.5f, 0xFFFFFFFF);
}

// The plain way: for every pixel and light, the vector, its length and the cone test from scratch.
void PlainLighting(std::vector<uint32_t>& pixels) {
  const Rect r{0, 0, kHeight, kWidth};
  std::vector<effects::lighting_record> lights(effects::lights().begin(), effects::lights().end());
  for (effects::lighting_record& l : lights) {
    effects::update_rectangle_dependents(&l, &r);
    effects::update_dependents(&l);
  }
  const effects::LightingState& s = effects::lighting_state();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      float red = s.red_ambient, green = s.green_ambient, blue = s.blue_ambient;
      for (const effects::lighting_record& l : lights) {
        if (!l.shines) continue;
        const float dx = l.light_x - float(x), dy = l.light_y - float(y), dz = l.light_z;
        const float d2 = dx * dx + dy * dy + dz * dz;
        const float inv = float(1.0 / std::sqrt(double(d2)));
        const float k = (dx * l.vx + dy * l.vy + dz * l.vz) * inv;
        if (k < l.cos_spread) continue;
        const float w = inv * inv * inv * l.light_z * (k - l.cos_spread) * l.norm;
        red += w * l.red_power, green += w * l.green_power, blue += w * l.blue_power;
      }
      uint32_t& p = pixels[size_t(y) * kWidth + size_t(x)];
      p = effects::lit_pixel(p, red, green, blue, s.exposure);
    }
}

void BM_ComputeLighting(benchmark::State& state) {
  picture* pic = Layer();
  ThreeLights();
  const Rect r{0, 0, kHeight, kWidth};
  for (auto _ : state) {
    effects::compute_lighting(pic, &r, false);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ComputeLighting)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ComputeLightingBaselinePlainLoop(benchmark::State& state) {
  ThreeLights();
  {
    // The same pixels as the worker's, near enough: the terms differ only by float rounding.
    picture* pic = Layer();
    const Rect r{0, 0, kHeight, kWidth};
    effects::compute_lighting(pic, &r, false);
    std::vector<uint32_t> check = Noise();
    PlainLighting(check);
    int far = 0;
    for (short y = 0; y < kHeight; y += 97)
      for (short x = 0; x < kWidth; x += 89) {
        const uint32_t a = pic->color_db->GetPixel(y, x), b = check[size_t(y) * kWidth + size_t(x)];
        for (int shift : {0, 8, 16})
          if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 1) ++far;
      }
    if (far) state.SkipWithError("the baseline does not give the worker's pixels");
  }
  std::vector<uint32_t> pixels = Noise();
  for (auto _ : state) {
    PlainLighting(pixels);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ComputeLightingBaselinePlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
