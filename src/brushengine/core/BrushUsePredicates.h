// Whether the current variant uses the pixel wells, multi-colour loading and the deformable brush.
// The pen-type choice and the stroke code ask; the variant and the method category decide.
#pragma once

// The colour well: cloning methods or a two-dimensional well, unless resaturation is whole (1.0).
bool use_pixel_well();
// The depth well: the picture painted has a valid depth plane and the variant plows.
bool use_pixel_well_depth();
bool use_multi_color_loading();
bool use_deformable_brush();
