// What the masked fills need of the wet-media layers above them: a watercolour or liquid-ink
// layer keeps planes of its own (dye, water, ink) that must thin where the fill cut the layer,
// and its visible colour is drawn from them. The stroke code installs both at start-up; until
// then such a layer is treated as any other picture.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;

struct SelectionMediaHooks {
  // Brings the layer's own planes on row y, columns left .. left + n - 1 (layer coordinates), in
  // line with the document's mask bytes under them (the top bytes of `under`); false when the
  // layer keeps no such planes (the caller then applies the ordinary depth and wet rules).
  bool (*planes_follow_mask)(picture* layer, int y, int left, int n, uint32_t const* under) = nullptr;
  // Draws the layer's visible colour over r (layer coordinates) from its own planes.
  void (*redraw)(picture* layer, Rect const& r) = nullptr;
};

// The one record of the process.
SelectionMediaHooks& selection_media_hooks();
