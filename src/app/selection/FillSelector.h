// The paint bucket's fill-source selector in the property bar: its swatch shows what a click
// fills with, and its control edits that source (the gradient or weave selector, or the colour).
#pragma once

#include "raster/RasterTypes.h"

namespace palettes {
class palette_obj;
}
namespace platform {
struct Event;
}

// The swatch of the fill source; only the compute pass draws.
void compute_fill_with(char** picture, Rect* rect, short pass);
void draw_fill_selector(palettes::palette_obj* object, Rect* area);
void fill_selector_hit(palettes::palette_obj* object, const platform::Event* event);
// Fills the palettes' slots of the three.
void install_fill_selector_procedures();
