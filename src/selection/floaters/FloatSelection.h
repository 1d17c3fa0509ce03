// Lifting the selected part of the document into a new floating layer, and moving a layer by an
// offset, as the flips need them; filling the current layer or making it opaque.
#pragma once

#include <cstdint>

class canvas;
class cruiser;
class picture;
struct Rect;
struct queue;

// The offset translate_floater moves by, in document pixels.
extern short tran_xoff;
extern short tran_yoff;

// Moves the selected paths of the queue, and the selected members of its groups, by (dx, dy) in
// 16.16; true when one moved.
bool translate_selected_friskets(queue* q, int32_t dx, int32_t dy);

// Moves the layer by (dh, dv) without recording it: its bounds and position, its layer mask with
// it; a group moves every member. What the layer keeps in its own coordinates follows.
void offset_floater(cruiser* item, short dh, short dv);
// Moves the layer by (tran_xoff, tran_yoff): its bounds and position, its layer mask with it; a
// group moves every member. The move is recorded in the open undo frame.
void translate_floater(cruiser* item);

// Lifts the selection of the document `c` into a new layer at the top of its list, which becomes
// current: each lifted pixel is as transparent as the selection leaves it. Without `copy` the
// document is cleared to its paper colour there (undoable in a frame of its own with
// `undoable`). Only the document itself can be the source here; false, with nothing changed, for
// any other source, an empty selection, or when memory is short (alert 249 or 11).
bool float_selection(canvas* c, picture* source, bool rectangle_only, bool copy, bool switch_tool,
                     bool undoable);

// Over `r` in the current layer's own coordinates (without `r`, the layer's bounds): every pixel
// takes the colour bytes of `colour` and keeps its transparency. False, nothing changed, without an
// image layer or a row buffer (alert 11).
bool fill_floating_selection(canvas* c, Rect const* r, uint32_t colour);
// The same rows made fully opaque, their colour kept.
bool clear_floating_selection_mask(canvas* c, Rect const* r);
