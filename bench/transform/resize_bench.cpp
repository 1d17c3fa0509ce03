// resizepic on colour pixels: bilinear 1000 x 750 -> 4000 x 3000, and 4000 x 3000 -> 1000 x 750
// (a reduction in both directions, so box filtered), against pixman's bilinear scaling of the same
// image; and the 4 : 1 box filtering against a plain loop averaging each 4 x 4 block per byte.
// Every side writes a fresh destination each time; results are checked before timing.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "transform/CubicTables.h"
#include "transform/ResizePic.h"

namespace {

struct Image {
  int width, height;
  std::vector<uint32_t> pixels;
};

Image Source(int width, int height) {
  Image im{width, height, std::vector<uint32_t>(size_t(width) * height)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      im.pixels[size_t(y) * width + x] = 0xFF000000u | uint32_t((x * 255 / width) << 16) |
                                         uint32_t((y * 255 / height) << 8) | uint32_t((x ^ y) & 255);
  return im;
}

struct Walk {
  uint32_t* next;
  int columns;
};

short GetRow(void* c, uint32_t* row) {
  auto* w = static_cast<Walk*>(c);
  std::memcpy(row, w->next, sizeof(uint32_t) * size_t(w->columns));
  w->next += w->columns;
  return 0;
}

short PutRow(void* c, uint32_t* row) {
  auto* w = static_cast<Walk*>(c);
  std::memcpy(w->next, row, sizeof(uint32_t) * size_t(w->columns));
  w->next += w->columns;
  return 0;
}

void Ours(Image& src, Image& dst) {
  Walk in{src.pixels.data(), src.width}, out{dst.pixels.data(), dst.width};
  resizepic(false, src.height, src.width, dst.height, dst.width, GetRow, &in, PutRow, &out, false,
            kResizeColour, 0, 0);
}

void Pixman(Image& src, Image& dst) {
  pixman_image_t* s =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, src.width, src.height, src.pixels.data(), src.width * 4);
  pixman_image_t* d =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, dst.width, dst.height, dst.pixels.data(), dst.width * 4);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(double(src.width) / dst.width),
                              pixman_double_to_fixed(double(src.height) / dst.height));
  pixman_image_set_transform(s, &t);
  pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(s, PIXMAN_REPEAT_PAD);
  pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, dst.width, dst.height);
  pixman_image_unref(s);
  pixman_image_unref(d);
}

// Each destination byte the mean of its 4 x 4 block.
void PlainAverage(Image& src, Image& dst) {
  for (int y = 0; y < dst.height; ++y)
    for (int x = 0; x < dst.width; ++x) {
      uint32_t sums[4] = {};
      for (int j = 0; j < 4; ++j) {
        uint32_t const* row = &src.pixels[size_t(y * 4 + j) * src.width + size_t(x) * 4];
        for (int i = 0; i < 4; ++i)
          for (int b = 0; b < 4; ++b) sums[b] += (row[i] >> (8 * b)) & 255;
      }
      uint32_t w = 0;
      for (int b = 0; b < 4; ++b) w |= ((sums[b] + 8) / 16) << (8 * b);
      dst.pixels[size_t(y) * dst.width + x] = w;
    }
}

double MeanGreen(Image const& im) {
  double t = 0;
  for (uint32_t p : im.pixels) t += (p >> 8) & 255;
  return t / double(im.pixels.size());
}

struct Case {
  int fromW, fromH, toW, toH;
};
const Case kCases[] = {{1000, 750, 4000, 3000}, {4000, 3000, 1000, 750}, {4000, 3000, 1500, 1125}};

template <void (*Resample)(Image&, Image&)>
void Run(benchmark::State& state, Case c) {
  init_cubic_tables();
  Image src = Source(c.fromW, c.fromH);
  Image dst{c.toW, c.toH, std::vector<uint32_t>(size_t(c.toW) * c.toH)};
  Image check = dst;
  Ours(src, check);
  Resample(src, dst);
  if (std::fabs(MeanGreen(check) - MeanGreen(dst)) > 1.5) {
    state.SkipWithError(
        ("means differ: " + std::to_string(MeanGreen(check)) + " and " + std::to_string(MeanGreen(dst)))
            .c_str());
    return;
  }
  for (auto _ : state) {
    Resample(src, dst);
    benchmark::DoNotOptimize(dst.pixels.data());
  }
  state.SetLabel(std::to_string(c.fromW) + "x" + std::to_string(c.fromH) + " -> " + std::to_string(c.toW) +
                 "x" + std::to_string(c.toH));
}

void BM_ResizePic(benchmark::State& state) { Run<Ours>(state, kCases[state.range(0)]); }
void BM_PixmanBilinear(benchmark::State& state) { Run<Pixman>(state, kCases[state.range(0)]); }
void BM_BoxResizePic(benchmark::State& state) { Run<Ours>(state, kCases[1]); }
void BM_BoxPlainLoop(benchmark::State& state) { Run<PlainAverage>(state, kCases[1]); }
// 8 : 3, every output's span with fractional ends: the general box pass.
void BM_BoxResizePicFractional(benchmark::State& state) { Run<Ours>(state, kCases[2]); }

BENCHMARK(BM_ResizePic)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanBilinear)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxResizePic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxPlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxResizePicFractional)->Unit(benchmark::kMillisecond);

}  // namespace
