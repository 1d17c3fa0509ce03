// One bristle's run of liquid-ink metaballs: spaced along its path by the variant's advance, each
// sized, weighted and coloured from the variant and the point reached, and laid as the variant's
// liquid-ink type says. The part of the path too short for the next metaball is carried to the
// next call in the bristle's state.
#include <cmath>

#include "brushengine/Animation.h"
#include "brushengine/ColourJitter.h"
#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/stores/BristlePoints.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Canvas.h"
#include "picture/records/RectOps.h"
#include "raster/BrushState.h"
#include "raster/RandomStreams.h"
#include "strokes/MediaLayers.h"

namespace {

constexpr float kOne = 65536.0f;
// The bristle fraction of a variant that gives none.
constexpr float kDefaultBristleFraction = 0.0129852f;
// No path lays more metaballs than this in one call.
constexpr int kMostMetaballs = 10001;
constexpr uint32_t kInvertVolumeFlag = 0x100000;

int32_t Fixed(float v) { return int32_t(std::lround(double(v) * kOne)); }

// The clone source's colour where the bristle stands, passed through the colour-modify procedure;
// `colour` itself when there is no source.
unsigned long CloneColour(const TBristlePoint& bristle, unsigned long colour) {
  picture* source = glbTessary.clone_source ? *glbTessary.clone_source : nullptr;
  if (!source) return colour;
  int32_t at[2] = {Fixed(bristle.x), Fixed(bristle.y)};
  picture* drawing = glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr;
  canvas* doc = glbTessary.main_drawing_buffer ? *glbTessary.main_drawing_buffer : nullptr;
  if (drawing && drawing != doc)
    if (const auto* l = dynamic_cast<const layer*>(drawing)) {
      at[0] += int32_t(l->origin_h) << 16;
      at[1] += int32_t(l->origin_v) << 16;
    }
  int32_t mapped[2] = {at[0], at[1]};
  map_clone_fixed(at, mapped);
  uint32_t sample = 0;
  if (clone_source_composited(source)) {
    if (glbFunc.pb_get_tmap_composited)
      sample = glbFunc.pb_get_tmap_composited(static_cast<canvas*>(source), mapped[0], mapped[1]);
  } else if (glbFunc.pb_get_tmap) {
    sample = glbFunc.pb_get_tmap(source, mapped[0], mapped[1]);
  }
  return GetRandomColor(CPixel{sample}).v;
}

}  // namespace

void liquid_ink_layer::RenderLiquidInkVector(TVectorizationState* state, BrushTrackingState* bts,
                                             TBristlePoint* bristle, float, float, float,
                                             unsigned long colour, Rect& changed) {
  const BrushDefinition& d = *glbTessary.bdef;
  const int type = d.liquid_ink_type;
  const bool lays = type >= 1 && type <= 9;
  const BrushSavePnt& P = *bts->point;
  BrushSavePnt point = P;
  BrushTrackingState tracking = *bts;
  tracking.point = &point;

  const float dx = float(P.x) / kOne - state->x, dy = float(P.y) / kOne - state->y;
  float L = std::sqrt(dx * dx + dy * dy);
  // A bristle that has not moved has no direction: nothing to walk.
  const float ux = L > 0 ? dx / L : 0, uy = L > 0 ? dy / L : 0;
  const float dp = L > 0 ? (float(P.pressure) / kOne - state->pressure) / L : 0;
  float x = state->x, y = state->y, p = state->pressure;
  const float end_pressure = float(P.pressure) / kOne;
  const float bristle_fraction = d.bristle_fraction > 0 ? d.bristle_fraction : kDefaultBristleFraction;
  const float opacity = float(pBSR ? pBSR->opacity : 0x10000) / kOne;
  bool first = true;

  for (int count = 0; L > state->to_next;) {
    const float s = state->to_next;
    L -= s;
    x += ux * s, y += uy * s, p += dp * s;
    const float base = bristle_fraction * d.feature_size * bristle->sizeFactor;
    state->to_next = base * d.advance;

    metaball m;
    m.x = x, m.y = y;
    m.radius = base * (1 - d.random_size + d.random_size * urand());
    m.smoothness = d.smoothness;
    point.x = Fixed(x), point.y = Fixed(y);
    point.pressure = int32_t(p * kOne + 0.5f);

    const float f = d.volume_animator == kAnimatorNone
                        ? 1.0f
                        : float(get_animation_fraction(
                              BrushAnimators(d.volume_animator), (d.behavior_flags & kInvertVolumeFlag) != 0,
                              d.direction_volume, kAngleAlignment, &tracking, kControllerVolume)) /
                              kOne;
    float amount = (d.min_volume + f * (1 - d.min_volume)) * d.volume;
    if (d.clone_sample) colour = CloneColour(*bristle, colour);
    amount *= bristle->load;
    m.amount = (1 - d.random_volume + d.random_volume * urand()) * amount;
    m.negate = 0;
    Synchronize(&m);

    if (lays) {
      const float soften_amount = type == 9 ? 10 * end_pressure : 10 * p;
      LayMetaball(&m, type, InkArguments{colour, opacity, soften_amount, 10 * end_pressure}, changed, first);
      first = false;
    }
    if (++count >= kMostMetaballs) break;
  }

  state->to_next -= L;
  state->x = float(P.x) / kOne, state->y = float(P.y) / kOne;
  state->pressure = end_pressure;
  state->tilt = float(P.tilt) / kOne;
  state->bearing = float(P.bearing) / kOne;
  state->wheel = float(P.wheel) / kOne;
  if (first) changed = kEmptyInkRect;
}
