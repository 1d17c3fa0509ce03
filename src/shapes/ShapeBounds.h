// A shape's bounds: of its flattened outline, widened for the stroke and its miter tips; and the
// rectangle of its anchors and wings, which the editing display draws as handles.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class shape;
struct control_point;

// Recomputes fixed_bounds (of the shape and of each sub-shape), the item's integer bounds and its
// position (left, top). The stroke widens the outline's bounds by half its width (three quarters
// at the square caps of an open path) and miter joins by their tips. A shape without points keeps
// what it has. Installed as the picture model's shape_bounds.
void recompute_shape_bounds(shape* s);
// out = left, top, right, bottom (16.16) of every anchor and wing of the shape and its sub-shapes;
// false when the shape has no points. Marks the shape's cached render stale.
bool shape_wing_rect(shape* s, int32_t* out);
// out = bounds of the control polygon of segment a: a's anchor and wings and b's anchor.
void bezier_bounds(control_point const* a, control_point const* b, int32_t* out);
// The union of the rectangles of the current document's selected layers, a shape's taken from its
// fixed bounds rounded outward; false (and an empty rectangle) when none is selected.
bool calculate_union_floater_rect(Rect* out);
