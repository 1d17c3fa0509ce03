// The layer-mask cache of an item: the item drawn into a layer of its own, which the display and
// the compositors show in its place under the item's layer mask while the cache is clean.
#pragma once

class cruiser;
class picture;

// Builds the item's cache and answers it; an image layer needs none and answers itself. None,
// with the item left without a cache (still dirty), when the layer cannot be made or the item
// cannot be drawn whole.
picture* create_lm_cache(cruiser* item);
// Disposes of the item's cache (the layer mask stays with the item) and marks it dirty.
void destroy_lm_cache(cruiser* item);
