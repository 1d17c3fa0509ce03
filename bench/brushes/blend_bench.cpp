// A Bristle Blend stroke against a CamelHair stroke at radius 16 and 64 (feature size 1, opacity
// 1) on the same painted 3000 x 2000 document, along the same path: one step every quarter radius
// along two rows 512 pixels apart, with undo. Each iteration paints the blend, undoes it, paints
// the CamelHair and undoes it, so both start from the same painted canvas; both must change it and
// each undo must give it back. "ns/bristle step" is the time of one bristle's step; "blend/camel"
// is the ratio of the two from the same run. Then the nearest-bristle search of a dirty stroke's
// end, through buckets and plainly.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "TimedPass.h"
#include "BristleSteps.h"
#include "app/brushes/BrushEngineHooks.h"
#include "app/brushes/BrushEngineHost.h"
#include "app/base/ShellGlobals.h"
#include "base/ResourceStore.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushes/BristleBlendBrush.h"
#include "brushes/BrushInit.h"
#include "brushes/NearestBristle.h"
#include "brushlibrary/BrushVariables.h"
#include "colour/CurrentColors.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "raster/BrushState.h"
#include "raster/RIP.h"
#include "raster/colour/ColourMix.h"

namespace {

constexpr short kWidth = 3000, kHeight = 2000;

// Broad diagonal bands of six colours over the whole canvas: paint for the blend to take up.
uint32_t Painted(int x, int y) {
  static constexpr uint32_t kBands[] = {0x00C83C28, 0x00E6C850, 0x00286EB4,
                                        0x0032A05A, 0x00F0EBE1, 0x00503C6E};
  return kBands[((x + y / 2) / 90) % 6];
}

struct Document {
  Document() {
    RIP_init();
    load_colormix_tables();
    init_undo_vector(2);
    document = make_picture(kHeight, kWidth, TKVStringUTF8(), 0x00FFFFFF, false);
    std::vector<uint32_t> row(kWidth);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) row[size_t(x)] = Painted(x, y);
      document->color_db->pb_put(y, 0, kWidth, row.data());
    }
    InstallFlippers();  // the speckle pattern is read in host order, as start-up has it
    platform::CurrentResourceFileScope keep;
    application_rsrcid = platform::ResourceStore::Instance().OpenFile(
        std::string(JOT_BINARY_DIR) + "/resources/Jotterine.rsrc", platform::kResPermRead);
    InitBrushEngine();
    app::install_anti_aliased_line_hooks();  // the lines' mixes, as start-up installs them
    CBrushInit();
  }
  uint64_t Checksum() const {
    uint64_t sum = 0;
    std::vector<uint32_t> row(kWidth);
    for (int y = 0; y < kHeight; ++y) {
      document->color_db->pb_get(y, 0, kWidth, row.data());
      for (uint32_t p : row) sum = sum * 1000003u + (p & 0x00FFFFFFu);
    }
    return sum;
  }
  canvas* document = nullptr;
};

Document& doc() {
  static Document d;
  return d;
}

CBristleBrush* Choose(int32_t dab_type, double radius) {
  Document& d = doc();
  bdef = BrushDefinition{};
  bdef.dab_type = dab_type;
  bdef.radius = float(radius);
  bdef.min_radius_fraction = 1;
  bdef.feature_size = 1;
  bdef.opacity = 1;
  bdef.resat = 1;
  bdef.radius_animator = bdef.angle_animator = bdef.opacity_animator = kAnimatorNone;
  bdef.resat_animator = bdef.bleed_animator = kAnimatorNone;
  // The shipped Blending Bristle's oil.
  bdef.oil_load = 0.5f;
  bdef.oil_viscosity = 0.4f;
  bdef.oil_blend = 1;
  bdef.oil_bristling = 0.6f;
  bdef.oil_clumpiness = 0.3f;
  bdef.oil_wetness = 0.5f;
  bdef.oil_trailoff = 0.5f;
  fore_rgb_color = 0x00336699;
  canvas::main_buffer = d.document;  // the bristle benchmark's document may be current
  main_drawing_buffer = d.document;
  main_drawing_picture = d.document;
  main_drawing_mask = nullptr;
  pBSR = &BSR;
  select_brush_object(dab_type, fore_rgb_color);
  const CBrushGlobals* g = brush_globals();
  return g ? static_cast<CBristleBrush*>(g->currentBrush) : nullptr;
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

void BM_BlendAgainstCamelHair(benchmark::State& state) {
  const double radius = double(state.range(0));
  const std::vector<BrushSavePnt> steps = BristleSteps(radius, kWidth);
  const uint64_t painted = doc().Checksum();
  double blend = 0, camel = 0;
  int bristles = 0;
  for (auto _ : state) {
    struct Side {
      int32_t dab_type;
      double* seconds;
    } sides[] = {{24, &blend}, {5, &camel}};
    for (const Side& side : sides) {
      CBristleBrush* b = Choose(side.dab_type, radius);
      if (!b || !b->Speckles().bristles) {
        state.SkipWithError("no bristle brush (is the resource file built?)");
        return;
      }
      if (side.dab_type == 24 && !dynamic_cast<CBristleBlendBrush*>(b)) {
        state.SkipWithError("dab type 24 is not the blending bristle");
        return;
      }
      bristles = b->Speckles().bristleCount;
      *side.seconds += Seconds([&] { Stroke(*b, steps); });
      if (doc().Checksum() == painted) {
        state.SkipWithError(side.dab_type == 24 ? "the blend left the canvas as it was"
                                                : "the CamelHair left the canvas as it was");
        return;
      }
      undo(false);
      if (doc().Checksum() != painted) {
        state.SkipWithError("undo did not give the painted canvas back");
        return;
      }
    }
  }
  const double bristle_steps = double(steps.size() - 1) * double(bristles) * double(state.iterations());
  state.counters["bristles/step"] = bristles;
  state.counters["blend ns/bristle step"] = blend * 1e9 / bristle_steps;
  state.counters["camel ns/bristle step"] = camel * 1e9 / bristle_steps;
  state.counters["blend/camel"] = blend / camel;
}
BENCHMARK(BM_BlendAgainstCamelHair)
    ->ArgNames({"radius"})
    ->Arg(16)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// What a dirty stroke's end costs at the pen's lift: the nearest bristle of each of the grid's
// 10000 places, through the buckets and by the plain search of every bristle, at radius 16 and 64
// (feature size 1). Both must find the same bristles.
void BM_DirtyGridAtStrokeEnd(benchmark::State& state) {
  CBristleBrush* b = Choose(24, double(state.range(0)));
  if (!b || !b->Speckles().bristles) {
    state.SkipWithError("no bristle brush (is the resource file built?)");
    return;
  }
  const TBristlePoint* bristles = b->Speckles().bristles.get();
  const int32_t count = b->Speckles().bristleCount;
  std::vector<int32_t> fast(kBlendGridSide * kBlendGridSide), plain(fast.size());
  auto place = [](int k) { return 2.0 * (k / kBlendGridSide) / kBlendGridSide - 1; };
  auto place2 = [](int k) { return 2.0 * (k % kBlendGridSide) / kBlendGridSide - 1; };
  double buckets = 0, search = 0;
  for (auto _ : state) {
    buckets += Seconds([&] {
      const BristleBuckets grid(bristles, count);
      for (int k = 0; k < int(fast.size()); ++k) fast[size_t(k)] = grid.Nearest(place(k), place2(k));
    });
    search += Seconds([&] {
      for (int k = 0; k < int(plain.size()); ++k)
        plain[size_t(k)] = nearest_bristle(bristles, count, place(k), place2(k));
    });
    if (fast != plain) {
      state.SkipWithError("the buckets found other bristles than the plain search");
      return;
    }
  }
  const double n = double(state.iterations());
  state.counters["bristles"] = count;
  state.counters["buckets ms"] = buckets * 1e3 / n;
  state.counters["plain ms"] = search * 1e3 / n;
  state.counters["plain/buckets"] = search / buckets;
}
BENCHMARK(BM_DirtyGridAtStrokeEnd)
    ->ArgNames({"radius"})
    ->Arg(16)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
