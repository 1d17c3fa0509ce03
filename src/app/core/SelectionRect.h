// The rectangle of a rectangular selection typed as numbers, and whether Reselect can bring the
// last selection back.
#pragma once

#include "raster/RasterTypes.h"

// A rectangle the selection-rectangle dialog accepts for a document of that size: at least one
// pixel each way, and inside the document, its right and bottom edges (exclusive) reaching the
// document's own at most.
bool sel_rect_acceptable(const Rect& r, short doc_height, short doc_width);

bool can_reselect();

namespace platform {
class DialogHost;
}

// The dialog: `rect` is the initial value and the result (top, left, bottom, right); `sizeMode`
// whether fields 5 and 6 show height and width (true) or bottom and right. False without a current
// document, without the dialog, or when cancelled. Fields take whole numbers from 0 to the
// document's height or width.
bool get_sel_rect(platform::DialogHost& host, Rect* rect, bool* sizeMode);
bool get_sel_rect(Rect* rect, bool* sizeMode);
