// Moving a shape by a 16.16 offset: Align places shapes this way, and undo and redo of such a
// move come back through it.
#pragma once

#include <cstdint>

class shape;
struct control_point;

// Moves every anchor and wing of the shape and its sub-shapes, and their fixed bounds, by the
// 16.16 delta (x then y); the closing copies are restored.
void translate_shape(shape* s, int32_t const* delta);
// Adds (dh, dv) to every anchor and wing, restores the closing copy and recomputes the bounds.
void shape_trans_fixed(shape* s, int32_t dh, int32_t dv);
// Its two procedures: the offset added to a record's anchor and present wings; the closing copy.
short align_cp(control_point* record, int32_t* in, int32_t* point, int32_t* out);
short align_last(shape* s);
