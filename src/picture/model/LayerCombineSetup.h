// The picture model's entry to the raster engine's compositing: an item's composite settings
// select the combine procedure that the caller then runs over the item's pixel runs.
#pragma once

#include <cstdint>

class layer;
class shape;

// Hands the layer's opacity, mask view, method and mask modes to the engine's set-up.
void float_combine_setup(layer* l, bool alpha);
// The same for a shape's fill, or its stroke.
void float_combine_setup_shapes(shape* s, bool stroke);

void RIP_float_combine_setup(unsigned short opacity, bool view_mask, short method, bool item_mask,
                             bool item_inverted, bool background_mask, bool background_inverted, bool alpha);
void RIP_float_combine_setup_shapes(unsigned short opacity, short method);

// Plain combine procedures for the brush engine's table of host functions.
void fc_max_mask_flat(uint32_t* dst, uint32_t* src, short count);
void fc_max_mask_norm(uint32_t* dst, uint32_t* src, short count);
void fc_max_mask_inv(uint32_t* dst, uint32_t* src, short count);
void fc_opacity_mask_flat(uint32_t* dst, uint32_t* src, short count);
void fc_opacity_mask_norm(uint32_t* dst, uint32_t* src, short count);
void fc_opacity_mask_inv(uint32_t* dst, uint32_t* src, short count);
