// The layer mask of a layer-tree item: an 8-bit mask plane over a rectangle of the document.
#pragma once

#include <cstdint>

#include "raster/PictureDatabase.h"
#include "raster/RasterTypes.h"

class cruiser;

class layer_mask {
 public:
  layer_mask() = default;
  layer_mask(layer_mask const&) = delete;
  layer_mask& operator=(layer_mask const&) = delete;

  // Lays out a packed mask plane over `full` (document coordinates) holding `fill` everywhere.
  bool Create(Rect const& full, uint8_t fill);
  Rect GetFullRect() const { return full_rect; }

  bool enabled = true;
  bool inverted = false;  // the mask's inverted flag byte, kept with the document
  picture_database mask;  // packed: four mask bytes to a word
  uint8_t type = 1;
  uint8_t fill = 255;
  Rect full_rect{0, 0, 0, 0};
};

// Frees the item's layer mask and clears the pointer.
void dispose_layer_mask(cruiser* item);
// Gives `to` a copy of `from`'s layer mask over `r` (replacing its own); false when the copy
// cannot be made (then `to` has none).
bool copy_layer_mask(cruiser* from, cruiser* to, Rect r);
