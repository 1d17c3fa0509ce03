// The engine's own work per dab before any pixel is laid: the pen evaluation over radius, angle
// and squeeze steps, the opacity and grain expressions with their state forms, and both paint
// well steps (resaturation and bleed 0.5, reading a real picture), at radius 4, 32 and 128.
// The time per iteration is the time per dab; compare with mypaint/mypaint_dab_bench.cpp.
#include <benchmark/benchmark.h>

#include <vector>

#include "brushengine/Animation.h"
#include "brushengine/core/BrushStateSetters.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/PaintWell.h"
#include "brushengine/PenEvaluation.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/pixels/PictureAverages.h"
#include "picture/model/Sampling.h"
#include "raster/colour/ColourMix.h"
#include "raster/RIP.h"

namespace {

constexpr int kSide = 960;
// The steps multiply to 8 x 4 x 2 = 64 pens, which sizes both `pens` and `nvector`, so a changed
// step count carries through to both.
constexpr int kRadSteps = 8, kAngSteps = 4, kSqueezeSteps = 2;

struct Host {
  Host() {
    RIP_init();
    load_colormix_tables();
    target = make_picture_scrap(kSide, kSide, 0);
    std::vector<uint32_t> row(kSide);
    for (int v = 0; v < kSide; ++v) {
      // The mask clears the top byte, leaving a scrambled colour in the low 24 bits.
      for (int h = 0; h < kSide; ++h) row[size_t(h)] = uint32_t(v * 7 + h * 3) * 2654435761u & 0x00FFFFFF;
      RIP_pb_put(target->plane(kColourPlane), v, 0, kSide, row.data());
    }
    bdef.radius = 32;
    bdef.min_radius_fraction = 0.2f;
    bdef.radius_animator = kAnimatorPressure;
    bdef.angle_animator = kAnimatorBearing;
    bdef.opacity_animator = kAnimatorPressure;
    bdef.grain_animator = kAnimatorVelocity;
    bdef.opacity = 0.5f;
    bdef.grain = 0.6f;
    bdef.max_grain = 1;
    bdef.resat = 0.5f;
    bdef.bleed = 0.5f;
    // Sized once, before any address is taken: growing `pens` later would leave `pointers`
    // dangling, just as growing `pointers` would `pen_vector`. The pens are default-constructed;
    // no dab is built into them.
    pens.resize(kRadSteps * kAngSteps * kSqueezeSteps);
    for (aa_pen& p : pens) pointers.push_back(&p);
    pen_vector = pointers.data();
    // The context receives addresses of this object's members, so the host must stay where it is
    // for as long as the engine uses them.
    TessaryGlobalContext c{};
    c.n_rad_steps = &n_rad;
    c.n_ang_steps = &n_ang;
    c.n_squeeze_steps = &n_squeeze;
    c.nvector = &nvector;
    c.pen_vector = &pen_vector;
    c.cur_radius = &cur_radius;
    c.main_drawing_picture = &drawing;
    c.main_drawing_buffer = &document;
    c.BSR = &bsr;
    c.bdef = &bdef;
    c.vpower = &vpower;
    c.vscale = &vscale;
    TessaryGlobalFunctions f{};
    f.load_median_dye_pixel = load_median_dye_pixel;
    f.load_pixel = load_pixel;
    drawing = target;
    BEInit(c, f);
    bsr.absorption_table = BSR.absorption_table;
    bsr.density_table = BSR.density_table;
  }
  layer* target = nullptr;
  picture* drawing = nullptr;
  canvas* document = nullptr;
  BrushStateRec bsr;
  BrushDefinition bdef;
  std::vector<aa_pen> pens;
  std::vector<aa_pen*> pointers;
  aa_pen** pen_vector = nullptr;
  short n_rad = kRadSteps, n_ang = kAngSteps, n_squeeze = kSqueezeSteps,
        nvector = kRadSteps * kAngSteps * kSqueezeSteps;
  int32_t cur_radius = 0, vpower = 91012, vscale = 0x40000;
};

// Built on first use and shared by the three radii, so setup stays outside the timed loop.
Host& host() {
  static Host h;
  return h;
}

void BM_EngineDab(benchmark::State& state) {
  Host& h = host();
  const int32_t radius = int32_t(state.range(0)) << 16;
  // Radius in 16.16 fixed point, 4 giving 0x40000. Only this and the paint well's radius follow
  // the argument; `bdef.radius` stays 32.
  h.cur_radius = radius;
  BrushSavePnt point;
  BrushTrackingState bts{&point, 0x18000, 0xB505, 0xB505};
  uint32_t paint = 0x00804020;
  animation_start();
  int i = 0;
  for (auto _ : state) {
    // x runs over 200 to 711 and y, one row further every eight dabs, over 300 to 555, so even
    // radius 128 stays inside the 960-pixel picture. `bts` points at `point`, so the calls below
    // see each new value.
    point.x = (200 + (i & 511)) << 16;
    point.y = (300 + ((i >> 3) & 255)) << 16;
    point.pressure = (i * 977) & 0xFFFF;
    point.bearing = (i * 331) & 0xFFFF;
    point.tilt = (i * 113) & 0xFFFF;
    aa_pen* dab = evaluate_pen(&bts);
    benchmark::DoNotOptimize(dab);
    const int64_t o = variant_expression(kControllerOpacity, kAngleAlignment, &bts);
    // The product is taken in 64 bits, then shifted back: 0x10000 times 0x8000 (opacity 0.5) is
    // 2^31, too large for int32_t, and gives 0x8000.
    set_brush_state_opacity(int32_t(o * int32_t(h.bdef.opacity * 65536) >> 16));
    set_brush_state_grain(variant_expression(kControllerGrain, kAngleAlignment, &bts));
    // Point takes the vertical coordinate first, in whole pixels.
    well_preproc(Point{short(point.y >> 16), short(point.x >> 16)}, radius, paint, h.bdef.resat, &bts);
    // The resulting colour goes into the next dab's well step, chaining the iterations.
    paint = well_postproc(&bts);
    benchmark::DoNotOptimize(paint);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineDab)->Arg(4)->Arg(32)->Arg(128)->Unit(benchmark::kNanosecond);

}  // namespace
