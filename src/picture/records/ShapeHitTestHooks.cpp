#include "picture/records/ShapeHitTestHooks.h"

ShapeHitTestHooks& shape_hit_test_hooks() {
  static ShapeHitTestHooks tests;
  return tests;
}

bool pt_in_shape(const int32_t* point, shape* s) {
  return point && s && shape_hit_test_hooks().in_shape && shape_hit_test_hooks().in_shape(point, s);
}

bool pt_in_outline(const int32_t* point, shape* s) {
  return point && s && shape_hit_test_hooks().in_outline && shape_hit_test_hooks().in_outline(point, s);
}
