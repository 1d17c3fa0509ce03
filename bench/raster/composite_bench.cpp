// Combining one 4096 x 4096 layer over another through the scanline
// procedures, method by method, against pixman's OVER on the same buffers.
// Counters: MP/s (megapixels per second) and vs_pixman (our rate / pixman's).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "raster/CombineSetup.h"
#include "raster/CompositeMethods.h"

namespace {

constexpr int kSide = 4096;
constexpr double kMegapixels = double(kSide) * kSide / 1e6;

enum class Content { Partial, Opaque };

// A layer whose every pixel is partly transparent (the slow path of both
// compositors), or a fully opaque one; and a destination to combine onto.
struct Buffers {
  std::vector<pixel_word> src, dst;
  explicit Buffers(Content content) : src(size_t(kSide) * kSide), dst(size_t(kSide) * kSide) {
    std::mt19937 rng(42);
    for (size_t i = 0; i < src.size(); ++i) {
      const pixel_word top = content == Content::Opaque ? 0 : 1 + rng() % 254;
      src[i] = top << 24 | (rng() & 0x00FFFFFF);
      dst[i] = rng() & 0x00FFFFFF;
    }
  }
};

Buffers& buffers(Content content) {
  static Buffers partial(Content::Partial), opaque(Content::Opaque);
  return content == Content::Opaque ? opaque : partial;
}

void pixman_over(Buffers& b) {
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, b.src.data(), kSide * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, b.dst.data(), kSide * 4);
  pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kSide, kSide);
  pixman_image_unref(src);
  pixman_image_unref(dst);
}

// pixman's rate on these buffers, measured once in this run.
double pixman_rate(Content content) {
  static double rates[2] = {0, 0};
  double& rate = rates[content == Content::Opaque];
  if (rate == 0) {
    Buffers& b = buffers(content);
    pixman_over(b);  // warm up
    const int passes = 8;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < passes; ++i) pixman_over(b);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    rate = passes * kMegapixels / took.count();
  }
  return rate;
}

void combine_image(Buffers& b, FloatCombineProc proc) {
  IRIPCombine rip;
  for (int y = 0; y < kSide; ++y) {
    rip.SetCombineCoordinates(0, y);
    proc(&b.dst[size_t(y) * kSide], &b.src[size_t(y) * kSide], short(kSide));
  }
}

void report(benchmark::State& state, Content content) {
  const double megapixels = state.iterations() * kMegapixels;
  state.counters["MPix"] = benchmark::Counter(megapixels, benchmark::Counter::kIsRate);
  // Divided by the elapsed time too, so it reads (our MP/s) / (pixman's MP/s).
  state.counters["vs_pixman"] =
      benchmark::Counter(megapixels / pixman_rate(content), benchmark::Counter::kIsRate);
}

void BM_Pixman_Over(benchmark::State& state, Content content) {
  Buffers& b = buffers(content);
  for (auto _ : state) {
    pixman_over(b);
    benchmark::ClobberMemory();
  }
  report(state, content);
}

void BM_Method(benchmark::State& state, short method, unsigned short opacity, bool alpha, Content content) {
  Buffers& b = buffers(content);
  pixman_rate(content);  // measured outside the timed loop
  IRIPCombine rip;
  rip.float_combine_setup(opacity, false, method, true, false, false, false, alpha);
  const FloatCombineProc proc = rip.GetFloatCombineProc();
  for (auto _ : state) {
    combine_image(b, proc);
    benchmark::ClobberMemory();
  }
  report(state, content);
}

// Normal ("over") at full and partial opacity and in its alpha-computing form,
// then every other method at full opacity; item masking on, background off.
struct Registrar {
  Registrar() {
    benchmark::RegisterBenchmark("pixman_over/partial", BM_Pixman_Over, Content::Partial)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("pixman_over/opaque", BM_Pixman_Over, Content::Opaque)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("normal_over/partial", BM_Method, short(0), uint16_t(65535), false,
                                 Content::Partial)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("normal_over/opaque", BM_Method, short(0), uint16_t(65535), false,
                                 Content::Opaque)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("normal_over_60pc/partial", BM_Method, short(0), uint16_t(39321), false,
                                 Content::Partial)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("normal_alpha/partial", BM_Method, short(0), uint16_t(65535), true,
                                 Content::Partial)
        ->Unit(benchmark::kMillisecond);
    for (short method = 1; method < kCompositeMethodCount; ++method) {
      CompositeFamily family;
      if (!RIP_composite_method_family(method, 65535, &family)) continue;  // names no method
      benchmark::RegisterBenchmark(("method_" + std::to_string(method) + "/partial").c_str(), BM_Method,
                                   method, uint16_t(65535), false, Content::Partial)
          ->Unit(benchmark::kMillisecond);
    }
  }
} registrar;

}  // namespace
