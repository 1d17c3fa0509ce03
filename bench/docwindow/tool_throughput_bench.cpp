// Throughput of the brush tool: the long serpentine of recorded samples (recorded_stroke.h) through
// the tool's press, moves and release into a 4000 x 3000 document, each sample an event at the
// document point; the screen refresh is left out (the latency benchmark covers it). A plain round
// variant: pen type 2, profile 6 (hard) or 4 (soft), opacity 0.5, advance 0.25, at radius 8 and
// 64, the tool's own stroke settings (damping, in-between points, boost) the default variant's.
// Each stroke is taken back between runs. Items are dabs; Mpx/s counts pi r^2 pixels a dab.
// mypaint/mypaint_stroke_to_bench.cpp lays the same samples with libmypaint.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "stroke_events.h"
#include "PlainRoundVariant.h"
#include "app/brushes/VariantActivation.h"
#include "bench_app.h"
#include "brushengine/dabs/DabBuild.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/settings/BrushSizeSettings.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/Documents.h"
#include "docwindow/tools/Tool.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/hooks/DisplayHooks.h"
#include "recorded_stroke.h"

namespace {

// What the tool takes from the variant to shape a stroke, as the default variant has it.
struct StrokeShaping {
  float damping, boost;
  int16_t intermediates;
};
std::optional<StrokeShaping> gDefaultShaping;

// The plain round brush at `radius` with `profile`; false when it does not build.
bool ChoosePlainRound(double radius, int profile) {
  if (!gDefaultShaping) gDefaultShaping = StrokeShaping{bdef.damping, bdef.boost, bdef.ncubicintermediates};
  bdef = plain_round_variant(radius, profile);
  bdef.mouse_pressure = 1.0f;  // the events carry no pen: full pressure
  bdef.damping = gDefaultShaping->damping;
  bdef.boost = gDefaultShaping->boost;
  bdef.ncubicintermediates = gDefaultShaping->intermediates;
  update_brush_globals();
  return build_brush(nullptr, false) == kBuildDone;
}

long gDabs = 0;
void (*gForward)(Rect*, short, bool) = nullptr;
void CountDab(Rect* r, short update, bool force) {
  ++gDabs;
  gForward(r, update, force);
}

void Stroke(CTool& tool, std::vector<DocEvent> const& events) {
  tool.OnMouseDown(events.front());
  for (size_t i = 1; i + 1 < events.size(); ++i) tool.OnMouseMove(events[i]);
  tool.OnMouseUp(events.back());
}

void BM_ToolStroke(benchmark::State& state) {
  BenchApp* app = BenchApp::instance();
  if (!app) {
    state.SkipWithError("the program did not start");
    return;
  }
  double const radius = double(state.range(0));
  if (!ChoosePlainRound(radius, int(state.range(1)))) {
    state.SkipWithError("the plain round brush does not build");
    return;
  }
  app->actualPixels();
  CTool* tool = CToolSelector::GetCurrentTool();
  TsryEditArea* area = app->area();
  std::vector<DocEvent> events;
  for (StrokeSample const& s : document_serpentine()) events.push_back(EventAt(*area, s));

  // Nothing reaches the screen meanwhile: without a display area a redraw draws nothing.
  DisplayHooks& display = display_hooks();
  auto const displayArea = display.display_area;
  display.display_area = nullptr;
  // One stroke counted and taken back, then the timed ones.
  gDabs = 0;
  gForward = glbFunc.output_point_update;
  glbFunc.output_point_update = CountDab;
  Stroke(*tool, events);
  glbFunc.output_point_update = gForward;
  long const dabs = gDabs;
  app->undoStroke();
  for (auto _ : state) {
    Stroke(*tool, events);
    state.PauseTiming();
    app->undoStroke();
    state.ResumeTiming();
  }
  display.display_area = displayArea;
  app->redraw();

  double const area_px = std::numbers::pi * radius * radius;
  state.SetItemsProcessed(int64_t(state.iterations()) * dabs);
  state.counters["dabs"] = double(dabs);
  state.counters["Mpx/s"] = benchmark::Counter(double(state.iterations()) * double(dabs) * area_px / 1e6,
                                               benchmark::Counter::kIsRate);
  if (dabs == 0) state.SkipWithError("the tool laid no dab");
}
// Long enough runs that the machine's other work averages out.
BENCHMARK(BM_ToolStroke)
    ->ArgNames({"radius", "profile"})
    ->ArgsProduct({{8, 64}, {6, 4}})
    ->MinTime(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
