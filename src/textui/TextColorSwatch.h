// The colour swatch of the text settings: it shows the colour the settings target has (the current
// text layer's body or shadow colour; without a text layer the main colour, or black for a shadow),
// and a click on it while the target is the shadow asks for the shadow colour.
#pragma once

#include <cstdint>

#include "base/Event.h"
#include "raster/RasterTypes.h"

namespace palettes {
class palette_obj;
}

// The colour the swatch shows, 0xRRGGBB.
uint32_t text_swatch_colour();
// The swatch's picture: a one-pixel black frame around the colour.
void compute_text_color(char** picture, Rect* rect, short message);
void text_color_hit(palettes::palette_obj* control, const platform::Event* event);
