/*
 * Answers whether a point hits a shape through a table built on first use; null arguments or an
 * unset test give false.
 */
#include "picture/records/ShapeHitTests.h"

ShapeHitTests& shape_hit_tests() {
  static ShapeHitTests tests;
  return tests;
}

bool pt_in_shape(const int32_t* point, shape* s) {
  return point && s && shape_hit_tests().in_shape && shape_hit_tests().in_shape(point, s);
}

bool pt_in_outline(const int32_t* point, shape* s) {
  return point && s && shape_hit_tests().in_outline && shape_hit_tests().in_outline(point, s);
}
