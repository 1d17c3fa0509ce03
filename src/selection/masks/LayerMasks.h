// What the selection engine does with layer masks: making one from a layer's transparency,
// applying one to its layer's pixels, loading one into the selection, covering a layer that moved
// or grew, and the origin strokes use while a layer mask is painted. The record and its own
// geometry live with the picture model (LayerMask.h).
#pragma once

#include "picture/model/LayerMask.h"

class canvas;
class cruiser;
class picture;

// Makes `to`'s layer mask from `from`'s transparency (255 − T; fill 0) over from's bounds ∪ r;
// with make_opaque the pixels that were not wholly transparent become opaque. A layer's own mask
// is written over. False when no mask or row buffer can be had.
bool copy_transparency_to_layer_mask(picture* from, picture* to, Rect r, bool make_opaque);
// Scales the transparency of the layer's pixels (its cached rendering for kinds without pixels of
// their own, and for reference layers) by the mask: T becomes 255 − ((255 − T) × M >> 8) where T
// is not 255. The mask stays. False without a mask or row buffers.
bool apply_layer_mask(cruiser* item);
// Writes the mask's values over the document's width and height into its selection bytes (fill
// outside the mask): 255 unselected, 0 fully selected.
void load_layer_mask(canvas* doc, layer_mask* mask);

// Brings the mask in step with the item's bounds after a move or a change of size; false, with the
// mask unchanged, when its store cannot grow.
bool layer_mask_cover_oversize(cruiser* item, Rect const& r, bool force);
// Grows the store by whole tiles up, down, left and right until it covers `needed`; needed
// becomes `current` grown by exactly what was added.
bool layer_mask_update_pixel_database_size(layer_mask* mask, Rect& needed, Rect const& current);
// Rebuilds the store over needed ∪ current rounded up to whole tiles, the values at their places.
bool layer_mask_update_pixel_database_size_to_the_left(layer_mask* mask, Rect& needed, Rect const& current);

// The origin of the store a stroke paints: the full rectangle's corner while the row painted is a
// layer mask row, else the item's (or, with none, the painted picture's) position; 0 with neither.
int GetOrgX(cruiser* item);
int GetOrgY(cruiser* item);
