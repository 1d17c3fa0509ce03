// Palette states: switching a palette from one state (set of objects) to another, the zoom box's
// switch to a state's alternate size, and highlighting groups of objects.
#pragma once

#include "palettes/PaletteRecords.h"
#include "palettes/UpdateTable.h"

namespace palettes {

// The palette of that number and its state of that number; false, outputs untouched, when
// either is missing.
bool find_palette_state_objects(short palette_number, short state_number, palette*& p, palette_state*& state);
// Hides the current state's objects and shows state `number`'s (0: the base state), resizing the
// window to that state's size. A number that no state carries changes nothing.
void change_palette_state(palette* p, short number, bool to_front);
// The zoom box: a state (or the base state) with an alternate size switches between both sizes;
// a state without one returns the palette to its base state.
void temp_switch_palette_states(palette* p);
// Hilites (or not) every object of `state` (null: the palette's own list is not meant; the state
// is required) whose hilite id is `group`; group -1 does nothing. Flat colour rectangles among them
// take `value` as their split when hilited (-1: wholly) and lose it when not.
void update_hilite(palette_state* state, short group, short value, bool on, bool redraw);

// Resizes the palette's window so that its content is `width` by `height`.
void size_palette_content(palette* p, short width, short height);
// Brings the palette's window to the front and its window object behind the queue's first.
void palette_to_front(palette* p);

}  // namespace palettes
