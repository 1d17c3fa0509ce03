// Dragging a stored selection out of the portfolio's list onto a document places it where it is
// let go: the outline the drag shows is the item's bounds at the current view's scale, and the
// item lands with that outline's centre under the pointer.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

// The outline's height and width (window pixels) and the item's left and top (16.16 picture
// point) it is placed by; false without a current view or for an item with no bounds.
bool selection_tear_off_setup(std::int16_t id, short* height, short* width, std::int32_t* origin);
// Places item `id` with the outline's centre at screen point `global` (v, h), when that lies over
// a document window's page; that document becomes the current one. False when nothing was
// placed (a palette, a title bar, the desktop, a name the document refuses).
bool selection_tear_off(std::int16_t id, Point global, short height, short width, std::int32_t const* origin);
// A double-clicked item: placed where it was stored, moved by as much as the middle of the
// current document's view lies from the canvas's (in whole pixels; less than one is no move), so
// that what was stored about the canvas's middle lands about the view's. False when nothing was
// placed.
bool selection_place_in_view(std::int16_t id);
