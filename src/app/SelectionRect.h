// The rectangle of a rectangular selection typed as numbers, and whether Reselect can bring the
// last selection back.
#pragma once

#include "raster/RasterTypes.h"

// A rectangle the selection-rectangle dialog accepts for a document of that size: at least one
// pixel each way, and inside the document, its right and bottom edges (exclusive) reaching the
// document's own at most.
bool sel_rect_acceptable(const Rect& r, short doc_height, short doc_width);

bool can_reselect();
