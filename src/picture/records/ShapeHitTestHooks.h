// Whether a document point hits a shape's filled area or its stroked outline. The geometry belongs
// to the shape code, which installs the tests in shape_hit_test_hooks() at start-up; without them
// nothing is hit.
#pragma once

#include <cstdint>

class shape;

struct ShapeHitTestHooks {
  bool (*in_shape)(const int32_t* point, shape* s) = nullptr;
  bool (*in_outline)(const int32_t* point, shape* s) = nullptr;
};
// The one record of the process.
ShapeHitTestHooks& shape_hit_test_hooks();

// `point` is a 16.16 document position, x first.
bool pt_in_shape(const int32_t* point, shape* s);
bool pt_in_outline(const int32_t* point, shape* s);
