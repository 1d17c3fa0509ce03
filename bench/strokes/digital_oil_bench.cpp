// One digital-oil dab of diameter 40 (pick-up along its front edge, the wells filtered and the
// quadrilateral to the back edge painted) against one libmypaint dab of radius 20 on its fixed
// tiled surface. Both sides start from a fresh white surface and lay the same row of dabs, 6 pixels
// apart; each checks afterwards that its dabs left paint.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "brushengine/core/HostRecords.h"
#include "brushes/DigitalOilTool.h"
#include "brushlibrary/BrushDefinition.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "raster/BrushState.h"
#include "raster/RIP.h"

#ifdef JOT_HAVE_LIBMYPAINT
extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}
#endif

namespace {

constexpr short kSide = 960;
constexpr float kStep = 6;
constexpr int kDabsPerRow = 140;  // 840 pixels of a 960-pixel row
constexpr int kRows = 20;

struct Host {
  Host() {
    RIP_init();
    bdef.dab_type = 26;
    bdef.radius = 20;
    bdef.opacity = 1;
    bdef.oil_load = 0.5f;
    bdef.oil_wetness = 0.5f;
    bdef.oil_viscosity = 0.3f;
    bdef.oil_blend = 0.4f;
    bdef.oil_bristling = 0.6f;
    bdef.oil_trailoff = 0.6f;
    bdef.z_drawing_mask = 1;
    bdef.angle_animator = bdef.radius_animator = bdef.opacity_animator = bdef.grain_animator = kAnimatorNone;
    TessaryGlobalContext c{};
    c.BSR = &bsr;
    c.bdef = &bdef;
    TessaryGlobalFunctions f{};
    BEInit(c, f);
    globals.Init();
    globals.color = CPixel{0x00336699};
  }
  BrushStateRec bsr;
  BrushDefinition bdef;
  CBrushGlobals globals;
};

Host& host() {
  static Host h;
  return h;
}

float RowY(int row) { return 40 + float(row) * 44; }

// The dab centres, row by row, left to right.
template <typename Dab>
void EachDab(int count, Dab&& dab) {
  for (int i = 0; i < count; ++i) dab(40 + float(i % kDabsPerRow) * kStep, RowY((i / kDabsPerRow) % kRows));
}

void BM_DigitalOilDab(benchmark::State& state) {
  Host& h = host();
  const int count = kDabsPerRow * kRows;
  int64_t dabs = 0;
  bool painted = true;
  for (auto _ : state) {
    state.PauseTiming();
    canvas* doc = make_picture(kSide, kSide, TKVStringUTF8(), 0x00FFFFFF, false);
    std::unique_ptr<CDigitalOilTool> tool(
        static_cast<CDigitalOilTool*>(CDigitalOilTool::Create(21, &h.globals)));
    tool->SetUp();
    tool->SetUpStroke(doc, doc, nullptr);
    tool->LoadBrush(nullptr);
    state.ResumeTiming();
    EachDab(count, [&](float x, float y) {
      // Each row starts its brush again: a fresh back edge a step behind the first dab.
      if (x == 40) {
        tool->motionDirection = tool->previousDirection = tool->brushDirection = {1, 0, 0, 0, 0};
        CDigitalOilTool::FrontEdge(gCRPoint(x - kStep, y), {1, 0}, tool->radius, tool->backStart,
                                   tool->backEnd);
        tool->recentQuads.Reset();
        tool->LoadBrush(nullptr);
      }
      tool->smoothed = CColorMixTabletPoint(x, y, 0, 0, 0);
      CRect changed;
      changed.Nullify();
      tool->DoDab(tool->smoothed, changed);
    });
    state.PauseTiming();
    uint32_t middle = 0;
    doc->color_db->pb_get(int(RowY(0)), 300, 1, &middle);
    painted = painted && (middle & 0x00FFFFFFu) != 0x00FFFFFFu;
    dispose_picture(doc);
    state.ResumeTiming();
    dabs += count;
  }
  if (!painted) state.SkipWithError("the digital oil dabs left no paint");
  state.SetItemsProcessed(dabs);
  state.counters["time/dab"] =
      benchmark::Counter(double(dabs), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DigitalOilDab)->Unit(benchmark::kMillisecond);

#ifdef JOT_HAVE_LIBMYPAINT
void BM_MyPaintDabRadius20(benchmark::State& state) {
  const int count = kDabsPerRow * kRows;
  int64_t dabs = 0;
  bool painted = true;
  for (auto _ : state) {
    state.PauseTiming();
    MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kSide, kSide);
    MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
    state.ResumeTiming();
    EachDab(count, [&](float x, float y) {
      mypaint_surface_begin_atomic(surface);
      mypaint_surface_draw_dab(surface, x, y, 20, 0.2f, 0.4f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
      mypaint_surface_end_atomic(surface, nullptr);
    });
    state.PauseTiming();
    float r = 0, g = 0, b = 0, a = 0;
    mypaint_surface_get_color(surface, 300, RowY(0), 2, &r, &g, &b, &a);
    painted = painted && a > 0.5f;
    mypaint_surface_unref(surface);
    state.ResumeTiming();
    dabs += count;
  }
  if (!painted) state.SkipWithError("the libmypaint dabs left no paint");
  state.SetItemsProcessed(dabs);
  state.counters["time/dab"] =
      benchmark::Counter(double(dabs), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MyPaintDabRadius20)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
