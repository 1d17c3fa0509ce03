// The deformable brush's simulation against the bristle brush's own step, for the same bristles
// and pen points: a CamelHair at radius 16 (feature size chosen for about 300 bristles), boost 0.5,
// the first 1,000 points of the bristle benchmarks' path (one every quarter radius) at half
// pressure. BM_DeformableMediaUpdate runs CDeformableMedia::Update over five spines of three
// joints and the brush's bristles; BM_BristleBrushStep runs the plain brush's PaintVector (placing
// and painting every bristle, with undo) over a 4096 x 4096 document; BM_DeformableBristleStroke
// runs the whole deformable brush (media, write-back and painting). Items are stroke points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "BristleSteps.h"
#include "app/brushes/BrushEngineHooks.h"
#include "app/brushes/BrushEngineHost.h"
#include "app/base/ShellGlobals.h"
#include "base/ResourceStore.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushes/BristleBrush.h"
#include "brushes/BrushInit.h"
#include "brushes/physics/DeformableMedia.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"
#include "colour/CurrentColors.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "raster/BrushState.h"
#include "raster/RIP.h"
#include "raster/colour/ColourMix.h"

namespace {

// Choose searches once for a feature size and then selects the plain or the deformable brush with
// otherwise equal settings; Points supplies the shared path and Count the shared counters.
// BM_DeformableMediaUpdate takes only the bristle table from the selected brush and drives a media
// object itself, while the other two benchmarks go through Stroke. The definition and drawing
// targets are globals, so each benchmark calls Choose before it touches the brush.
constexpr int kSide = 4096;
constexpr double kRadius = 16;
constexpr size_t kPoints = 1000;
constexpr int kWantedBristles = 300;

struct Document {
  Document() {
    RIP_init();
    load_colormix_tables();
    init_undo_vector(2);
    document = make_picture(kSide, kSide, TKVStringUTF8(), 0x00FFFFFF, false);
    canvas::main_buffer = document;
    InstallFlippers();  // the speckle pattern is read in host order, as start-up has it
    platform::CurrentResourceFileScope keep;
    application_rsrcid = platform::ResourceStore::Instance().OpenFile(
        std::string(JOT_BINARY_DIR) + "/resources/Jotterine.rsrc", platform::kResPermRead);
    InitBrushEngine();
    app::install_anti_aliased_line_hooks();
    CBrushInit();
  }
  canvas* document = nullptr;
};

Document& doc() {
  static Document d;
  return d;
}

// Only fills the global definition; a brush takes it up at the next select_brush_object. The reset
// drops a deformable flag set by an earlier call.
void Variant(float featureSize, bool deformable) {
  bdef = BrushDefinition{};
  bdef.dab_type = 5;
  bdef.radius = float(kRadius);
  bdef.boost = 0.5f;
  bdef.min_radius_fraction = 1;
  bdef.feature_size = featureSize;
  bdef.opacity = 0.5f;
  bdef.resat = 1;
  bdef.bleed = 0;
  bdef.radius_animator = bdef.angle_animator = bdef.opacity_animator = kAnimatorNone;
  bdef.resat_animator = bdef.bleed_animator = kAnimatorNone;
  bdef.oil_profile = 1;
  bdef.dm_fanness = bdef.dm_roundness = bdef.dm_profile = 0.5f;
  bdef.dm_length = 1.5f;
  bdef.dm_rigidity = 0.3f;
  bdef.dm_friction = 0.6f;
  bdef.dm_height_min = 0.2f;
  if (deformable) bdef.behavior_flags |= kDeformableBrush;
}

// The bristle brush of the variant: the feature size that gives the nearest count to 300.
CBristleBrush* Choose(bool deformable) {
  Document& d = doc();
  fore_rgb_color = 0x00336699;
  main_drawing_buffer = d.document;
  main_drawing_picture = d.document;
  main_drawing_mask = nullptr;
  pBSR = &BSR;
  // Zero means not searched yet; the sizes tried start at 0.5, so no result can be mistaken for
  // it. Keeping the result gives the three benchmarks the same feature size.
  static float chosen = 0;
  if (chosen == 0) {
    float best = 1;
    int bestGap = 1 << 30;
    for (float f = 0.5f; f <= 3; f += 0.05f) {
      Variant(f, false);
      select_brush_object(5, fore_rgb_color);
      const auto* b = static_cast<CBristleBrush*>(brush_globals()->currentBrush);
      const int gap = std::abs(b->Speckles().bristleCount - kWantedBristles);
      // Strictly smaller, so a tie keeps the smaller size: counts of 310 and then 290 both miss by
      // 10 and the first stays.
      if (gap < bestGap) bestGap = gap, best = f;
    }
    chosen = best;
  }
  // The search leaves the definition at the last size tried and without the deformable flag, so it
  // is filled again before the final selection.
  Variant(chosen, deformable);
  select_brush_object(5, fore_rgb_color);
  const CBrushGlobals* g = brush_globals();
  return g ? static_cast<CBristleBrush*>(g->currentBrush) : nullptr;
}

std::vector<BrushSavePnt> Points() {
  std::vector<BrushSavePnt> steps = BristleSteps(kRadius, kSide);
  // BristleSteps has to give at least kPoints points, since resize would pad a shorter path with
  // default ones.
  steps.resize(kPoints);
  // Pressure is 16.16 fixed point: 0x8000 / 65536 = 0.5.
  for (BrushSavePnt& p : steps) p.pressure = 0x8000;
  return steps;
}

void Stroke(CBristleBrush& b, const std::vector<BrushSavePnt>& steps) {
  Document& d = doc();
  init_undo(d.document, false, 1, nullptr);
  main_drawing_undo = 1;
  b.SetUpStroke(d.document, d.document, nullptr);
  BrushSavePnt prev = steps[0], cur = steps[0];
  BrushTrackingState ps{&prev}, cs{&cur};
  for (size_t i = 0; i < steps.size(); ++i) {
    prev = cur;
    cur = steps[i];
    b.PaintVector(&ps, &cs, i == 0, false, false);
  }
  CRect rest;
  b.EndStroke(rest);
  done_with_undo();
}

void Count(benchmark::State& state, int bristles) {
  const double n = double(kPoints) * double(state.iterations());
  state.SetItemsProcessed(int64_t(n));
  state.counters["bristles"] = bristles;
  // 1,000 points in 0.05 s give 0.001 / 0.05 = 0.02, inverted to 50 us a point.
  state.counters["us/point"] =
      benchmark::Counter(n / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DeformableMediaUpdate(benchmark::State& state) {
  CBristleBrush* b = Choose(false);
  if (!b || !b->Speckles().bristles) {
    state.SkipWithError("no bristle brush (is the resource file built?)");
    return;
  }
  TSpeckleDef& s = b->Speckles();
  const std::vector<BrushSavePnt> steps = Points();
  // Half pressure: the handle between its pressed and lifted heights.
  const double L = kRadius * bdef.dm_length;
  const double pressed = bdef.dm_height_min * 0.65 + 0.35;
  // With L = 16 x 1.5 = 24, pressed is 0.2 x 0.65 + 0.35 = 0.48, so z = 24 x (0.48 + 0.31) =
  // 18.96, halfway between 11.52 and 26.4.
  const double z = L * (pressed + 0.5 * (1.1 - pressed));
  for (auto _ : state) {
    // Each iteration simulates from a new media object, so no bend is carried over; building it is
    // kept off the clock.
    state.PauseTiming();
    auto media = std::make_unique<CDeformableMedia>();
    // The media is handed the brush's own table by raw pointer, so that table has to outlive it.
    // The 1.5, 0.3 and 0.6 match dm_length, dm_rigidity and dm_friction in Variant and have to
    // change with them for the benchmarks to stay comparable.
    media->Initialize(nullptr, nullptr, s.bristleCount, s.bristles.get(), kRadius, 0.5 * 0.35 + 0.1,
                      0.5 * 0.9 + 0.1, 0.5, 1.5, 0.3, 0.6, 5, 3, 5, 1);
    state.ResumeTiming();
    for (size_t i = 0; i < steps.size(); ++i) {
      // Pen points are 16.16 fixed point, while the media gets whole pixels as 1.0 and y negated:
      // (6553600, 6553600) becomes (100, -100).
      double pos[4] = {steps[i].x / 65536.0, -steps[i].y / 65536.0, z, 1};
      media->Update(pos, 0, 0, 0.125, 1, i == 0);
    }
    benchmark::DoNotOptimize(media->Handle().position[0]);
  }
  Count(state, s.bristleCount);
}
BENCHMARK(BM_DeformableMediaUpdate)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BristleBrushStep(benchmark::State& state) {
  CBristleBrush* b = Choose(false);
  if (!b || !b->Speckles().bristles) {
    state.SkipWithError("no bristle brush (is the resource file built?)");
    return;
  }
  const std::vector<BrushSavePnt> steps = Points();
  for (auto _ : state) Stroke(*b, steps);
  Count(state, b->Speckles().bristleCount);
}
BENCHMARK(BM_BristleBrushStep)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DeformableBristleStroke(benchmark::State& state) {
  CBristleBrush* b = Choose(true);
  // Without the media check, a brush that came up without its simulation would be timed as if it
  // had one.
  if (!b || !b->Speckles().bristles || !b->HasDeformableMedia()) {
    state.SkipWithError("no deformable bristle brush (is the resource file built?)");
    return;
  }
  const std::vector<BrushSavePnt> steps = Points();
  for (auto _ : state) Stroke(*b, steps);
  Count(state, b->Speckles().bristleCount);
}
BENCHMARK(BM_DeformableBristleStroke)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
