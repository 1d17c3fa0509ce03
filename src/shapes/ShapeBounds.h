// A shape's bounds: of its flattened outline, widened for the stroke and its miter tips; and the
// rectangle of its anchors and wings, which the editing display draws as handles.
#pragma once

#include <cstdint>

class shape;

// Recomputes fixed_bounds, the item's integer bounds and its position (left, top). A shape without
// points keeps what it has. Installed as the picture model's shape_bounds.
void recompute_shape_bounds(shape* s);
// out = left, top, right, bottom (16.16) of every anchor and wing; false when the shape has no
// points.
bool shape_wing_rect(shape* s, int32_t* out);
