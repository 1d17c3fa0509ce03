// Point samples the brushes take while they paint or build dabs: a paper-grain texel, a bilinear
// sample of a captured dab picture, and the variant's base dab matrices.
#pragma once

#include <cstdint>

// The grain texel at (x, y), both wrapped into the grain; 0 without grain.
uint8_t grain_load_pixel(short x, short y);

// The captured dab picture (a handle of penpic_nrows rows of penpic_ncols bytes) at the 16.16
// position (x, y), interpolated between the four pixels around it; outside the picture the edge
// rows and columns hold. 0 without a picture.
uint8_t penpic_get_tmap(uint8_t** pen_picture, int32_t x, int32_t y);

// pdef_forwards and pdef_backwards from the variant's base angle and thinness.
void update_transform();
