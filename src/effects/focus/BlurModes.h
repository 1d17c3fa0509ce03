// What Depth of Field and Zoom Blur share: how a run treats its target (an edited mask, a layer
// whose transparency takes part, or colour) and the reading of a row held inside the bounds that
// count as real pixels.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;
struct user_mask;

namespace effects {

struct BlurModes {
  user_mask* mask = nullptr;  // the edited mask, whose values are blurred instead of colour
  bool mask_editing = false;
  bool coverage = false;  // a floating layer whose transparency takes part
  bool inverted = false;  // the layer's mask is inverted: 255 is opaque
};
BlurModes blur_modes(picture* pic);

// `count` words of row `y` from column `left`, held inside `bounds`: rows and columns past them
// repeat the nearest word inside, clear (top byte 255).
void read_bounded_row(picture* pic, const Rect& bounds, short y, short left, short count, uint32_t* row);

}  // namespace effects
