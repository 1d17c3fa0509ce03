// Start-up of the brush objects: the table, the globals and the calls through which the engine
// and the brush settings reach them.
#pragma once

#include "brushes/Brush.h"

// Makes the shared globals and the object table, one object per slot by its class's factory (a
// slot whose class is not available, or whose factory fails, stays empty), and stores both
// through the host's context words. Called by the engine's start-up; a second call starts over.
bool CBrushInit();

// The factory of a class: the new object for a slot, or none.
using CBrushFactory = CBrush* (*)(CBrushType, CBrushGlobals*);
CBrushFactory brush_factory(BrushClass c);

// Selects the object of a computed dab type as the current brush (none for an empty slot),
// charges the shared colour with rgb and sets the object up.
void select_brush_object(int32_t dab_type, uint32_t rgb);

// The same with the foreground colour.
void select_brush_object_in_foreground(int32_t dab_type);

// What the engine calls on the current object (none: nothing happens) through its hooks: set up
// from the variant, take a new colour, a stroke's first and next points and its end.
void set_up_current_brush();
void current_brush_colour_change(uint32_t rgb);
void current_brush_first_point(BrushTrackingState* current, bool mirror);
void current_brush_next_point(BrushTrackingState* previous, BrushTrackingState* current, bool mirror);
void current_brush_draw_end();
// The seed of the objects' shared random stream (0 before the objects exist), and setting it.
long brush_objects_seed();
void set_brush_objects_seed(long seed);
