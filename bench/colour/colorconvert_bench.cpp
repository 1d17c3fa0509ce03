// colorconvert over a 3000 x 2000 photographic layer (smooth ramps with grain) with the shipped
// printer, against a plain per-pixel float trilinear loop over the same grid. The baseline checks
// that both give the same bytes within 1 before it is timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "colour/Separation.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "framework/BundleResources.h"

namespace {

constexpr int kWidth = 3000, kHeight = 2000;
// The count is a short: 3000 fits, the picture's 6,000,000 pixels would not.
constexpr short kRow = kWidth;  // colorconvert takes a row at a time

std::vector<uint32_t> const& Photo() {
  static std::vector<uint32_t> const pixels = [] {
    std::vector<uint32_t> p(size_t(kWidth) * kHeight);
    std::mt19937 random(106);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // From -8 to 8, the same for all three channels of a pixel; channel clamps, so red at x =
        // 0 with grain -8 stays 0.
        int const grain = int(random() % 17) - 8;
        auto channel = [&](int v) { return uint32_t(std::clamp(v + grain, 0, 255)); };
        p[size_t(y) * kWidth + x] = channel(x * 255 / kWidth) << 16 | channel(y * 255 / kHeight) << 8 |
                                    channel(255 - (x + y) * 255 / (kWidth + kHeight));
      }
    return p;
  }();
  return pixels;
}

// Sets up once and remembers the outcome, failure included. The flippers and the resource folder
// come before separation_setup, which is given the printer by name.
bool Printer() {
  static bool const ready = [] {
    InstallFlippers();
    Vonti::Tessary::Framework::SetBundleResourceFolder(JOT_BENCH_RESOURCES);
    // A Pascal string: \x18 is the length, 24 characters. The escape ends at J, which is no hex
    // digit; a name starting with a digit or A to F would run into it.
    unsigned char const name[] = "\x18Jotterine Four-Ink Press";  // entry 190 of list 1
    return separation_setup(name);
  }();
  return ready;
}

void Convert(std::vector<uint32_t>& out) {
  for (int y = 0; y < kHeight; ++y)
    colorconvert(Photo().data() + size_t(y) * kWidth, out.data() + size_t(y) * kWidth, kRow);
}

void BM_ColorConvert(benchmark::State& state) {
  if (!Printer()) return state.SkipWithError("the printer settings file has no printer");
  std::vector<uint32_t> out(Photo().size());
  for (auto _ : state) {
    Convert(out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

// The same grid, each pixel's cell found in floating point and its four inks interpolated.
void FloatTrilinear(std::vector<int16_t> const& grid, int edge, std::vector<uint32_t>& out) {
  // The 0.001 keeps 255 just below the last node, so each cell has an upper neighbour. With an
  // edge of 17, 255 maps to 15.999: cell 15, neighbour 16.
  float const scale = float((edge - 1) - 0.001) / 255.0f;
  // Steps through the grid for green and red; blue's is 4, the inks of one node. With an edge of
  // 17 they are 68 and 1156.
  std::size_t const gs = 4 * std::size_t(edge), rs = gs * std::size_t(edge);
  for (std::size_t i = 0; i < Photo().size(); ++i) {
    uint32_t const rgb = Photo()[i];
    float const x[3] = {float(rgb >> 16 & 0xFF) * scale, float(rgb >> 8 & 0xFF) * scale,
                        float(rgb & 0xFF) * scale};
    int const c[3] = {int(x[0]), int(x[1]), int(x[2])};
    float const t[3] = {x[0] - float(c[0]), x[1] - float(c[1]), x[2] - float(c[2])};
    int16_t const* p = grid.data() + std::size_t(c[0]) * rs + std::size_t(c[1]) * gs + std::size_t(c[2]) * 4;
    uint32_t packed = 0;
    for (int ink = 0; ink < 4; ++ink) {
      auto at = [&](std::size_t o) { return float(p[o + std::size_t(ink)]); };
      // Red is interpolated first, on four edges of the cell, then green, then blue.
      float const a = at(0) + (at(rs) - at(0)) * t[0], b = at(gs) + (at(rs + gs) - at(gs)) * t[0];
      float const cc = at(4) + (at(rs + 4) - at(4)) * t[0],
                  d = at(gs + 4) + (at(rs + gs + 4) - at(gs + 4)) * t[0];
      float const e = a + (b - a) * t[1], f = cc + (d - cc) * t[1];
      // The shift drops the grid values' low four bits: 4080 gives 255. The first ink ends in the
      // top byte.
      packed = packed << 8 | uint32_t(std::clamp(int(e + (f - e) * t[2]) >> 4, 0, 255));
    }
    out[i] = packed;
  }
}

void BM_FloatTrilinearBaseline(benchmark::State& state) {
  if (!Printer()) return state.SkipWithError("the printer settings file has no printer");
  int16_t edge = 0;
  // Needs the printer set up by the check above; the call also fills edge, the number of nodes
  // along each side.
  std::vector<int16_t> const grid = separation_grid(&edge);
  std::vector<uint32_t> out(Photo().size()), model(Photo().size());
  FloatTrilinear(grid, edge, out);
  Convert(model);
  // Every ink of every pixel is compared here, before the timed loop overwrites out.
  for (std::size_t i = 0; i < out.size(); ++i)
    for (int shift : {0, 8, 16, 24})
      if (std::abs(int(out[i] >> shift & 0xFF) - int(model[i] >> shift & 0xFF)) > 1)
        return state.SkipWithError("the model's inks differ from the plain loop's by more than 1");
  for (auto _ : state) {
    FloatTrilinear(grid, edge, out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

BENCHMARK(BM_ColorConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloatTrilinearBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
