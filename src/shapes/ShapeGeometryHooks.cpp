/*
 * Connects the shape geometry functions to the hook tables through which the renderer, Align and
 * undo call them.
 */
#include "shapes/ShapeGeometryHooks.h"

#include "picture/commands/LayerAlign.h"
#include "picture/model/Shape.h"
#include "picture/hooks/UndoHooks.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeTransFixed.h"

namespace {

// Null and layers that are not shapes are passed over, which makes the cast to shape valid.
void trans_fixed_item(cruiser* item, int32_t dh, int32_t dv) {
  if (item && kind_of(item).shape_item) shape_trans_fixed(static_cast<shape*>(item), dh, dv);
}

}  // namespace

void install_shape_geometry_hooks() {
  shape_renderer_hooks().bounds = recompute_shape_bounds;
  align_hooks().shape_wing_rect = shape_wing_rect;
  undo_hooks().shape_trans_fixed = trans_fixed_item;
}
