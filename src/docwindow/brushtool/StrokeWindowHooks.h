// What the stroke driver asks of the document window: the current tool and its abort, and the
// single-pixel marks of a Multi guide path in the edit area, erased by invalidating them.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class canvas;

// Marks the window pixel of the 16.16 document point in the document's edit area; false (nothing
// drawn) without an edit area or outside its image area. `window` receives the window point.
bool mark_stroke_guide_pixel(canvas* doc, int32_t x, int32_t y, Point* window);
// Invalidates a window rectangle of the document's edit area.
void inval_stroke_guide(canvas* doc, Rect const& r);
// The current tool abandons its running action.
void abort_current_tool();
