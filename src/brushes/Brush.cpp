/*
 * Gives brush objects their float view of a saved pen point, reports painted rectangles to the
 * host, and reaches the shared globals and object table through the host context's pointers.
 */
#include "brushes/Brush.h"

#include "brushengine/clone/PatternSymmetries.h"
#include "brushengine/core/HostRecords.h"
#include "picture/model/Canvas.h"

namespace {
constexpr float kTwoPi = 6.2831855f;

// Corrects by at most one turn, enough for the difference of two angles that both lie within one
// turn: 0.1 turn less a page turn of 0.25 gives -0.15, wrapped to 0.85.
float WrapAngle(float a) {
  if (a < 0) a += kTwoPi;
  if (a >= kTwoPi) a -= kTwoPi;
  return a;
}

}  // namespace

BrushObjectsState brush_objects_state;

void CBrushGlobals::Init() {
  color = kPixelBlack;
  random = std::make_unique<CRandom>();
  currentBrush = nullptr;
}

CBrushGlobals* brush_globals() { return glbTessary.fBrushGlobals ? *glbTessary.fBrushGlobals : nullptr; }
CBrushTable* brush_table() { return glbTessary.fBrushes ? *glbTessary.fBrushes : nullptr; }

void CBrush::ConvertTrackingState(BrushTrackingState* state, CStrokeData* out) {
  // On a missing state, point or output nothing is written, so the caller's record keeps its
  // former values.
  if (!state || !state->point || !out) return;
  const BrushSavePnt& p = *state->point;
  // Saved values are 16.16 fixed point: a bearing of 32768 is half a turn, π radians, while a tilt
  // of 65536 is a quarter turn, π/2.
  constexpr float s = 1.0f / 65536.0f;
  out->x = float(p.x) * s;
  out->y = float(p.y) * s;
  out->pressure = float(p.pressure) * s;
  const double pr = double(p.pressure) * s;
  out->pressureCubed = float(pr * pr * pr);
  out->bearing = kTwoPi * (float(p.bearing) * s);
  out->rotation = kTwoPi * (float(p.rotation) * s);
  out->tilt = 1.5707964f * (float(p.tilt) * s);
  out->wheel = float(p.wheel) * s;
  const canvas* doc = glbTessary.main_drawing_buffer ? *glbTessary.main_drawing_buffer : nullptr;
  if (doc && doc->rotation != 0) {
    const float page = float(doc->rotation) * s;
    out->bearing = WrapAngle(out->bearing - page);
    out->rotation = WrapAngle(out->rotation - page);
  }
}

void CBrush::Update(CRect& changed, bool force) {
  // An empty rectangle also skips the touch call below, so the document is not marked changed.
  if (changed.Null()) return;
  TRect t;
  changed.TGet(t);
  Rect r{t.top, t.left, t.bottom, t.right};
  if (glbFunc.output_point_update) glbFunc.output_point_update(&r, 1, force);
  if (glbFunc.kdwTouchCanvas) glbFunc.kdwTouchCanvas();
}

bool CBrush::NextWrapAroundAlias(short& index, float& x, float& y, picture* p) {
  return next_wrap_around_alias_float(index, x, y, p);
}
