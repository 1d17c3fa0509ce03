// Duplicating an item with everything it holds: planes, attributes, selection paths, notes,
// members and layer mask. The copy is not inserted anywhere.
#pragma once

#include "raster/RasterTypes.h"

class canvas;
class cruiser;
class layer;

// The title of the progress window of a raster copy: entry 230 of string list 1.
constexpr short kDuplicateProgressList = 1;
constexpr short kDuplicateProgressEntry = 230;

// A copy of `item`, placed over `where` when given (and there is a current document), else over the
// item's own bounds. With `into` the copy is made in that layer object, which only an image or
// watercolour layer may be, and only without `where`. None when anything cannot be made or the
// user stops the progress window; nothing is left behind then.
cruiser* duplicate_cruiser(layer* into, cruiser* item, Rect const* where);
inline cruiser* duplicate_cruiser(cruiser* item, Rect const* where) {
  return duplicate_cruiser(nullptr, item, where);
}

// The composite method a document placed as a layer starts with.
constexpr short kDocumentLayerCompositeMethod = 8;

// A floating layer of the current document holding a copy of all of `doc`'s planes over its whole
// rectangle, its selection paths and annotations; item masking off, opacity 0 and composite
// method 8 until the caller (placing an image) makes it a reference layer. Not inserted; none
// when it cannot be made or the user stops.
layer* create_layer_from_canvas(canvas* doc);
