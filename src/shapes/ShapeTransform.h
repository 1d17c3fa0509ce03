// Mapping a shape's points through a point function, with undo.
#pragma once

#include <cstdint>

class cruiser;
class shape;

// Maps one 16.16 document point (x then y) in place.
using shape_point_fn = void (*)(int32_t* point);

// A group: its bounds saved for undo, every member transformed, its rectangle recomputed. A shape:
// its points (and its sub-shapes') saved for undo in the open frame, then every anchor and wing
// mapped, the closing copies restored and the bounds recomputed. Other items are left alone.
void transform_shape(cruiser* item, shape_point_fn fn);
