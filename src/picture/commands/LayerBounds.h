// The occupied part of a layer's stores, the layer's bounds recomputed from it, and the margin
// rule that keeps a floating layer's stores reaching 50 to 289 pixels beyond each edge of the
// document, in whole 240-pixel tiles.
//
// Emptiness: a colour pixel is empty when its top byte equals the top byte of the store's fill
// value; a depth or wet pixel when it equals the fill value in all 32 bits.
#pragma once

#include <cstdint>

// While the layer indicators are shown, a change of bounds is redisplayed.
#include "picture/commands/LayerDisplaySettings.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/RasterTypes.h"

class picture;
class canvas;
class layer;

// The smallest range of tile rows and columns (inclusive) holding anything in the colour, depth
// or wet plane; false when the picture holds nothing. A tile counts as empty only when it is
// constant and its value is empty.
bool find_layer_tile_bounds(picture* p, int& top, int& left, int& bottom, int& right);

// Shrinks `r` (store coordinates) to the smallest rectangle holding every pixel whose bits under
// `mask` differ from the fill value's; false, `r` unchanged, when there is none or no row buffer.
bool find_database_bounds(picture_database const& store, Rect& r, uint32_t mask);

// Recomputes the bounds of a floating image, watercolour or liquid-ink layer from its stores and
// fits its layer mask to the document. With `covered` the caller has fitted the mask already.
void recompute_mask_bounds(layer* l, bool covered);
// The main loop's idle step: recomputes the bounds of the document's current layer when that is an
// image, watercolour or liquid-ink layer whose bounds wait; true when they did.
bool recompute_due_mask_bounds(canvas* doc);

// Applies the margin rule to a floating layer against a document of the given size. The stores
// stay as they were when one of them cannot be resized.
void normalize_orphan_layer_border(layer* l, int document_height, int document_width);
// The same against the current document; nothing without one.
void normalize_layer_border(layer* l);
