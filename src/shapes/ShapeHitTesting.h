// The shape code's hit tests for the picture model's composites (shape_hit_test_hooks()).
#pragma once

#include <cstdint>

class shape;

// A 16.16 document point inside the shape's filled area: inside its outline (an open one closed
// by a straight line) by its fill rule, its sub-shapes combined by process_shape_select.
bool shape_contains_point(const int32_t* point, shape* s);
// A 16.16 document point on the stroked outline: within half the stroke width of the outline of
// the shape or of one of its sub-shapes.
bool shape_outline_contains_point(const int32_t* point, shape* s);
