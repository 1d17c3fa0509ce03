// The estimate of a pen build: the bytes make_pen would allocate for every phase of every set,
// walked over the same steps as build_brush.
#include <algorithm>
#include <cmath>

#include "brushengine/dabs/DabBuild.h"
#include "brushengine/dabs/DabBuildSteps.h"
#include "brushengine/dabs/DabShapes.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"

namespace {

// Adds up the memory for a pen build without drawing a dab. compute_brush_size walks the squeeze
// and radius steps, compute_aa_pen_size sums the phases of one set, and compute_pen_size derives a
// single block from the dab type and the global definition.
constexpr int32_t kOne = 0x10000;
constexpr uint64_t kHeader = sizeof(pen_header);

}  // namespace

uint64_t compute_pen_size(int32_t radius, int32_t /*angle*/, int32_t h_phase, int32_t v_phase,
                          int32_t /*bristle_scale*/, int32_t x_squeeze, int32_t y_squeeze) {
  const BrushDefinition* d = glbTessary.bdef;
  if (!d || d->thinness == 0 || d->radius == 0) return 0;
  if (d->dab_type > 4) return kHeader;
  if (d->dab_type == 1) return kHeader + 1;
  if (d->dab_type == 2) {
    double r = radius / 65536.0, hp = h_phase / 65536.0, vp = v_phase / 65536.0;
    // Pixels covered along one axis, plus a margin of 2: radius 2 at phase 0.25 gives 2 + 3 + 2 =
    // 7.
    auto span = [r](double p) { return uint64_t(std::ceil(r - p) - std::floor(-p - r) + 2); };
    return kHeader + span(hp) * span(vp);
  }
  // Must stay the same formula as the box in CircularDab: a radius of 5 pixels gives a side of 14.
  uint64_t side = uint64_t(2 * (circular_dab_reach(radius, x_squeeze, y_squeeze) >> 16) + 4);
  return kHeader + side * side;
}

uint64_t compute_aa_pen_size(int32_t radius, int32_t angle, int phases, int32_t bristle_scale,
                             int32_t x_squeeze, int32_t y_squeeze) {
  uint64_t total = 0;
  int32_t step = kOne / phases;
  for (int v = 0; v < phases; ++v)
    for (int h = 0; h < phases; ++h)
      total += compute_pen_size(radius, angle, h * step, v * step, bristle_scale, x_squeeze, y_squeeze);
  return total;
}

uint64_t compute_brush_size() {
  const BrushDefinition* d = glbTessary.bdef;
  DabSteps steps;
  if (!d || !compute_dab_steps(*d, steps)) return kBrushUnbuildable;
  uint64_t total = uint64_t(steps.nvector) * sizeof(aa_pen*);
  int32_t xs = steps.first_x_squeeze, ys = steps.first_y_squeeze;
  for (int s = 0; s < steps.n_squeeze; ++s) {
    // prepare_squeeze_step rewrites its arguments, so it gets copies; the increments below have to
    // add to the unmapped factors.
    int32_t sx = xs, sy = ys;
    prepare_squeeze_step(*d, steps, sx, sy);
    // The size does not depend on the angle: one angle step's sum counts for each of them.
    uint64_t per_angle = 0;
    int32_t r = steps.first_radius;
    for (int i = 0; i < steps.n_rad; ++i) {
      int phases = dab_phase_count(d->dab_type, steps.squeezed, r, sx, sy);
      // The set's radius as a 16.16 share of the full one: half the radius gives 32768.
      int32_t bristle = d->dab_type == 2 ? int32_t(int64_t(r) * kOne / steps.radius16) : 0;
      per_angle += compute_aa_pen_size(r, 0, phases, bristle, sx, sy);
      r = int32_t(int64_t(r) * steps.radius_factor / kOne);
    }
    total += per_angle * uint64_t(steps.n_ang);
    xs += steps.x_squeeze_increment;
    ys += steps.y_squeeze_increment;
  }
  return total;
}
