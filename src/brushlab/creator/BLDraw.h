// Drawing into a creator window's content through cairo, clipped to a region.
#pragma once

#include <cstdint>
#include <string>

#include "brushlab/creator/BLRegion.h"
#include "raster/RasterTypes.h"

namespace platform {
class Window;
}

// Straight 0xAARRGGBB colours.
void bl_fill(platform::Window* window, BLRegion const& clip, uint32_t argb);
void bl_frame(platform::Window* window, BLRegion const& clip, Rect const& r, uint32_t argb);
// One line in the label font, left-aligned in `r`, not truncated.
void bl_draw_label(platform::Window* window, BLRegion const& clip, Rect const& r, std::string const& text,
                   uint32_t argb = 0xFF000000);
// 32-bit 0x00RRGGBB pixels (`stride` in pixels) drawn at `at`; `mask` (same size, may be null):
// black draws fully, white leaves what lies beneath, greys blend.
void bl_draw_pixels(platform::Window* window, BLRegion const& clip, Rect const& at, uint32_t const* pixels,
                    int stride, uint32_t const* mask);
double bl_label_width(std::string const& text);
void bl_set_arrow_cursor();
