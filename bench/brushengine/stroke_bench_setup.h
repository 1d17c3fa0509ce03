// What the stroke benchmarks share: the surfaces they paint, the serpentine as stroke input, a
// round brush built for a target, and one whole stroke through the stroke entries.
#pragma once

#include <functional>
#include <vector>

#include "brushengine/core/BrushTracking.h"

class canvas;
class layer;
class picture;

// A 4096 x 4096 document (white) with a transparent layer over it, made once with the engine.
struct StrokeSurfaces {
  StrokeSurfaces();
  canvas* document = nullptr;
  layer* sheet = nullptr;
};
StrokeSurfaces& surfaces();

// The serpentine as full-pressure stroke points.
std::vector<BrushSavePnt> stroke_points();

// A round dab of `radius` pixels (pen type 2, opacity 0.5) painting `target`; `adjust` may change
// the variant before the pen type is chosen and the dab set built. False when the pen type's store
// or the dab set is missing.
bool choose_brush(double radius, int profile, picture* target, bool on_layer,
                  const std::function<void()>& adjust = {});

// One stroke through the points, undo closed after it.
void paint_stroke(const std::vector<BrushSavePnt>& points);
