// A colour swatch of an effect dialog: the item framed in black, its colour inside.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace platform {
class Dialog;
}

void draw_dialog_swatch(platform::Dialog& dialog, int item, cairo_t* cr, uint32_t colour);
