// What the mixer pad draws into and reads the pointer through: the pad control's offscreen image
// and where the control and its window lie.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

struct ColorMixView {
  uint32_t* pixels = nullptr;  // the image's top-left pixel; null when the control has no image
  long width = 0, height = 0;  // the image's size in view pixels
  long row_pixels = 0;         // pixels from one image row to the next
  Rect control{};              // the control's rectangle in window coordinates
  Point global_origin{};       // the window's local (0, 0) on the screen
  void* window = nullptr;      // the palette window, handed back to the hooks
};
