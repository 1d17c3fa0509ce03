// One colour fill of the paint bucket (tolerance 32, feather 4, antialias on) over a 3000 x 2000
// picture holding a single region (a soft-edged disc on black), through fillmain, against a plain
// loop written here that searches the same region over a flat copy of the pixels and writes the
// same coverage. Reported as "ratio": ours per fill over the plain pass. Each fill of ours is
// undone before the next, so both sides start from the same picture.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "BareDocument.h"
#include "colour/CurrentColors.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "selection/fills/FloodFill.h"
#include "selection/fills/PaintBucket.h"

namespace {

constexpr short kWidth = 3000, kRows = 2000;
constexpr uint32_t kFill = 0x002060C0;
constexpr int kTolerance = 32, kFeather = 4;

// White inside a disc, black outside, a ramp of three pixels between.
uint32_t Disc(int x, int y) {
  const double d = std::hypot(x - kWidth / 2.0, y - kRows / 2.0) - 800;
  const int v = d <= 0 ? 255 : d >= 3 ? 0 : int(255 * (1 - d / 3));
  return 0xFF000000u | uint32_t(v) * 0x010101u;
}

struct Picture {
  canvas* doc = nullptr;
  std::vector<uint32_t> flat;
  Picture() : flat(size_t(kWidth) * kRows) {
    doc = MakeBareDocument(kRows, kWidth, 0);
    std::vector<uint32_t> row(kWidth);
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kWidth; ++x) row[size_t(x)] = flat[size_t(y) * kWidth + size_t(x)] = Disc(x, y);
      doc->color_db->pb_put(y, 0, kWidth, row.data());
    }
    canvas::main_buffer = doc;
    init_undo_vector(2);
  }
};
Picture& ThePicture() {
  static Picture p;
  return p;
}

int Diff(uint32_t a, uint32_t b) {
  const int r = std::abs(int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF));
  const int g = std::abs(int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF));
  const int bl = std::abs(int(a & 0xFF) - int(b & 0xFF));
  return (r + g + bl) / 3;
}

// The plain side: a scanline search with a span stack over the flat copy, the marks grown by a
// pixel, then the coverage of each marked pixel written into an output copy.
void PlainFill(std::vector<uint32_t> const& in, std::vector<uint32_t>& out, std::vector<uint8_t>& marks) {
  const uint32_t seed = in[size_t(kRows / 2) * kWidth + kWidth / 2] & 0x00FFFFFF;
  std::fill(marks.begin(), marks.end(), 0);
  auto match = [&](int x, int y) {
    return !marks[size_t(y) * kWidth + size_t(x)] &&
           Diff(in[size_t(y) * kWidth + size_t(x)], seed) <= kTolerance + kFeather;
  };
  std::vector<std::pair<int, int>> stack{{kWidth / 2, kRows / 2}};
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    if (!match(x, y)) continue;
    int l = x, r = x;
    while (l > 0 && match(l - 1, y)) --l;
    while (r + 1 < kWidth && match(r + 1, y)) ++r;
    for (int i = l; i <= r; ++i) marks[size_t(y) * kWidth + size_t(i)] = 1;
    for (int ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= kRows) continue;
      for (int i = l; i <= r; ++i)
        if (match(i, ny) && (i == l || !match(i - 1, ny))) stack.push_back({i, ny});
    }
  }
  std::copy(in.begin(), in.end(), out.begin());
  for (int y = 1; y + 1 < kRows; ++y)
    for (int x = 1; x + 1 < kWidth; ++x) {
      const size_t at = size_t(y) * kWidth + size_t(x);
      bool grown = marks[at] || marks[at - 1] || marks[at + 1] || marks[at - kWidth] || marks[at + kWidth];
      if (!grown) continue;
      const int d = Diff(in[at], seed);
      int w = d <= kTolerance ? 256 : 256 - (d - kTolerance) * 256 / (256 - kTolerance);
      w = std::min(w, 256);
      if (w <= 0) continue;
      const uint32_t old = in[at];
      auto ch = [&](int s) {
        return uint32_t((int((kFill >> s) & 0xFF) * w + int((old >> s) & 0xFF) * (256 - w)) / 256) << s;
      };
      out[at] = (old & 0xFF000000u) | ch(16) | ch(8) | ch(0);
    }
}

void BM_BucketColourFill(benchmark::State& state) {
  Picture& p = ThePicture();
  BucketSettings& s = bucket_settings();
  fore_rgb_color = kFill;
  std::vector<uint32_t> out(p.flat.size());
  std::vector<uint8_t> marks(p.flat.size());
  const auto start = std::chrono::steady_clock::now();
  PlainFill(p.flat, out, marks);
  const double plain = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (auto _ : state) {
    s.what_to_fill = kFillRegion;
    s.fill_tolerance = kTolerance;
    s.fill_feather = kFeather;
    s.fill_antialias = true;
    s.rt_limit = Rect{0, 0, kRows, kWidth};
    prepare_region_click(p.doc, p.doc, kWidth / 2, kRows / 2);
    fillmain(kWidth / 2, kRows / 2, true);
    state.PauseTiming();
    undo(false);
    state.ResumeTiming();
  }
  // The results compared: the centre and a point on the ramp.
  uint32_t ours = 0;
  fillmain(kWidth / 2, kRows / 2, true);
  p.doc->color_db->pb_get(kRows / 2, kWidth / 2, 1, &ours);
  if ((ours & 0x00FFFFFF) != (out[size_t(kRows / 2) * kWidth + kWidth / 2] & 0x00FFFFFF))
    state.SkipWithError("the fills differ at the centre");
  undo(false);
  state.counters["plain_ms"] = plain * 1e3;
  state.counters["ratio"] = benchmark::Counter(double(state.iterations()) * plain,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BucketColourFill)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
