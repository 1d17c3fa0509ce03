// Drawing freehand: the pointer is followed from the press to the release, its positions thinned
// and lightly smoothed into the entry path with a dotted trail on screen (the lasso and the quick
// curve draw with it). The lasso's fitted outline becomes the selection (new, added or taken away)
// in one undo step; a click deselects.
#pragma once

#include <cstdint>

class canvas;
struct DocEvent;
struct frisket;

// Whether a pointer sample `d2` squared whole pixels from the last one taken, `elapsed` ticks
// after it, is taken.
bool lasso_sample_taken(int d2, std::uint64_t elapsed);
// Sample B between A and C (16.16 window points): B itself where the three turn a corner (B lies
// 5 pixels or more off the line from A to C), else (A + 2B + C) / 4.
void lasso_smoothed(int32_t const* a, int32_t const* b, int32_t const* c, int32_t* out);

// Follows the press to the release, the positions taken thinned and smoothed into the entry path
// (document points with pressures, each shown in the Info palette) with a dotted trail that goes
// again at the end; false (the entry path untouched) without a document, an edit area or the
// button held. The positions, pressures and times are the tablet spooler's samples; until it
// delivers one, the pointer's positions at the mouse pressure stand in.
bool trace_entry_path(DocEvent const& event);

// The lasso's outline (owned from here; none: nothing to select) becomes the selection of `doc`,
// style 0 new, 1 add, 2 subtract, in one undo step; `had`: the document had a selection before the
// drag. Without one an addition makes a new selection and a subtraction selects nothing; then, as
// without an outline, the selection goes.
void lasso_takes_outline(canvas* doc, frisket* outline, short style, bool had);
