/*
 * Turns the stroke's input points into dabs laid at an even spacing along the segments, or hands
 * the points to the rake, a tracking procedure or the brush objects when the variant calls for
 * them. The first-point entry resets the walk, and the next-point entry reads and updates
 * lastpoint, last_v, phase and phase_init, so a stroke must open with a first point. Distance left
 * over at the end of a segment is carried in phase, which keeps the spacing independent of where
 * the input points fall. The draw-end entry closes whichever kind of stroke was running.
 */
#include "brushengine/StrokeOutput.h"

#include "brushengine/StrokeOutputHooks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "brushengine/Animation.h"
#include "brushengine/core/BrushObjectCalls.h"
#include "brushengine/clone/CloneOffsets.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/PenEvaluation.h"
#include "brushengine/PluginBrushSuite.h"
#include "brushengine/Rake.h"
#include "brushengine/core/PointSmoother.h"
#include "brushengine/wet/DigitalWet.h"
#include "brushlibrary/BrushDefinition.h"
#include "raster/math/FixedMath.h"

// Between calls this is the previous input point; inside the walk it is the moving place of the
// next dab.
BrushSavePnt lastpoint;
// The length of the previous segment, 16.16, which serves as the pen's velocity.
int32_t last_v = 0;
int32_t phase = 0;
int32_t phase_init = 0;
int32_t total_dist = 0;
float stroke_resat = 0;
double master_clone_following_amount = 0;

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int16_t kStrokeMulti = 1;
constexpr int16_t kStrokeRake = 2;

// Rounds to nearest, so 0.1 becomes 6554.
int32_t Round16(float v) { return int32_t(std::lround(double(v) * kOne)); }
// 16.16 products and quotients; 32 bits overflow from a few hundred pixels.
int32_t Mul16(int64_t a, int64_t b) { return int32_t(a * b / kOne); }
// A zero divisor gives 0, so a rate over no distance means no change.
int32_t Div16(int64_t a, int64_t b) { return b == 0 ? 0 : int32_t(a * kOne / b); }

template <typename T>
T* Host(T** slot) {
  return slot ? *slot : nullptr;
}

// Falls back to 0 without a host slot; dab_step then rests on its minimums.
int32_t CurRadius() { return glbTessary.cur_radius ? *glbTessary.cur_radius : 0; }

// The selection mode from the document's limits. The mask byte S is 0 where selected and the
// limits name the side of the mask: mode 1 ("inside" the mask) weighs by S, mode 2 (outside it, the
// mode every new selection sets) by 255 - S, so that it paints the selected pixels, as the image
// hose, the wet diffusion and the layer hit test read the same limits.
uint8_t SelectionMode(const picture* doc) {
  if (!doc) return 1;
  switch (doc->drawing_mode()) {
    case 1:
      return 2;
    case 2:
      return 3;
    default:
      return 1;
  }
}

bool PaintedMaskKind(const mask_entry* m) { return m && m->mask && mask_type_has_store(m->type); }

void RefreshBrushState(const BrushDefinition& d) {
  BrushStateRec& s = *pBSR;
  canvas* doc = Host(glbTessary.main_drawing_buffer);
  picture* target = Host(glbTessary.main_drawing_picture);
  const mask_entry* mask = Host(glbTessary.main_drawing_mask);
  s.selection_mode = SelectionMode(doc);
  // The upcast makes both sides picture pointers, so the test asks whether the target is the
  // document itself or one of its other pictures.
  s.separate_source =
      s.selection_mode != 1 && (target != static_cast<picture*>(doc) || PaintedMaskKind(mask)) ? 1 : 0;
  s.z_drawing_mask = uint8_t(d.z_drawing_mask);
  s.z_drawing_type = uint8_t(d.z_drawing_type);
  // Overrides the variant's value stored above, so it has to come after it.
  if (PaintedMaskKind(mask)) s.z_drawing_mask = 1;
  if (doc) s.paper_color = doc->paper_color;
  s.clone_sample = d.clone_sample ? 1 : 0;
  s.random_clone_lookup = (d.behavior_flags & kRandomCloneLookup) ? 1 : 0;
  s.smoothing = Round16(d.smoothing);
  // The same value with 8 fraction bits: 1.0 is 256.
  s.smoothing8 = uint16_t(s.smoothing >> 8);
}

// The turn-valued inputs take the short way round: the old value moves a turn towards the new.
int32_t ShortWayOld(int32_t old_value, int32_t new_value) {
  // Values are fractions of a turn. From 0.9 to 0.1 the difference is -0.8, so the old value
  // becomes -0.1 and the pen turns 0.2 forward instead of 0.8 back.
  const int32_t diff = new_value - old_value;
  if (diff > kOne / 2) return old_value + kOne;
  if (diff < -kOne / 2) return old_value - kOne;
  return old_value;
}

// Change of each pen input per pixel of travel, 16.16.
struct PenRates {
  int32_t pressure = 0, tilt = 0, wheel = 0, bearing = 0, rotation = 0, velocity = 0;
};

// Length of the unit direction after the dab transform. If the matrix doubles x and keeps y, a
// stroke along x gets 2.0 and one along y gets 1.0.
int32_t DirectionLength(int32_t ux, int32_t uy) {
  const int32_t x = Mul16(backwards[0], ux) + Mul16(backwards[2], uy);
  const int32_t y = Mul16(backwards[1], ux) + Mul16(backwards[3], uy);
  return FixedVectorLength(x, y);
}

void LayDab(BrushSavePnt* at, int32_t ux, int32_t uy, StrokeParams& params, StructuredCloneParams& clone) {
  BrushTrackingState bts{at, last_v, ux, uy};
  output_point(&bts, params, clone);
}

// A stroke played back keeps its points about its first one; the brush objects paint where the
// point is, so while they see it, it stands at the place the stroke is played at (as a dab's does).
class PlayedAt {
 public:
  // The parameter hides the member of the same name, hence this->pt, which is null when no shift
  // applies.
  PlayedAt(BrushSavePnt* pt, const StrokeParams& params)
      : pt(params.replaying_stroke && params.stroke_playback ? pt : nullptr),
        dx(params.stroke_ox),
        dy(params.stroke_oy) {
    if (this->pt) this->pt->x += dx, this->pt->y += dy;
  }
  // Takes the shift back at the end of the scope, before the caller copies the point into
  // lastpoint.
  ~PlayedAt() {
    if (pt) pt->x -= dx, pt->y -= dy;
  }
  // A copy would take the shift back twice.
  PlayedAt(const PlayedAt&) = delete;
  PlayedAt& operator=(const PlayedAt&) = delete;

 private:
  BrushSavePnt* pt;
  int32_t dx, dy;
};

}  // namespace

void refresh_brush_state(const BrushDefinition& d) { RefreshBrushState(d); }

int32_t dab_step(int32_t ux, int32_t uy) {
  const BrushDefinition& d = *glbTessary.bdef;
  const int32_t scale = Mul16(Round16(d.advance), DirectionLength(ux, uy));
  return std::max<int32_t>({Mul16(CurRadius(), scale), Round16(d.min_advance), kLeastDabStep});
}

namespace {

// Where the stroke's direction goes: the caller's record, else the engine's own, which the stores
// read; a stroke that left it alone would drag pixels along the previous stroke's direction.
int32_t* DirectionRecord(const StrokeParams& params) {
  return params.stroke_direc ? params.stroke_direc : glbTessary.stroke_direc;
}

}  // namespace

int BrushEngine_brush_first_point(BrushSavePnt* pt, StrokeParams& params, StructuredCloneParams& clone,
                                  bool modifier) {
  const BrushDefinition& d = *glbTessary.bdef;
  if (auto deformable = stroke_output_hooks().deformable_first_point) deformable(pt);
  // A single point has no direction yet; the first segment with a length supplies one.
  if (int32_t* direc = DirectionRecord(params)) *direc = int32_t(kNoStrokeDirection * kOne);
  stroke_direction = kNoStrokeDirection;
  stroke_pressure = pt->pressure;
  RefreshBrushState(d);
  if (d.is_digital_wet_brush()) {
    // The drawing picture takes wet paint in a plane of its own; without it nothing is painted.
    global_wet_fringe = long(std::lround(double(d.wet_fringe) * 65536.0));
    picture* p = glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr;
    // A failure leaves before the undo stroke starts and before any paint is laid, and the alert
    // number is also the return value.
    if (!brush_wet::ensure_digital_wet(p)) {
      if (glbFunc.stop_alert) glbFunc.stop_alert(brush_wet::kOutOfMemoryAlert);
      return brush_wet::kOutOfMemoryAlert;
    }
  }

  // The bristles keep their own spacing, so phase and last_v are left alone here, but lastpoint is
  // still needed to measure the next segment.
  if (d.stroke_type == kStrokeRake) {
    new_brush_first_point(pt, params);
    lastpoint = *pt;
    return 0;
  }
  if (d.stroke_type != kStrokeMulti && !params.stroking_selections && glbFunc.start_undo_stroke_start)
    glbFunc.start_undo_stroke_start();
  // Starts at full strength; a tapering variant lowers it with the distance walked, counted from
  // here.
  stroke_resat = d.resat;
  if (d.tapering_resat) total_dist = 0;
  animation_start();
  last_v = 0;
  BrushTrackingState bts{pt, 0, 0, 0};
  // An installed procedure takes precedence over the variant's kind; the next-point entry and the
  // draw end choose in the same order.
  if (firstpointproc) firstpointproc(Host(glbTessary.main_drawing_picture), &bts);
  else if (d.is_computed_brush()) {
    const PlayedAt at(pt, params);
    brush_objects_first_point(&bts, modifier);
  } else output_point(&bts, params, clone);

  lastpoint = *pt;
  // Makes the next segment begin with one whole step, since the first dab already stands at this
  // point.
  phase_init = 0;
  phase = 0;
  std::memcpy(backwards, pdef_backwards, sizeof backwards);
  return 0;
}

int BrushEngine_brush_next_point(BrushSavePnt* pt, StrokeParams& params, StructuredCloneParams& clone,
                                 bool /*modifier*/) {
  const BrushDefinition& d = *glbTessary.bdef;
  if (auto deformable = stroke_output_hooks().deformable_next_point) deformable(pt);
  const int32_t dx = pt->x - lastpoint.x, dy = pt->y - lastpoint.y;
  const int32_t dist = FixedVectorLength(dx, dy);
  // A pen at rest lays nothing unless the variant deposits over time. The pause is used to flush
  // the batched drawing once more than 5 ticks have passed since the last timestamp. Lastpoint
  // stays as it was.
  if (dist == 0 && !d.continuous_time_deposition) {
    const uint32_t now = brush_engine_ticks ? brush_engine_ticks() : 0;
    const uint32_t flushed = glbTessary.draw_extents_timestamp ? *glbTessary.draw_extents_timestamp : 0;
    if (now - flushed > 5 && glbFunc.finish_batch_draw) glbFunc.finish_batch_draw();
    return 0;
  }

  // Without movement the previous direction is kept. The record takes the signed angle, while
  // stroke_direction is held from 0 to a full turn: -pi/2 becomes 3pi/2.
  if (dist > 0) {
    const int32_t direc = FixATan2(dx, dy);
    if (int32_t* record = DirectionRecord(params)) *record = direc;
    stroke_direction = float(direc / 65536.0);
    if (stroke_direction < 0) stroke_direction += float(2 * std::numbers::pi);
  }
  stroke_pressure = pt->pressure;
  if (glbTessary.clone_following && *glbTessary.clone_following)
    clone_following_amount = double(pt->pressure) * master_clone_following_amount / kOne;

  if (d.stroke_type == kStrokeRake) {
    lastpoint = *pt;
    new_brush_next_point(pt, params);
    return 0;
  }

  if (d.tapering_resat) {
    total_dist += dist;
    // With resat 0.8 and a taper of 100 pixels, 25 pixels walked leave 0.6. A taper distance of 0
    // goes straight to 0, so the division is not reached.
    const int32_t taper = Round16(d.resat_taper_dist);
    stroke_resat = total_dist < taper
                       ? float((d.resat_taper_dist - total_dist / 65536.0) / d.resat_taper_dist * d.resat)
                       : 0.0f;
  }

  PenRates rate;
  int32_t ux = 0, uy = 0;
  if (dist > 0) {
    // The old angles must be shifted before the rates are taken, or a pen crossing the turn's end
    // would spin the long way round between dabs.
    lastpoint.bearing = ShortWayOld(lastpoint.bearing, pt->bearing);
    lastpoint.rotation = ShortWayOld(lastpoint.rotation, pt->rotation);
    rate.pressure = Div16(pt->pressure - lastpoint.pressure, dist);
    rate.tilt = Div16(pt->tilt - lastpoint.tilt, dist);
    rate.wheel = Div16(pt->wheel - lastpoint.wheel, dist);
    rate.bearing = Div16(pt->bearing - lastpoint.bearing, dist);
    rate.rotation = Div16(pt->rotation - lastpoint.rotation, dist);
    rate.velocity = Div16(int64_t(dist) - last_v, dist);
    // The unit direction, 16.16; it stays (0, 0) when the pen has not moved.
    ux = Div16(dx, dist);
    uy = Div16(dy, dist);
  }

  if (nextpointproc) {
    // These brushes get the whole segment with its length as velocity and do any spacing
    // themselves.
    BrushTrackingState bts{pt, dist, ux, uy};
    nextpointproc(&bts);
  } else if (d.is_computed_brush()) {
    BrushTrackingState bts{pt, dist, ux, uy};
    const PlayedAt at(pt, params);
    brush_objects_next_point(&bts);
  } else {
    int32_t step = dab_step(ux, uy);
    if (phase_init == 0) {
      phase = step;
      phase_init = 1;
    }
    // Reached only by variants that deposit over time: one dab on the spot, and the spacing starts
    // afresh from it.
    if (dist == 0) {
      LayDab(&lastpoint, ux, uy, params, clone);
      phase = step;
    } else {
      const short n_ang = glbTessary.n_ang_steps ? *glbTessary.n_ang_steps : 1;
      const short n_rad = glbTessary.n_rad_steps ? *glbTessary.n_rad_steps : 1;
      int32_t remaining = dist;
      // With a step of 4 and a segment of 10, dabs fall at 4 and 8 and 2 remain, so phase ends at
      // 2 and the next dab comes 2 pixels into the following segment.
      while (remaining >= phase) {
        lastpoint.x += Mul16(ux, phase);
        lastpoint.y += Mul16(uy, phase);
        lastpoint.pressure += Mul16(rate.pressure, phase);
        lastpoint.tilt += Mul16(rate.tilt, phase);
        lastpoint.wheel += Mul16(rate.wheel, phase);
        lastpoint.bearing += Mul16(rate.bearing, phase);
        lastpoint.rotation += Mul16(rate.rotation, phase);
        last_v += rate.velocity;
        LayDab(&lastpoint, ux, uy, params, clone);
        // Where the variant has several angles or radii, the dab just laid may have changed the
        // radius or transform, so the spacing is worked out again.
        if (n_ang > 1 || n_rad > 1) step = dab_step(ux, uy);
        remaining -= phase;
        phase = step;
      }
      phase -= remaining;
    }
  }

  // Replaces the last dab's place by the true input point, which also drops rounding from the walk
  // and any turn added to the angles.
  lastpoint = *pt;
  last_v = dist;
  return 0;
}

// Ends rake strokes too: without an endproc or a computed brush they go through EndStroke.
void BrushEngine_brush_draw_end() {
  if (auto deformable = stroke_output_hooks().deformable_end) deformable();
  thePointSmoother.Clear();
  if (endproc) endproc();
  else if (glbTessary.bdef->is_computed_brush()) brush_objects_draw_end();
  else EndStroke();
}
