// One liquid dab and one blur dab of radius 30 on a 3000 x 2000 picture: the plug-in's store
// procedure, which reaches the picture only through the picture and brush suites, against a plain
// loop here that samples (4 x 4 interpolation) and filters (3 x 3 kernel, blend by coverage) the
// same pixels on the raster directly. Both sides start from the same picture each pass; the
// results are compared once before timing. The ratio is the cost of going through the suites.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "brushengine/PluginBrushSuite.h"
#include "brushengine/core/PenSet.h"
#include "brushengine/core/PenSpans.h"
#include "builtins/brushes/LiquidBrush.h"
#include "builtins/brushes/ReliefBrush.h"
#include "picture/model/Picture.h"
#include "picture/pixels/SamplingBicubic.h"
#include "plugins/BlockSuite.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginRegistry.h"
#include "plugins/Suites.h"
#include "raster/BrushState.h"
#include "raster/RIP.h"
#include "raster/math/FixedMath.h"

namespace {

// The engine's scratch buffers for the widest dab.
struct Scratch {
  // One pixel for each cell of a 61 x 61 dab, row after row. The 61 is kSide, declared below, so a
  // larger kRadius needs larger buffers here: Buffers reports kSide whatever these sizes are.
  std::vector<uint32_t> buffer1 = std::vector<uint32_t>(size_t(61) * 61);
  std::vector<uint32_t> buffer2 = std::vector<uint32_t>(size_t(61) * 4);
};
Scratch& scratch() {
  static Scratch s;
  return s;
}

constexpr short kWidth = 3000, kHeight = 2000, kRadius = 30, kSide = 2 * kRadius + 1;
constexpr Point kWhere{1000, 1500};
// Radians in 16.16: pi / 8 * 65536 is 25736 to the nearest whole number.
constexpr int32_t kDirection = 25736;  // a sixteenth of a turn

struct Bench {
  layer* picture = nullptr;
  std::vector<uint32_t> original;  // the rows the dab reaches and their neighbours, as made
  std::vector<uint64_t> dab_storage;
  BrushStateRec state;
  uintptr_t liquid = 0, relief = 0;

  pen_header* dab() { return reinterpret_cast<pen_header*>(dab_storage.data()); }
  uint8_t const* coverage() const {
    return reinterpret_cast<uint8_t const*>(dab_storage.data()) + sizeof(pen_header);
  }

  Bench() {
    RIP_init();
    picture = make_picture_scrap(kHeight, kWidth, 0);
    picture->is_document = true;  // painted on as the canvas is
    std::mt19937 random(7);
    std::vector<uint32_t> row(kWidth);
    for (short y = 0; y < kHeight; ++y) {
      for (short x = 0; x < kWidth; ++x)
        row[size_t(x)] = 0xFF000000u | uint32_t(x * 255 / kWidth) << 16 | uint32_t(y * 255 / kHeight) << 8 |
                         (random() & 0xFF);
      RIP_pb_put(picture->color_db, y, 0, kWidth, row.data());
    }
    // Taken once the picture is filled and before any dab. Restore puts back only these rows, so a
    // dab that wrote outside them would carry over into the next pass.
    original = Rows();
    dab_storage.assign((sizeof(pen_header) + size_t(kSide) * kSide + 7) / 8, 0);
    pen_header h{kSide, kSide, kRadius, kRadius};
    std::memcpy(dab_storage.data(), &h, sizeof h);
    auto* cov = reinterpret_cast<uint8_t*>(dab_storage.data()) + sizeof h;
    for (int r = 0; r < kSide; ++r)
      for (int c = 0; c < kSide; ++c) {
        // Coverage is 255 up to 28 pixels from the centre and 0 from 30 on, with a ramp between:
        // at 29 it is 255 * 1 / 2, cut to 127.
        double const d = std::hypot(r - kRadius, c - kRadius);
        cov[r * kSide + c] = uint8_t(d >= kRadius ? 0 : d <= kRadius - 2 ? 255 : 255 * (kRadius - d) / 2);
      }
    // The opacity fields are set by hand and have to change together: PlainLiquid reads
    // opacity_x257 and PlainBlur opacity_x16447, so altering opacity alone would leave both plain
    // loops at the old strength.
    state.opacity = 0x8000;
    state.opacity_x257 = 128;
    state.opacity_x16447 = 8224;
    state.opacity_x516 = 258;
    state.opacity_clamped = 0x8000;
    state.grain = 0x8000;
    state.grain_clamped = 0x8000;
    state.selection_mode = 1;
    state.cur_color = 0x00336699;
    state.dab_x = (kWhere.h << 16) + 32768;
    state.dab_y = (kWhere.v << 16) + 32768;
    Start();
  }

  static AIBrushSuite& Suite() {
    static AIBrushSuite suite{};
    return suite;
  }
  // Built on first use. The constructor runs the plug-ins' start-up, so the callbacks below must
  // not call the(): entering a static's initialisation again from within it is undefined. They use
  // Suite() and scratch(), which are statics of their own.
  static Bench& the() {
    static Bench bench;
    return bench;
  }
  static void Buffers(uint32_t** b1, short* rows, short* columns, uint32_t** b2, short* columns2) {
    *b1 = scratch().buffer1.data();
    *b2 = scratch().buffer2.data();
    *rows = kSide;
    *columns = kSide;
    *columns2 = kSide;
  }
  static int32_t Radius() { return kRadius << 16; }
  static int32_t Direction() { return kDirection; }
  static void Nothing() {}
  static void NoClone(Point, bool) {}
  // The procedure offered is dropped, because the benchmark calls liquid_store and blur_store by
  // name.
  static int32_t Store(StoreProc) { return 0; }
  static int32_t Vector(VectorProc, BrushOtherProcTypes) { return 0; }
  static int32_t Add(_t_AIPluginOpaque*, void const*) { return 0; }
  // Only the brush suite is answered from here; other names go to get_suite. A null result is
  // reported as 1, a found suite as 0.
  static int32_t Acquire(const char* name, int32_t version, void** out) {
    *out = std::strcmp(name, kBrushSuiteName) == 0 ? static_cast<void*>(&Suite()) : get_suite(name, version);
    return *out ? 0 : 1;
  }

  // Fills the brush suite before any plug-in entry runs, so that an acquire during start-up or
  // lock gets a complete table. Each plug-in then starts up and is locked with the globals it has
  // just returned.
  void Start() {
    before_install_plugins();
    AIBrushSuite& brush = Suite();
    brush.add_brush = Add;
    brush.set_store_proc = Store;
    brush.set_vector_proc = Vector;
    brush.get_pen_rect = get_pen_rect;
    brush.get_brush_buffers = Buffers;
    brush.get_brush_radius = Radius;
    brush.get_stroke_direction = Direction;
    brush.update_grain_offsets = Nothing;
    brush.update_clone_offsets = NoClone;
    brush.for_all_pen_spans = for_all_pen_spans;
    static AIBasicSuite basic{Acquire, nullptr};
    struct Plugin {
      AIPluginEntry entry;
      uintptr_t* globals;
      long reference;
    };
    for (Plugin const& p : {Plugin{LiquidBrush::Entry, &liquid, 7}, Plugin{ReliefBrush::Entry, &relief, 2}}) {
      AIPluginMessage m{nullptr, 0, &basic};
      p.entry(kSelStartup, &m);
      *p.globals = m.globals;
      AIPluginMessage lock{reinterpret_cast<_t_AIPluginOpaque*>(uintptr_t(p.reference)), m.globals, &basic};
      p.entry(kSelLock, &lock);
    }
  }
  // Runs inside the timed part of each liquid dab, so the plug-in's figure includes this lock as
  // well as the store; PluginBlur likewise sends its own lock.
  void LockLiquid() {
    static AIBasicSuite basic{Acquire, nullptr};
    AIPluginMessage lock{reinterpret_cast<_t_AIPluginOpaque*>(uintptr_t(7)), liquid, &basic};
    LiquidBrush::Entry(kSelLock, &lock);
  }

  // The rows the dab and its one-pixel border reach.
  std::vector<uint32_t> Rows() const {
    std::vector<uint32_t> out(size_t(kSide + 2) * kWidth);
    for (int y = 0; y < kSide + 2; ++y)
      RIP_pb_get(picture->color_db, short(kWhere.v - kRadius - 1 + y), 0, kWidth,
                 out.data() + size_t(y) * kWidth);
    return out;
  }
  void Restore() {
    for (int y = 0; y < kSide + 2; ++y)
      RIP_pb_put(picture->color_db, short(kWhere.v - kRadius - 1 + y), 0, kWidth,
                 const_cast<uint32_t*>(original.data()) + size_t(y) * kWidth);
  }
};

// The plain liquid dab: the same push, samples and mix, straight on the raster.
void PlainLiquid(Bench& b) {
  int64_t const r = kRadius << 16;
  // FracSin and FracCos give 2.30 fractions; dropping 14 bits makes them 16.16.
  int64_t const sine = FracSin(kDirection) >> 14, cosine = FracCos(kDirection) >> 14;
  // The longest push: grain of one half times radius 30 is 15 pixels, 983040 in 16.16.
  int64_t const t = int64_t(double(b.state.grain) * double(r) / 65536.0);
  // Scales up by 65536 / 65280 to make up for the largest weight below being 255 * 256 = 65280. A
  // whole push of 983040 becomes 986895, and weighting it by 65280 / 65536 brings it back to 15
  // pixels, within a unit. Moving the integer casts could break the exact match SameResult asks
  // for.
  auto push = [&](int64_t along) {
    return int32_t(double(int64_t(double(along) * double(t) / 65536.0)) / 65280.0 * 65536.0);
  };
  int64_t const push_x = push(cosine), push_y = push(sine);
  int const top = kWhere.v - kRadius, left = kWhere.h - kRadius;
  std::vector<uint32_t>& result = scratch().buffer1;
  for (int row = 0; row < kSide; ++row) {
    uint32_t* out = result.data() + row * kSide;
    // Starts from the picture's own pixels, so cells without coverage are written back unchanged.
    RIP_pb_get(b.picture->color_db, short(top + row), short(left), kSide, out);
    int64_t const Y = (int64_t(top + row) << 16) + 32768;
    for (int j = 0; j < kSide; ++j) {
      uint32_t const c = b.coverage()[row * kSide + j];
      if (!c) continue;
      int64_t const X = (int64_t(left + j) << 16) + 32768, w = c * 256;
      uint32_t rows[4][4];
      unsigned short fx = 0, fy = 0;
      pb_get_tmap_4x4_neighborhood(b.picture, kColourPlane, long(X - push_x * w / 65536),
                                   long(Y - push_y * w / 65536), rows[0], rows[1], rows[2], rows[3], &fx, &fy,
                                   nullptr, 0);
      uint32_t s = interpolate_4x4_neighborhood(rows[0], rows[1], rows[2], rows[3], fx, fy);
      s = (s & 0xFF000000) |
          (LiquidBrush::mix_colors(s, b.state.cur_color, c * b.state.opacity_x257) & 0xFFFFFF);
      out[j] = (out[j] & 0xFF000000) | (s & 0x00FFFFFF);
    }
  }
  // Written only after the last row is sampled; writing row by row would let later samples pick up
  // pixels already painted.
  for (int row = 0; row < kSide; ++row)
    RIP_pb_put(b.picture->color_db, short(top + row), short(left), kSide, result.data() + row * kSide);
}

// The plain blur dab: three rows, the 3 x 3 kernel, the blend by coverage, straight on the raster.
void PlainBlur(Bench& b) {
  int const top = kWhere.v - kRadius, left = kWhere.h - kRadius, n = kSide;
  std::vector<uint32_t> rows[3] = {std::vector<uint32_t>(n + 2), std::vector<uint32_t>(n + 2),
                                   std::vector<uint32_t>(n + 2)};
  std::vector<uint32_t>& result = scratch().buffer1;
  // Loads the row above the dab and the dab's first row; the loop adds the one below. Each new row
  // goes to slot (y + 2) % 3, over the one no longer needed: at y = 1 that is slot 0, which held
  // the row above the dab.
  for (int i = 0; i < 2; ++i)
    RIP_pb_get(b.picture->color_db, short(top - 1 + i), short(left - 1), short(n + 2), rows[i].data());
  for (int y = 0; y < n; ++y) {
    RIP_pb_get(b.picture->color_db, short(top + y + 1), short(left - 1), short(n + 2),
               rows[(y + 2) % 3].data());
    uint32_t const* up = rows[y % 3].data();
    uint32_t const* at = rows[(y + 1) % 3].data();
    uint32_t const* down = rows[(y + 2) % 3].data();
    for (int x = 1; x <= n; ++x) {
      uint32_t out = at[x] & 0xFF000000;
      for (int s = 0; s <= 16; s += 8) {
        auto ch = [s](uint32_t p) { return int((p >> s) & 0xFF); };
        // The weights 1 2 1, 2 4 2, 1 2 1 add up to 16, and the 8 rounds. Nine values of 255 give
        // 4088 >> 4 = 255, so a channel cannot spill into the next.
        int const v = (ch(up[x - 1]) + 2 * ch(up[x]) + ch(up[x + 1]) + 2 * ch(at[x - 1]) + 4 * ch(at[x]) +
                       2 * ch(at[x + 1]) + ch(down[x - 1]) + 2 * ch(down[x]) + ch(down[x + 1]) + 8) >>
                      4;
        out |= uint32_t(v) << s;
      }
      result[size_t(y * n + x - 1)] = out;
    }
  }
  // Blending waits until the whole dab is filtered, so the kernel reads only unblended pixels.
  std::vector<uint32_t> line(n);
  for (int y = 0; y < n; ++y) {
    RIP_pb_get(b.picture->color_db, short(top + y), short(left), short(n), line.data());
    for (int j = 0; j < n; ++j) {
      int64_t const c = b.coverage()[y * n + j];
      if (!c) continue;
      // Blend weight out of 32768: coverage 255 gives (255 * 8224 + 64) >> 7 = 16384, exactly
      // half.
      int64_t const a = (c * b.state.opacity_x16447 + 64) >> 7;
      uint32_t const d = line[size_t(j)], s = result[size_t(y * n + j)];
      uint32_t out = d & 0xFF000000;
      for (int sh = 0; sh <= 16; sh += 8) {
        int64_t const dc = (d >> sh) & 0xFF, sc = (s >> sh) & 0xFF;
        // The difference may be negative, so the sum is signed and the shift rounds down: from 100
        // towards 50 at 16384, -24.5 becomes -25 and the result is 75.
        out |= uint32_t((dc + (((sc - dc) * a + 16384) >> 15)) & 0xFF) << sh;
      }
      line[size_t(j)] = out;
    }
    RIP_pb_put(b.picture->color_db, short(top + y), short(left), short(n), line.data());
  }
}

void PluginLiquid(Bench& b) {
  long position[2] = {b.state.dab_x, b.state.dab_y};
  b.LockLiquid();
  LiquidBrush::liquid_store(b.dab(), kWhere, position, b.picture, &b.state);
}
void PluginBlur(Bench& b) {
  static AIBasicSuite basic{Bench::Acquire, nullptr};
  AIPluginMessage lock{reinterpret_cast<_t_AIPluginOpaque*>(uintptr_t(2)), b.relief, &basic};
  ReliefBrush::Entry(kSelLock, &lock);
  long position[2] = {b.state.dab_x, b.state.dab_y};
  ReliefBrush::blur_store(b.dab(), kWhere, position, b.picture, &b.state);
}

// Both sides leave the same picture: checked once, before any timing.
bool SameResult(void (*plugin)(Bench&), void (*plain)(Bench&)) {
  // Each side starts from restored rows and the comparison is exact, top bytes included. The last
  // Restore leaves the picture as made for whatever runs next.
  Bench& b = Bench::the();
  b.Restore();
  plugin(b);
  std::vector<uint32_t> const a = b.Rows();
  b.Restore();
  plain(b);
  std::vector<uint32_t> const c = b.Rows();
  b.Restore();
  return a == c;
}

// Dab is timed and Other serves only the check; kPlugin tells which of the two is the plug-in, so
// SameResult gets them in its order.
template <void (*Dab)(Bench&), void (*Other)(Bench&), bool kPlugin>
void BM_Dab(benchmark::State& st) {
  Bench& b = Bench::the();
  if (!SameResult(kPlugin ? Dab : Other, kPlugin ? Other : Dab)) {
    st.SkipWithError("the plug-in's dab and the plain loop's differ");
    return;
  }
  for (auto _ : st) {
    // A dab changes its own input, so the rows are put back before each one, outside the measured
    // time.
    st.PauseTiming();
    b.Restore();
    st.ResumeTiming();
    Dab(b);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Dab<PluginLiquid, PlainLiquid, true>)
    ->Name("liquid_store/plugin")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dab<PlainLiquid, PluginLiquid, false>)
    ->Name("liquid_store/plain")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dab<PluginBlur, PlainBlur, true>)->Name("blur_store/plugin")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dab<PlainBlur, PluginBlur, false>)->Name("blur_store/plain")->Unit(benchmark::kMicrosecond);

}  // namespace
