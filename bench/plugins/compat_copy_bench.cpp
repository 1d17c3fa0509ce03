// The filter-module host's pixel copy of a 3000 x 2000 document strip (transparency first) into a
// module's interleaved red, green and blue (planes 0..2, 3 bytes a pixel), against pixman
// compositing the same pixels with SRC from b8g8r8a8 into b8g8r8 (the same byte moves: skip the
// first byte of four, keep the next three in order). Also the downsampling of a 4-byte strip at
// rate 2 against a plain loop of the same picked rows and box means.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "plugins/compat/PixelCopy.h"

namespace {

constexpr int kWidth = 3000, kHeight = 2000;

struct Strips {
  std::vector<uint8_t> document = std::vector<uint8_t>(size_t(kWidth) * kHeight * 4);
  std::vector<uint8_t> module = std::vector<uint8_t>(size_t(kWidth) * kHeight * 3);
  std::vector<uint8_t> baseline = std::vector<uint8_t>(size_t(kWidth) * kHeight * 3);
  Strips() {
    std::mt19937 random(11);
    for (uint8_t& b : document) b = uint8_t(random());
  }
};

Strips& Noise() {
  static Strips strips;
  return strips;
}

sEntireImageInfo DocumentSide(Strips& s) {
  sEntireImageInfo d;
  d.data = s.document.data();
  d.mode = 3, d.width = kWidth, d.height = kHeight, d.bitsPerPixel = 32, d.samplesPerPixel = 4,
  d.bitsPerSample = 8;
  d.colBytes = 4, d.rowBytes = kWidth * 4, d.planeBytes = 1;
  d.planeMap[0] = 3, d.planeMap[1] = 0, d.planeMap[2] = 1, d.planeMap[3] = 2;
  return d;
}

sEntireImageInfo ModuleSide(std::vector<uint8_t>& bytes) {
  sEntireImageInfo m;
  m.data = bytes.data();
  m.mode = 3, m.width = kWidth, m.height = kHeight, m.bitsPerPixel = 24, m.samplesPerPixel = 3,
  m.bitsPerSample = 8;
  m.colBytes = 3, m.rowBytes = kWidth * 3, m.planeBytes = 1;
  m.planeMap[0] = 0, m.planeMap[1] = 1, m.planeMap[2] = 2;
  return m;
}

void BM_HostCopyToInterleavedRGB(benchmark::State& state) {
  Strips& s = Noise();
  sEntireImageInfo src = DocumentSide(s), dst = ModuleSide(s.module);
  sSectionInfo const r{0, 0, kHeight, kWidth};
  sPlanesList planes;
  planes.count = 3;
  planes.planes[0] = 0, planes.planes[1] = 1, planes.planes[2] = 2;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CopyPixelsRect(&src, &r, &dst, &r, &planes));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_HostCopyToInterleavedRGB)->Unit(benchmark::kMillisecond);

void BM_PixmanSrcToB8G8R8(benchmark::State& state) {
  Strips& s = Noise();
  // In memory a little-endian b8g8r8a8 word holds A, R, G, B from its first byte: the document's
  // layout; b8g8r8 holds R, G, B in its three bytes.
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_b8g8r8a8, kWidth, kHeight,
                                                 reinterpret_cast<uint32_t*>(s.document.data()), kWidth * 4);
  int const stride = ((kWidth * 3 + 3) / 4) * 4;
  std::vector<uint8_t> dst_bytes(size_t(stride) * kHeight);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_b8g8r8, kWidth, kHeight,
                                                 reinterpret_cast<uint32_t*>(dst_bytes.data()), stride);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  // Both sides move the same bytes: check one row against the host's copy.
  sEntireImageInfo from = DocumentSide(s), to = ModuleSide(s.module);
  sSectionInfo const r{0, 0, kHeight, kWidth};
  sPlanesList planes;
  planes.count = 3;
  planes.planes[0] = 0, planes.planes[1] = 1, planes.planes[2] = 2;
  CopyPixelsRect(&from, &r, &to, &r, &planes);
  bool const same = std::memcmp(dst_bytes.data() + size_t(stride) * 7,
                                s.module.data() + size_t(kWidth) * 3 * 7, size_t(kWidth) * 3) == 0;
  if (!same) state.SkipWithError("pixman and the host moved different bytes");
  pixman_image_unref(src);
  pixman_image_unref(dst);
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_PixmanSrcToB8G8R8)->Unit(benchmark::kMillisecond);

void BM_HostDownsampleRate2(benchmark::State& state) {
  Strips& s = Noise();
  std::vector<uint8_t> strip(s.document.size());
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(strip.data(), s.document.data(), strip.size());
    state.ResumeTiming();
    sEntireImageInfo d = DocumentSide(s);
    d.data = strip.data();
    DownsampleImageInPlace(&d, kHeight / 2, kWidth / 2, 2.0f);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HostDownsampleRate2)->Unit(benchmark::kMillisecond);

void BM_PlainDownsampleRate2(benchmark::State& state) {
  Strips& s = Noise();
  std::vector<uint8_t> strip(s.document.size());
  std::vector<uint8_t> host(s.document.size());
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(strip.data(), s.document.data(), strip.size());
    state.ResumeTiming();
    size_t const row = size_t(kWidth) * 4;
    for (int y = 0; y < kHeight / 2; ++y) {
      const uint8_t* in = strip.data() + size_t(2 * y) * row;
      uint8_t* out = strip.data() + size_t(y) * row;
      for (int x = 0; x < kWidth / 2; ++x)
        for (int c = 0; c < 4; ++c) out[x * 4 + c] = uint8_t((in[x * 8 + c] + in[x * 8 + 4 + c]) / 2);
    }
    benchmark::ClobberMemory();
  }
  std::memcpy(host.data(), s.document.data(), host.size());
  sEntireImageInfo d = DocumentSide(s);
  d.data = host.data();
  DownsampleImageInPlace(&d, kHeight / 2, kWidth / 2, 2.0f);
  if (std::memcmp(host.data(), strip.data(), size_t(kWidth) * 2) != 0) state.SkipWithError("different means");
}
BENCHMARK(BM_PlainDownsampleRate2)->Unit(benchmark::kMillisecond);

}  // namespace
