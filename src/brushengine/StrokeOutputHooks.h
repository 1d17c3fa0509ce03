// What the stroke output needs of brushes and layers the engine does not draw itself: the
// deformable bitmap brush, a watercolour layer's wet rectangle and the liquid-ink layer's bristle
// paths. Start-up installs them; a missing entry is skipped (the dab goes on as it would without).
#pragma once

#include "raster/RasterTypes.h"

#include <cstdint>

struct BrushSavePnt;
struct BrushTrackingState;
struct TBristlePoint;
struct TVectorizationState;
class picture;

struct StrokeOutputHooks {
  // The deformable bitmap brush starts at a stroke's first point, follows each next point and ends
  // with the stroke.
  void (*deformable_first_point)(BrushSavePnt* pt) = nullptr;
  void (*deformable_next_point)(BrushSavePnt* pt) = nullptr;
  void (*deformable_end)() = nullptr;
  // A watercolour layer's wet rectangle grows by a dab's rectangle.
  void (*grow_wet_rect)(Rect const& dab) = nullptr;
  // A liquid-ink bristle's path laid into `layer`, a liquid-ink layer, from where its
  // vectorization state stopped to the tracking state's point, with the bristle's weights, the
  // feature size and its colour; `changed` takes the rectangle laid (empty when none).
  void (*liquid_ink_bristle)(picture* layer, TVectorizationState* state, BrushTrackingState* bts,
                             TBristlePoint* bristle, float w0, float w1, float feature, unsigned long colour,
                             Rect& changed) = nullptr;
  // One round blob of ink of the given radius into a liquid-ink layer; false when it laid nothing,
  // else `changed` is the rectangle it changed.
  bool (*liquid_ink_particle)(picture* layer, float x, float y, float radius, uint32_t colour, float amount,
                              Rect& changed) = nullptr;
};

// The one record of the process.
StrokeOutputHooks& stroke_output_hooks();
