/*
 * Passes the points of a stroke to the installed brush object hooks and drops later points that
 * lie too near the last one passed on. That last step and the mirror flag live in file statics, so
 * one stroke is tracked at a time, and the first point must come before later ones.
 */
#include "brushengine/core/BrushObjectCalls.h"

#include <cmath>

#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushObjectHooks.h"

namespace {
// The point of the last step handed to the object; the tracking state points at this copy, since
// the caller's point moves on.
BrushSavePnt last_point;
BrushTrackingState last_state;
bool stroke_mirror = false;

void Keep(const BrushTrackingState& s) {
  last_state = s;
  if (s.point) last_point = *s.point;
  last_state.point = &last_point;
}
}  // namespace

void brush_objects_first_point(BrushTrackingState* current, bool mirror) {
  stroke_mirror = mirror;
  if (current) Keep(*current);
  if (auto f = brush_object_hooks().first_point) f(current, mirror);
}

bool brush_objects_next_point(BrushTrackingState* current) {
  const BrushObjectHooks& hooks = brush_object_hooks();
  if (!current || !current->point || !hooks.next_point) return false;
  const BrushDefinition* d = glbTessary.bdef;
  if (!d) return false;
  if (!d->continuous_time_deposition) {
    const double dx = (current->point->x - last_point.x) / 65536.0;
    const double dy = (current->point->y - last_point.y) / 65536.0;
    // Radius 10 with boost 1 gives 2.5 pixels; a move of exactly 2.5 is still dropped. A dropped
    // point is not kept, so short moves add up until they pass the reach.
    const double reach = 0.25 * d->radius * d->boost;
    if (std::sqrt(dx * dx + dy * dy) <= reach) return false;
  }
  // Copied before Keep overwrites the statics; without its own point, previous would show the
  // current position through last_point.
  BrushTrackingState previous = last_state;
  BrushSavePnt previous_point = last_point;
  previous.point = &previous_point;
  Keep(*current);
  hooks.next_point(&previous, current, stroke_mirror);
  return true;
}

void brush_objects_draw_end() {
  if (auto f = brush_object_hooks().draw_end) f();
}
