// resizepic on colour pixels: bilinear 1000 x 750 -> 4000 x 3000, and 4000 x 3000 -> 1000 x 750
// (a reduction in both directions, so box filtered), against pixman's bilinear scaling of the same
// image. The two do different work on the reduction: pixman's bilinear filter reads 2 x 2 samples
// per output pixel, resizepic averages all 16 of its block. The same 4 x 4 box means come from
// pixman's separable convolution (point samples under a box as wide as the scale) and from a plain
// loop averaging each block per byte; those two must match resizepic byte for byte within 1.
// Every side writes a fresh destination each time; results are checked before timing.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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

// pixman averaging each output pixel's block of source pixels (point samples under a box as wide
// as the scale): for 4 : 1 the same 4 x 4 means resizepic's box filtering gives.
void PixmanBox(Image& src, Image& dst) {
  pixman_image_t* s =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, src.width, src.height, src.pixels.data(), src.width * 4);
  pixman_image_t* d =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, dst.width, dst.height, dst.pixels.data(), dst.width * 4);
  const pixman_fixed_t sx = pixman_double_to_fixed(double(src.width) / dst.width),
                       sy = pixman_double_to_fixed(double(src.height) / dst.height);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, sx, sy);
  pixman_image_set_transform(s, &t);
  int count = 0;
  pixman_fixed_t* params =
      pixman_filter_create_separable_convolution(&count, sx, sy, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE,
                                                 PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 0, 0);
  pixman_image_set_filter(s, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
  free(params);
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

int MaxByteDifference(Image const& a, Image const& b) {
  int most = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8)
      most = std::max(most, std::abs(int((a.pixels[i] >> shift) & 255) - int((b.pixels[i] >> shift) & 255)));
  return most;
}

struct Case {
  int fromW, fromH, toW, toH;
};
const Case kCases[] = {{1000, 750, 4000, 3000}, {4000, 3000, 1000, 750}, {4000, 3000, 1500, 1125}};

// sameBytes: the two sides must agree on every byte within 1, not only on average.
template <void (*Resample)(Image&, Image&)>
void Run(benchmark::State& state, Case c, bool sameBytes = false) {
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
  if (sameBytes && MaxByteDifference(check, dst) > 1) {
    state.SkipWithError(("bytes differ by " + std::to_string(MaxByteDifference(check, dst))).c_str());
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
void BM_BoxPixman(benchmark::State& state) { Run<PixmanBox>(state, kCases[1], true); }
void BM_BoxPlainLoop(benchmark::State& state) { Run<PlainAverage>(state, kCases[1], true); }
// 8 : 3, every output's span with fractional ends: the general box pass.
void BM_BoxResizePicFractional(benchmark::State& state) { Run<Ours>(state, kCases[2]); }

BENCHMARK(BM_ResizePic)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanBilinear)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxResizePic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxPixman)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxPlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxResizePicFractional)->Unit(benchmark::kMillisecond);

}  // namespace
