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

// Installs the brush objects' calls in brush_object_hooks() and the gradient lookup in the engine;
// the application does this once before the engine starts.
void install_brush_objects();
