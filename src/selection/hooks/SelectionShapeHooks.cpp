#include "selection/hooks/SelectionShapeHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(SelectionShapeHooks, selection_shape_hooks)

bool selection_bezier_to_frisket(frisket* f) {
  auto fn = selection_shape_hooks().bezier_to_frisket;
  return !fn || fn(f);
}

bool selection_point_inside_bezier(frisket* f, int32_t const* point) {
  auto fn = selection_shape_hooks().point_inside_bezier;
  return fn && fn(f, point);
}

void selection_bezier_frisket_bounds(frisket* f, Bounds* bounds) {
  if (auto fn = selection_shape_hooks().bezier_frisket_bounds) return fn(f, bounds);
  if (bounds) null_bounds(bounds);
}
