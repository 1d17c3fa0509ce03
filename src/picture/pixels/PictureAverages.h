// Smoothing reads for brushes: five-point averages of colour, of the composited colour and of
// impasto depth, and the average taken in the brush's density space with its pick-up and
// transparency rules. `size` is the brush size in 16.16 pixels; below 1.5 pixels one pixel is read,
// else the pixel and the four at half the size (rounded) left, right, above and below it.
#pragma once

#include <cstdint>

#include "picture/model/Picture.h"

// Red, green and blue each (sum + 3) / 5, top byte 0 (a single read keeps its top byte).
uint32_t load_averaged_pixel(picture* p, short x, short y, long size);
uint32_t load_averaged_pixel_composited(canvas* doc, short x, short y, long size);
// The low 16 bits of the depth values summed and divided by 5; the upper 16 bits 0.
uint32_t load_averaged_pixel_depth(picture* p, short x, short y, long size);

// The average in density space, mapped back through the inverse table; top byte 0. A stroke into a
// mask reads the mask values as grey; the brush target picks up what lies below it or decodes its
// transparency as the brush state says; on a transparent document only the points that are not
// transparent count.
uint32_t load_median_dye_pixel(picture* p, PictureLayerType type, short x, short y, long size);

// Half a brush size in whole pixels, rounded: the distance of the four outer points.
constexpr int average_arm(long size) { return int(((size >> 1) + 0x8000) >> 16); }
// Sizes up to this read a single pixel.
constexpr long kLargestSinglePixelSize = 0x17FFF;
