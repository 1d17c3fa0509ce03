// A compiled Huemotive program, "source red = source red x source value; source green = usin(x)",
// run by the evaluator over a 3000 x 2000 canvas of seeded noise, against a plain per-pixel loop
// over the same pixels in a flat array computing the same 4.12 arithmetic. The baseline first
// checks that it gives the evaluator's pixels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

#include "effects/huemotive/HuemotiveEvaluator.h"
#include "effects/huemotive/HuemotiveProgram.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "NoiseDocument.h"
#include "raster/RIP.h"
#include "raster/colour/ColourModel.h"

namespace {

constexpr short kWidth = 3000, kHeight = 2000;

std::vector<uint32_t> const& Noise() {
  static std::vector<uint32_t> const pixels = benchdoc::OpaqueNoise(kWidth, kHeight, 147);
  return pixels;
}

picture* Canvas() { return benchdoc::RefilledPicture(Noise(), kWidth, kHeight); }

element E(uint16_t token) {
  element e;
  e.token = token;
  return e;
}

// The program, compiled once.
void Compile(const channel_operation** code, short* count) {
  // The tokens follow the program's text: 16 is the source red, first as target and then as
  // operand, 10 the multiplication and 25 the source value. After the statement separator, 17 is
  // the source green, 76 usin and 64 x.
  const std::vector<element> line = {E(16), E(kTokenAssign), E(16), E(10),         E(25), E(kTokenStatement),
                                     E(17), E(kTokenAssign), E(76), E(kTokenOpen), E(64), E(kTokenClose)};
  // Without compiled code there is nothing to measure, and this helper has no state to report
  // through, so it stops the program.
  if (!parse2(line, code, count)) std::abort();
}

// The same arithmetic, pixel by pixel.
void Plain(std::vector<uint32_t>& pixels) {
  int16_t unit[256];
  // In 4.12, 4096 is 1.0. The division truncates: 255 gives 4096 and 128 gives 2056.
  for (int i = 0; i < 256; ++i) unit[i] = int16_t(i * 4096 / 255);
  // Green depends on the column alone, so it is worked out once and reused for each row.
  std::vector<uint32_t> green(kWidth);
  for (int i = 0; i < kWidth; ++i) {
    // The column as a fraction of the width, in 16.16 and then cut to 4.12: column 750 gives 16384
    // >> 4 = 1024, a quarter turn. Its sine of 1 becomes 4096 on the next line, and green 255.
    const int16_t x = int16_t((int64_t(i) * 65536 / kWidth) >> 4);
    const int16_t s = int16_t(int32_t(std::trunc(std::sin(x * 2 * std::numbers::pi / 4096.0) * 2048 + 2048)));
    green[size_t(i)] = uint32_t(std::clamp((s * 255 + 2048) >> 12, 0, 255));
  }
  for (int y = 0; y < kHeight; ++y) {
    uint32_t* row = pixels.data() + size_t(y) * kWidth;
    for (int i = 0; i < kWidth; ++i) {
      const uint32_t p = row[i];
      const int r = unit[(p >> 16) & 255], v = unit[(rgb2hsv(p) >> 8) & 255];
      // A product of two 4.12 numbers has 24 fraction bits; the shift drops 12 and 2048 rounds.
      // Red 128 with value 128 gives 2056 * 2056, reduced to 1032, and then a red byte of 64.
      const int m = std::clamp((r * v + 2048) >> 12, -32768, 32767);
      const uint32_t red = uint32_t(std::clamp((m * 255 + 2048) >> 12, 0, 255));
      // The mask keeps alpha and blue, which the program does not assign.
      row[i] = (p & 0xFF0000FFu) | red << 16 | green[size_t(i)] << 8;
    }
  }
}

void BM_HuemotiveProgram(benchmark::State& state) {
  const channel_operation* code = nullptr;
  short count = 0;
  picture* pic = Canvas();
  const pic_slice s = make_slice(pic, Rect{0, 0, kHeight, kWidth});
  for (auto _ : state) {
    state.PauseTiming();
    // Called for its refill alone: pic and the slice made before the loop must go on referring to
    // the same picture.
    Canvas();
    Compile(&code, &count);
    state.ResumeTiming();
    if (!evaluate(&s, nullptr, code, count)) state.SkipWithError("the program did not run");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HuemotiveProgram)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PlainLoop(benchmark::State& state) {
  // The baseline must give the evaluator's pixels.
  const channel_operation* code = nullptr;
  short count = 0;
  picture* pic = Canvas();
  Compile(&code, &count);
  const pic_slice s = make_slice(pic, Rect{0, 0, kHeight, kWidth});
  evaluate(&s, nullptr, code, count);
  std::vector<uint32_t> check = Noise();
  Plain(check);
  std::vector<uint32_t> row(kWidth);
  // Every 97th row is compared in full, 21 rows from 0 to 1940.
  for (short y = 0; y < kHeight; y += 97) {
    pic->color_db->pb_get(y, 0, kWidth, row.data());
    for (int i = 0; i < kWidth; ++i)
      if (row[size_t(i)] != check[size_t(y) * kWidth + size_t(i)]) {
        state.SkipWithError("the baseline differs from the evaluator");
        return;
      }
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Plain overwrites its input, so each pass gets a fresh copy outside the timing.
    std::vector<uint32_t> pixels = Noise();
    state.ResumeTiming();
    Plain(pixels);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
