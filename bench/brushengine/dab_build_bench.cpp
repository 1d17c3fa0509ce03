// build_brush of round dabs at radius 4, 32 and 128, hard (Trapezoid) and soft (Rounded), as one
// set and as 16 radius x 8 angle steps, the standard dab built before timing. The time per
// iteration is the time per build; pen_Mpx is the pen pixels rendered per second. Compare one
// one-step build with libmypaint's dab of the same radius in mypaint/mypaint_build_compare.cpp.
#include <benchmark/benchmark.h>

#include "brushengine/dabs/DabBuild.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "raster/RIP.h"

namespace {

struct Host {
  Host() {
    RIP_init();
    build_standard_dab();
    TessaryGlobalContext c{};
    c.n_rad_steps = &n_rad;
    c.n_ang_steps = &n_ang;
    c.n_squeeze_steps = &n_squeeze;
    c.nvector = &nvector;
    c.pen_vector = &pen_vector;
    c.clone_buf_height = &clone_height;
    c.clone_buf_width = &clone_width;
    c.wellbuf_rect = &well_rect;
    c.bdef = &bdef;
    c.built_bdef = &built;
    TessaryGlobalFunctions f{};
    f.RIP_memory_prep = [](unsigned long long) { return true; };
    BEInit(c, f);
  }
  static Host& get() {
    static Host h;
    return h;
  }

  BrushDefinition bdef, built;
  short n_rad = 1, n_ang = 1, n_squeeze = 1, nvector = 0, clone_height = 0, clone_width = 0;
  Rect well_rect{0, 0, 0, 0};
  aa_pen** pen_vector = nullptr;
};

uint64_t PenPixels(const Host& h) {
  uint64_t total = 0;
  for (int i = 0; i < h.nvector; ++i) {
    const aa_pen& set = *h.pen_vector[i];
    for (int p = 0; p < set.nphases * set.nphases; ++p)
      total += uint64_t((**set.phase_pens[p]).nrows) * uint64_t((**set.phase_pens[p]).ncols);
  }
  return total;
}

// Arguments: radius, profile (6 hard, 4 soft), stepped (16 radius x 8 angle steps, else one).
void BM_BuildBrush(benchmark::State& state) {
  Host& h = Host::get();
  BrushDefinition& d = h.bdef;
  d = BrushDefinition{};
  d.radius = float(state.range(0));
  d.profile = int32_t(state.range(1));
  d.thinness = 1;
  d.max_x_squeeze = d.max_y_squeeze = d.min_x_squeeze = d.min_y_squeeze = 1;
  d.min_angle = 0.1f;
  d.min_radius_fraction = 1;
  d.radius_log = 1.1f;
  if (state.range(2)) {
    d.min_radius_fraction = 0.25f;  // ln 4 in 15 steps of ln 1.0967
    d.radius_log = 1.0967f;
    d.delta_angle = 0.7f;  // 7 steps of 0.1
  }
  if (build_brush(nullptr, nullptr) != kBuildDone) {
    state.SkipWithError("the build failed");
    return;
  }
  if (state.range(2) && (h.n_rad != 16 || h.n_ang != 8)) {
    state.SkipWithError("not 16 x 8 steps");
    return;
  }
  const double pixels = double(PenPixels(h));
  for (auto _ : state) benchmark::DoNotOptimize(build_brush(nullptr, nullptr));
  state.counters["sets"] = h.nvector;
  state.counters["pen_Mpx"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  dispose_brush();
}
BENCHMARK(BM_BuildBrush)
    ->ArgNames({"radius", "profile", "stepped"})
    ->ArgsProduct({{4, 32, 128}, {6, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
