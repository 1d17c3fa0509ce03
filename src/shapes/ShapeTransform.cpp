/*
 * Passes an item's points through a caller's function, descending through groups and sub-shapes,
 * with the old state saved for undo before each change and the bounds worked out again after it.
 */
#include "shapes/ShapeTransform.h"

#include "picture/model/GroupBounds.h"
#include "picture/model/Shape.h"
#include "shapes/ShapeBounds.h"
#include "picture/model/UndoSave.h"

namespace {

void map_points(shape* s, shape_point_fn fn) {
  if (s->has_points()) {
    bool const took = lock_shape(s);
    int const n = s->point_count;
    for (int i = 0; i < n; ++i) {
      control_point& c = s->points[size_t(i)];
      fn(c.anchor);
      fn(c.wing1);
      fn(c.wing2);
    }
    // The function runs once per point, and the closing record is copied afterwards, not mapped,
    // so it matches the first exactly.
    s->points[size_t(n)] = s->points[0];
    unlock_shape(s, took);
  }
  for (queue* q = s->subshapes.next; q != &s->subshapes; q = q->next) map_points(static_cast<shape*>(q), fn);
}

}  // namespace

void transform_shape(cruiser* item, shape_point_fn fn) {
  if (!item || !fn) return;
  LayerKind const& kind = kind_of(item);
  if (kind.group) {
    cruiser_group* group = as_group(item);
    add_undo_group_bounds(group);
    for (queue* q = group->members.next; q != &group->members; q = q->next)
      transform_shape(static_cast<cruiser*>(q), fn);
    compute_group_rect(group);
    return;
  }
  if (!kind.shape_item) return;
  auto* s = static_cast<shape*>(item);
  add_shape_data_swap(s);
  map_points(s, fn);
  recompute_shape_bounds(s);
}
