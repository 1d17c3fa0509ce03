// A wet-media layer's own planes after a fill through the selection: where the document's mask
// selects a pixel fully, its dye, water or ink goes; where it selects it partly, they thin by the
// selected share. The masked fills reach these through their media hooks.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;

// Row y, columns left .. left + n - 1 of `layer` (layer coordinates); `under` holds the document's
// words under them (the mask in the top bytes). False when the layer is neither a watercolour nor a
// liquid-ink layer.
bool media_planes_follow_mask(picture* layer, int y, int left, int n, uint32_t const* under);
// A watercolour or liquid-ink layer's visible colour drawn again over r (layer coordinates) from
// its dyes or its ink.
void media_layer_redraw(picture* layer, Rect const& r);
