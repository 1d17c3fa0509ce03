// Raster operations that obey the document's selection mask, one row at a time: filling a
// rectangle of the document or of a layer through the selection, emptying a layer or a mask
// channel under the selection, bringing pixels outside the selection back from the undo frame,
// and shifting the mask by whole pixels. Rectangles are in the coordinates of the picture written.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;
struct mask_entry;

// Progress title of the three rectangle operations (string list 1).
constexpr short kMaskedFillProgressEntry = 47;

// Fills r (clipped to p) with `colour`. Through the mask: on the document the colour goes in by
// each pixel's own mask byte (mask byte included); on a layer by the document's mask under it,
// where a partly selected pixel keeps its colour and only its transparency moves toward the
// colour's. Otherwise the colour is written and the old mask bytes decide (restore_frisket_mask).
// Depth and wet planes follow the mask. Pixels the document leaves unselected never change.
void fill_picture_rect_mask(picture* p, Rect const* r, uint32_t colour, bool through_mask, bool progress);
// Makes the layer transparent under the selection: never less transparent than it was.
void clear_floater_mask_frisket(picture* layer, Rect const* r, bool progress);
// Clears a mask channel (255) under the selection; r is clipped to the document.
void clear_mask_frisket(mask_entry* m, Rect const* r, bool progress);
// Pixels of r outside the selection return to what the document's newest undo frame saved.
void under_mask(picture* p, Rect const* r);
// Moves the mask bytes of p by (dx, dy); what comes in from outside is unselected (255).
void translate_selection(picture* p, short dx, short dy);
