// Dragging out a rectangular or oval selection in the document window: the pointer is followed
// from the press to the release with a rubber band on screen, Shift keeping the shape square or
// round, and the shape dragged becomes the selection (new, added or taken away), or, too small
// to count, the selection goes.
#pragma once

#include "raster/RasterTypes.h"

struct DocEvent;
class TsryEditArea;

// Document pixels one screen pixel covers, rounded, at least 1.
short screen_pixel_picture_width(TsryEditArea const& area);
// Screen pixels one document pixel covers, rounded, at least 1.
short picture_pixel_screen_width(TsryEditArea const& area);

// Whether a dragged rectangle (window coordinates) is big enough to be a selection: taller or
// wider than max(4, screen pixels per document pixel).
bool legal_selection(TsryEditArea const& area, Rect const* window_rect);

// The rectangle's rubber band, drawn in exclusive-or with a dotted pen whose phase moves on each
// time: the band shown is taken away first; then, unless `erase_only`, `rect` (document pixels)
// is outlined and remembered as shown.
void xor_marquee(TsryEditArea& area, Rect const* rect, bool erase_only);
// Whether a rectangle's band is on screen now.
bool xor_marquee_shown();
// True only while a selection is being dragged out.
bool making_selection();

// The rectangle tool's press (mode 0 new, 1 add, 2 subtract). Without an active selection an
// addition makes a new selection and a subtraction selects nothing. Returns 0.
short sel_down(DocEvent const& event, short mode);
// The oval tool's press (mode 0 new, 1 add, 2 subtract). Returns 0.
short sel_oval_down(DocEvent const& event, short mode);
