// The shape code's hit tests for the picture model's composites (shape_hit_test_hooks()).
#pragma once

#include <cstdint>

class shape;

// A 16.16 document point inside the shape's filled area. Until the outline geometry is read, the
// area is the shape's bounds.
bool shape_contains_point(const int32_t* point, shape* s);
// A 16.16 document point on the stroked outline: within half the stroke width of the bounds'
// edge.
bool shape_outline_contains_point(const int32_t* point, shape* s);
