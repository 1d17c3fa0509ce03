/*
 * Connects picture code to the shapes module by storing shape functions in the picture side's hook
 * tables. The installers write separate fields, and a hook has its shape function only once its
 * installer has run.
 */
#include "app/hooks/ShapeHooks.h"

#include <cstdint>

#include "picture/commands/LayerAlign.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/SelectionPathHooks.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/Shape.h"
#include "picture/records/ShapeHitTestHooks.h"
#include "shapes/SelectionPath.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeDistance.h"
#include "shapes/ShapeHitTesting.h"
#include "shapes/ShapeTransFixed.h"

namespace app {
namespace {

void TransFixedItem(cruiser* item, int32_t dh, int32_t dv) {
  // The static_cast checks nothing at run time, so the kind's shape_item flag must be tested
  // first; a null or non-shape item is left unmoved.
  if (item && kind_of(item).shape_item) shape_trans_fixed(static_cast<shape*>(item), dh, dv);
}

}  // namespace

void install_selection_path_hooks() {
  selection_path_hooks().create_specific_selection_path = create_specific_selection_path;
  selection_path_hooks().interpret_single_selection_path = interpret_single_selection_path;
}

void install_shape_finder() { layer_ops_hooks().shape_hit_at = shape_hit_at; }

void install_shape_geometry_hooks() {
  shape_renderer_hooks().bounds = recompute_shape_bounds;
  align_hooks().shape_wing_rect = shape_wing_rect;
  // Goes through the wrapper because shape_trans_fixed needs a shape, not any cruiser.
  undo_hooks().shape_trans_fixed = TransFixedItem;
}

void install_shape_hit_tests() {
  shape_hit_test_hooks().in_shape = shape_contains_point;
  shape_hit_test_hooks().in_outline = shape_outline_contains_point;
}

}  // namespace app
