// What the stroke benchmarks share: the surfaces they paint, the serpentine as stroke input, a
// round brush built for a target, and one whole stroke through the stroke entries.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The layers a stroke lands on: a new layer is transparent; an opaque white one is painted
// through the same transparency coding with every pixel opaque.
enum class SheetKind : int { kTransparent = 0, kOpaqueWhite = 1 };
uint32_t sheet_fill(SheetKind kind);
const char* sheet_name(SheetKind kind);

// A new layer of `kind` over the document in place of the last one made so, which goes with the
// undo frames that held it. The stroke brush is pointed at it (choose_brush again for another).
layer* fresh_sheet(SheetKind kind);

// How many pixels of `p`'s colour plane differ from `fill`.
size_t changed_pixels(picture* p, uint32_t fill);

// The serpentine as stroke points.
std::vector<BrushSavePnt> stroke_points();

// A round dab of `radius` pixels (pen type 2, opacity 0.5) painting `target`; `adjust` may change
// the variant before the pen type is chosen and the dab set built. False when the pen type's store
// or the dab set is missing.
bool choose_brush(double radius, int profile, picture* target, bool on_layer,
                  const std::function<void()>& adjust = {});

// One stroke through the points, undo closed after it.
void paint_stroke(const std::vector<BrushSavePnt>& points);
