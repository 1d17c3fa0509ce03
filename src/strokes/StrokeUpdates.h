// The stroke driver's side of a stroke that the brush engine calls back: opening the stroke's
// undo frame, and gathering the rectangles of the laid dabs into the stroke's extents and the
// batch of pending screen updates.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

// Union of every dab rectangle of the stroke, of those since the last refresh, and of every
// refreshed rectangle since the stroke began; each meaningless while its virgin flag is set.
extern Rect stroke_extents;
extern Rect draw_extents;
extern Rect global_extents;
extern bool stroke_extents_virgin;
extern bool draw_extents_virgin;
extern bool global_extents_virgin;
extern short draw_extents_counter;  // dabs since the last refresh
// Refresh the screen while dabs are laid; off while a replay batches its refresh.
extern bool draw_in_output_point;

// What a stroke's first point resets: no extents, no dabs counted, refreshed now.
void reset_stroke_bookkeeping();

// Opens the undo frame of a stroke on the drawing picture; `kind` names it for the Undo command.
// Whether one opened is kept in main_drawing_undo.
void start_undo_for_painting(short kind);
// The frame of an ordinary brush stroke.
void start_undo_stroke_start();

// Grows the extents by a dab's rectangle (drawing-picture coordinates) and refreshes the screen
// when two ticks have passed since the last refresh, or at once with `force`.
void output_point_update(Rect* dab, short unused, bool force);
// Refreshes whatever is still pending.
void finish_batch_draw();

// The clock of the refreshes, in ticks (tests set their own).
extern uint32_t (*stroke_ticks)();
