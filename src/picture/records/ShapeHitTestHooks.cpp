/*
 * Answers shape hit tests through the procedures installed in one record; a null point, a null
 * shape or a test not installed gives false.
 */
#include "picture/records/ShapeHitTestHooks.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(ShapeHitTestHooks, shape_hit_test_hooks)

bool pt_in_shape(const int32_t* point, shape* s) {
  return point && s && shape_hit_test_hooks().in_shape && shape_hit_test_hooks().in_shape(point, s);
}

bool pt_in_outline(const int32_t* point, shape* s) {
  return point && s && shape_hit_test_hooks().in_outline && shape_hit_test_hooks().in_outline(point, s);
}
