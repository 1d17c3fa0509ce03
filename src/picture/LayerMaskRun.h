// An item's layer mask applied to a run of its pixels, as the compositors show it.
#pragma once

#include <cstdint>

class layer_mask;

// Over document row v from column h: mask byte 255 keeps a pixel, 0 makes it transparent, and a
// fully transparent pixel stays so; outside the mask's rectangle its fill byte holds.
void apply_mask_to_run(layer_mask const* lm, int v, int h, int n, uint32_t* px);
