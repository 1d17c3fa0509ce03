// A mask channel's or layer mask's 8-bit plane turned the way a layer turns.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

struct user_mask;

// Turns the plane of `mask`, which holds `rect`'s values from its own (0, 0), by `angle` radians
// counter-clockwise as seen, about the rectangle's centre, in the three shears a layer turns
// with; uncovered values take `fill`. The rectangle becomes the turned extent centred where the
// old one was. False, plane and rectangle unchanged, when the store is missing, the angle is not
// finite or memory runs short.
bool rotate_user_mask(user_mask& mask, double angle, Rect& rect, uint8_t fill);
