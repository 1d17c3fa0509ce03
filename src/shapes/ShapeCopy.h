// Deep copies of shapes: every field, points and sub-shapes of its own, no layer mask and no
// temporary rasters.
#pragma once

class cruiser;
class shape;

// The copy, not inserted anywhere; none when memory runs out (nothing of it is left behind). The
// note is duplicated, the id is the copy's own.
shape* copyshape(shape* s);
// The layer tree's copy of a shape item (its copy_shape hook).
cruiser* copy_shape_item(cruiser* item);
