// The span search over a 4000 x 3000 maze of one-pixel walls (a comb whose teeth meet
// alternately at the top and the bottom, so that the region is one long winding corridor one
// pixel wide), against a plain scanline flood fill written here with a span stack and the same
// bit array over a flat copy of the pixels; and the magic wand, contiguous and not, over a
// 4000 x 3000 noisy gradient, against a naive loop that looks every pixel up in a 64 x 64 x 32
// byte table and writes the mask byte. Reported as "ratio": ours per pass over the plain pass.
// Both sides are timed on memory already in use: the plain passes on their flat copy written at
// set-up, the wand after one click has grown the document's outline pool.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BareDocument.h"
#include "picture/model/Canvas.h"
#include "selection/fills/FloodFill.h"
#include "selection/fills/MagicWand.h"

namespace {

constexpr short kWidth = 4000, kRows = 3000;
constexpr uint32_t kOpen = 0x00FFFFFF, kWall = 0x00000000;

// Walls on every odd column, each open at the top row or the bottom row in turn.
uint32_t Maze(int x, int y) {
  if ((x & 1) == 0) return kOpen;
  bool const gap_at_top = ((x >> 1) & 1) != 0;
  return (gap_at_top ? y == 0 : y == kRows - 1) ? kOpen : kWall;
}

// A gradient with a little noise: red across, green down, blue a hash.
uint32_t Noisy(int x, int y) {
  uint32_t const n = uint32_t(x * 73856093u ^ y * 19349663u);
  int const r = (x * 255 / kWidth + int(n & 7)) & 255;
  int const g = (y * 255 / kRows + int((n >> 3) & 7)) & 255;
  int const b = int((n >> 6) & 63) + 96;
  return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b) | 0xFF000000u;
}

struct Picture {
  canvas* doc = nullptr;
  std::vector<uint32_t> flat;
  explicit Picture(uint32_t (*pixel)(int, int)) : flat(size_t(kWidth) * kRows) {
    doc = MakeBareDocument(kRows, kWidth, 0);
    std::vector<uint32_t> row(kWidth);
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kWidth; ++x) row[size_t(x)] = flat[size_t(y) * kWidth + size_t(x)] = pixel(x, y);
      doc->color_db->pb_put(y, 0, kWidth, row.data());
    }
  }
};

Picture& TheMaze() {
  static Picture p(Maze);
  return p;
}
Picture& TheGradient() {
  static Picture p(Noisy);
  return p;
}

double SecondsPerPass(void (*pass)(), int passes) {
  auto const start = std::chrono::steady_clock::now();
  for (int i = 0; i < passes; ++i) {
    pass();
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / passes;
}

void Report(benchmark::State& state, double plain) {
  state.counters["plain_ms"] = plain * 1e3;
  state.counters["ratio"] = benchmark::Counter(double(state.iterations()) * plain,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The plain scanline fill: a span stack of (left, right, row, direction) and one bit a pixel.
void PlainFlood() {
  std::vector<uint32_t> const& px = TheMaze().flat;
  int const rowbytes = (kWidth + 7) / 8;
  std::vector<uint8_t> bits(size_t(rowbytes) * kRows, 0);
  auto marked = [&](int x, int y) {
    return (bits[size_t(y) * rowbytes + (x >> 3)] & (0x80 >> (x & 7))) != 0;
  };
  auto mark = [&](int x, int y) { bits[size_t(y) * rowbytes + (x >> 3)] |= uint8_t(0x80 >> (x & 7)); };
  auto match = [&](int x, int y) {
    return !marked(x, y) && (px[size_t(y) * kWidth + size_t(x)] & 0xFFFFFF) == kOpen;
  };
  struct Span {
    int16_t l, r, y, dir;
  };
  std::vector<Span> stack;
  stack.push_back({0, 0, 0, 1});
  stack.push_back({0, 0, 0, -1});
  mark(0, 0);
  while (!stack.empty()) {
    Span const s = stack.back();
    stack.pop_back();
    int const y = s.y + s.dir;
    if (y < 0 || y >= kRows) continue;
    int x = s.l;
    while (x > 0 && match(x - 1, y)) --x;
    int run = -1;
    for (; x < kWidth && (x <= s.r || run >= 0); ++x) {
      if (match(x, y)) {
        mark(x, y);
        if (run < 0) run = x;
      } else if (run >= 0) {
        stack.push_back({int16_t(run), int16_t(x - 1), int16_t(y), s.dir});
        stack.push_back({int16_t(run), int16_t(x - 1), int16_t(y), int16_t(-s.dir)});
        run = -1;
      }
    }
    if (run >= 0) {
      stack.push_back({int16_t(run), int16_t(x - 1), int16_t(y), s.dir});
      stack.push_back({int16_t(run), int16_t(x - 1), int16_t(y), int16_t(-s.dir)});
    }
  }
  benchmark::DoNotOptimize(bits.data());
}

void BM_SeedFillSearchMaze(benchmark::State& state) {
  Picture& maze = TheMaze();
  for (auto _ : state) {
    fill_values = FillValues{};
    fill_values.pb_buffer = maze.doc;
    fill_values.pb_picture = maze.doc;
    fill_values.match_type = kMatchColour;
    fill_values.rt_limit = Rect{0, 0, kRows, kWidth};
    if (!zerobitset()) std::abort();
    seed_fill_search(0, 0);
    benchmark::DoNotOptimize(fill_values.totrect);
    disposebitset();
  }
  // Checked once more, untimed: the corridor is every even column and one gap in each odd one.
  fill_values = FillValues{};
  fill_values.pb_buffer = maze.doc;
  fill_values.pb_picture = maze.doc;
  fill_values.match_type = kMatchColour;
  fill_values.rt_limit = Rect{0, 0, kRows, kWidth};
  if (!zerobitset()) std::abort();
  seed_fill_search(0, 0);
  long marks = 0;
  for (size_t i = 0; i < size_t(fill_values.bitrowbytes) * kRows; ++i)
    marks += __builtin_popcount(fill_values.bitset[i]);
  Rect const t = fill_values.totrect;
  disposebitset();
  if (marks != long(kWidth / 2) * kRows + kWidth / 2 || t.bottom != kRows || t.right != kWidth)
    state.SkipWithError("the search did not find the whole corridor");
  Report(state, SecondsPerPass(PlainFlood, 2));
}

// The naive wand: every pixel looked up in a byte table of the cells, the mask byte written.
std::vector<uint8_t>& Table() {
  static std::vector<uint8_t> table(64 * 64 * 32, 0);
  return table;
}
void PlainWand() {
  std::vector<uint32_t>& px = TheGradient().flat;
  std::vector<uint8_t> const& table = Table();
  for (uint32_t& p : px) {
    uint8_t const m = table[((p >> 18) & 63) + 64 * ((p & 0xFF) >> 3) + 2048 * ((p >> 10) & 63)];
    p = (p & 0x00FFFFFF) | uint32_t(255 - m) << 24;
  }
}

void RunWand(benchmark::State& state, bool contiguous) {
  Picture& g = TheGradient();
  canvas::main_buffer = g.doc;
  wand_init();
  reset_wand_internals();
  set_wand_antialias(false);
  set_wand_contiguous(contiguous);
  set_wand_tolerance(40 << 16);
  WandState& wand = wand_state();
  wand.target = g.doc;
  wand.seed_point = Point{kRows / 2, kWidth / 2};
  for (int d = -8; d <= 8; ++d) add_to_set(Noisy(kWidth / 2 + d * 20, kRows / 2));
  build_map_cube();
  std::memcpy(Table().data(), wand.map_cube->data, Table().size());
  // One click untimed: the document's pool of outline segments grows to the size of the outline
  // once, and later clicks reuse it, as they do on a document clicked before. Its cost is the
  // fresh memory's, given as "first_click_ms".
  auto const start = std::chrono::steady_clock::now();
  wand.seed_fill_done = true;
  wand.wand_sel_style = 0;
  wand_fill(g.doc, false);
  state.counters["first_click_ms"] =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e3;
  for (auto _ : state) {
    wand.seed_fill_done = true;
    wand.wand_sel_style = 0;
    wand_fill(g.doc, false);
    benchmark::ClobberMemory();
  }
  // Checked, untimed: the mask byte is 255 less the membership, so the click's own colour is
  // selected and a far corner is not; over the whole picture, the naive loop gives the same
  // mask bytes.
  uint32_t seed_pixel = 0, corner = 0;
  g.doc->color_db->pb_get(kRows / 2, kWidth / 2, 1, &seed_pixel);
  g.doc->color_db->pb_get(kRows - 1, 0, 1, &corner);
  if (seed_pixel >> 24 != 0 || corner >> 24 != 255) state.SkipWithError("the wand's mask is wrong");
  Report(state, SecondsPerPass(PlainWand, 3));
  if (!contiguous) {
    std::vector<uint32_t> row(kWidth);
    for (int y = 0; y < kRows; ++y) {
      g.doc->color_db->pb_get(y, 0, kWidth, row.data());
      if (std::memcmp(row.data(), g.flat.data() + size_t(y) * kWidth, 4 * size_t(kWidth)) != 0) {
        state.SkipWithError("the wand's mask differs from the naive loop's");
        break;
      }
    }
  }
}

void BM_WandFillContiguous(benchmark::State& state) { RunWand(state, true); }
void BM_WandFillAll(benchmark::State& state) { RunWand(state, false); }

BENCHMARK(BM_SeedFillSearchMaze)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_WandFillContiguous)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_WandFillAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
