// Drawing a legacy palette: a pass that composes every pixel-painting object into one offscreen
// pic buffer laid over the background pattern and copies it to the window at once, a pass in
// which objects draw straight in the window, then the window's own chrome. Also the small fills
// and the drag outline that the palette objects share.
#pragma once

#include <cstdint>

#include "palettes/PaletteRecords.h"
#include "raster/RasterTypes.h"

namespace platform {
class Window;
}

namespace palettes {

// Bit 0 of draw_palette's options: the chrome only, no objects.
constexpr unsigned kDrawChromeOnly = 1;

// Repaints `area` of the palette (content coordinates; null: the whole window).
void draw_palette(palette* p, const Rect* area, unsigned options);
// Tiles the background pattern over the whole pic buffer as if its top left stood at (left, top)
// of the palette; without a background pattern, fills it with the dialog background.
void background_fill(char** picture, short top, short left);
// Fills the part of `rect` inside `area` with 0xRRGGBB, in a pic buffer whose origin is the top
// left of `area`.
void palette_fill_rect(char** picture, const Rect* area, const Rect* rect, unsigned long colour);
// The drag feedback outline around `rect`, drawn by inverting: drawing it twice removes it. It
// goes in `port`'s overlay (content coordinates); `window` plays no part here.
void xor_gray_rect(platform::Window* port, platform::Window* window, const Rect* rect);

}  // namespace palettes
