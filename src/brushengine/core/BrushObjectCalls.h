// The engine's side of a stroke painted by a brush object (a computed dab type): the first point
// binds the current object to the drawing target and paints, later points paint once the pen has
// moved far enough, the end finishes the stroke. The stroke entries call these for computed
// variants; without brush objects installed they do nothing.
#pragma once

#include "brushengine/core/BrushTracking.h"

// Binds the current object to the main drawing picture, buffer and mask and paints the first
// step. mirror: the Option key was held at the start of the stroke; it holds for the stroke.
void brush_objects_first_point(BrushTrackingState* current, bool mirror = false);
// Paints from the point of the last step to this one when the pen has moved more than
// 0.25 x radius x boost pixels since then, or always with continuous deposition. True when it
// painted.
bool brush_objects_next_point(BrushTrackingState* current);
// Ends the stroke: the object's last rectangle is reported at once.
void brush_objects_draw_end();
