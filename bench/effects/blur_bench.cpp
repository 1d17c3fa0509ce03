// The blurs of the effects on a 4000 x 3000 noise picture, each against a plain separable box
// blur written here (running sum, integer division) over the same noise held in a flat array:
// Super Soften of radius 10 against two passes of a box 15 wide; feathering a mask channel by 10
// against the same two passes on an 8-bit plane; the disc filter's Soften of radius 10 against one
// pass of a box of radius 10 (its cost grows with the 21 kernel rows, not with the area).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "effects/focus/DiscFilter.h"
#include "effects/masks/Feather.h"
#include "effects/focus/SuperSoften.h"
#include "NoiseDocument.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

std::vector<uint32_t> Noise() { return benchdoc::Noise(kWidth, kHeight, 88); }

// A document of the noise, made current.
struct Document : benchdoc::NoiseDocument {
  Document() : NoiseDocument(kWidth, kHeight, 88) {}
};

// One box pass of `width` (odd) along rows, then along columns, of `channels` bytes a pixel
// packed into words; the ends keep their values as the effects' lines do.
template <typename T>
void BoxPass(std::vector<T>& img, std::vector<T>& tmp, int width, int shifts, int lineLength, int lines,
             size_t along, size_t across) {
  const int half = width / 2;
  for (int line = 0; line < lines; ++line) {
    T* row = img.data() + size_t(line) * across;
    for (int i = 0; i < lineLength; ++i) tmp[size_t(i)] = row[size_t(i) * along];
    for (int c = 0; c < shifts; ++c) {
      const int shift = c * 8;
      uint32_t sum = 0;
      for (int i = 0; i < width; ++i) sum += (uint32_t(tmp[size_t(i)]) >> shift) & 0xFF;
      for (int i = half; i < lineLength - half; ++i) {
        T& out = row[size_t(i) * along];
        out = T((uint32_t(out) & ~(0xFFu << shift)) | (sum / uint32_t(width)) << shift);
        if (i + half + 1 < lineLength)
          sum += ((uint32_t(tmp[size_t(i + half + 1)]) >> shift) & 0xFF) -
                 ((uint32_t(tmp[size_t(i - half)]) >> shift) & 0xFF);
      }
    }
  }
}

template <typename T>
void PlainBox(std::vector<T>& img, int width, int passes, int channels) {
  std::vector<T> tmp(size_t(std::max(kWidth, kHeight)));
  for (int p = 0; p < passes; ++p) {
    BoxPass(img, tmp, width, channels, kWidth, kHeight, 1, kWidth);
    BoxPass(img, tmp, width, channels, kHeight, kWidth, kWidth, 1);
  }
}

void BM_SuperSoften10(benchmark::State& state) {
  Document d;
  for (auto _ : state) {
    Rect r{0, 0, kHeight, kWidth};
    benchmark::DoNotOptimize(soften(&r, 10 * 65536, false, d.doc));
  }
}
void BM_PlainTwoPassBox15(benchmark::State& state) {
  const std::vector<uint32_t> noise = Noise();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<uint32_t> img = noise;
    state.ResumeTiming();
    PlainBox(img, 15, 2, 3);
    benchmark::DoNotOptimize(img.data());
  }
}

void BM_FeatherChannel10(benchmark::State& state) {
  Document d;
  user_mask* channel = new_user_mask(d.doc, d.doc, nullptr);
  select_mask(d.doc, new_mask(d.doc, d.doc, kMaskUser, nullptr, channel));
  const std::vector<uint32_t> noise = Noise();
  for (int y = 0; y < kHeight; ++y)
    put_mask_span(channel, short(y), 0, kWidth, const_cast<uint32_t*>(noise.data() + size_t(y) * kWidth), 0);
  for (auto _ : state) {
    // The whole channel: a rectangle whose growth is clipped away.
    Rect r{0, 0, kHeight, kWidth};
    feather_user_mask(d.doc, &r, 10 * 65536);
  }
}
void BM_PlainTwoPassBox15Bytes(benchmark::State& state) {
  std::vector<uint8_t> noise(size_t(kWidth) * kHeight);
  std::mt19937 random(88);
  for (uint8_t& v : noise) v = uint8_t(random());
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<uint8_t> img = noise;
    state.ResumeTiming();
    PlainBox(img, 15, 2, 1);
    benchmark::DoNotOptimize(img.data());
  }
}

void BM_DiscSoften10(benchmark::State& state) {
  Document d;
  for (auto _ : state) {
    Rect r{0, 0, kHeight, kWidth};
    benchmark::DoNotOptimize(apply_disc_filter(kDiscSoften, d.doc, &r, 10.0f, 1, 1, false, false));
  }
}
void BM_PlainOnePassBox21(benchmark::State& state) {
  const std::vector<uint32_t> noise = Noise();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<uint32_t> img = noise;
    state.ResumeTiming();
    PlainBox(img, 21, 1, 3);
    benchmark::DoNotOptimize(img.data());
  }
}

}  // namespace

BENCHMARK(BM_SuperSoften10)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainTwoPassBox15)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FeatherChannel10)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainTwoPassBox15Bytes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DiscSoften10)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlainOnePassBox21)->Unit(benchmark::kMillisecond)->Iterations(3);
