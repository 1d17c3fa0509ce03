/*
 * Forwards the selection's bezier requests to the functions installed in the shared hook record
 * and gives a neutral result where one is absent. Before a new fit, selection_frisket_to_bezier
 * discards the old bezier data itself, so that happens with or without a hook.
 */
#include "selection/hooks/SelectionShapeHooks.h"

#include <cstdlib>

#include "base/hooks/HooksRegistry.h"
#include "picture/records/Frisket.h"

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

void selection_bezier_segments(frisket* f, void (*each)(int32_t const*, int32_t const*, int, void*),
                               void* context) {
  if (auto fn = selection_shape_hooks().bezier_segments; fn && f && each) fn(f, each, context);
}

namespace {

void drop_bezier_forms(frisket* f) {
  std::free(f->bez);
  // Pointer, count and flag are cleared together so that none of them still claims a bezier form.
  f->bez = nullptr;
  f->nbez = 0;
  f->flags &= uint16_t(~kFrisketControlPoints);
  // The holes form a ring around a head inside f, so a path without holes ends the recursion.
  for (queue* q = f->holes.next; q != &f->holes; q = q->next) drop_bezier_forms(static_cast<frisket*>(q));
}

}  // namespace

void selection_frisket_to_bezier(frisket* f, canvas* doc) {
  if (!f) return;
  drop_bezier_forms(f);
  if (auto fn = selection_shape_hooks().frisket_to_bezier) fn(f, doc);
}
