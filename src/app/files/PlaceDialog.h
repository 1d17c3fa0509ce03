// File > Place (dialog 65): the scales and options of a picture placed as a reference layer, with
// its outline following the pointer over the document until a click there or OK places it.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;
class TsryEditArea;
struct ref_trans;

inline constexpr short kPlaceDialog = 65;

// The scale (16.16) that fits an image into nine tenths of the visible picture area, never above
// 1.0.
int32_t place_fitting_scale(int visible_width, int visible_height, int image_width, int image_height);
// An image side at a scale, rounded to whole picture pixels.
int placed_side(int side, int32_t scale);
// The outline of the image at the scales in window pixels of the area's view, centred on (0, 0).
Rect place_outline(TsryEditArea const& area, int image_width, int image_height, int32_t xscale,
                   int32_t yscale);
// The transform that puts the image's top-left corner at `where` (window) moved by the outline's
// top-left, scaled by the two scales.
void build_place_transform(TsryEditArea& area, ref_trans* out, Point where, int32_t xscale, int32_t yscale,
                           Rect const* outline);
// Runs the placement of the opened picture `placed` into the current document: true when it was
// placed (the layer took the picture over); false, the picture still the caller's, when there is
// no document, no dialog, or the user cancelled.
bool place_image_reference(picture* placed, unsigned char const* path);
