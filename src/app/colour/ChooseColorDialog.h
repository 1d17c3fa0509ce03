// The colour chooser: a modal dialog of the program's own (a hue ring with the saturation and
// lightness triangle inside it, the red, green and blue values, the colour before and after) that
// a double press on a swatch and many dialogs open on a colour.
#pragma once

#include <cstdint>
#include <string>

#include "raster/RasterTypes.h"

// Opens the chooser on `rgb` (0xRRGGBB) with `prompt` (null: none), its content's top left at
// `where` (null or 0, 0: centred on the screen). True with the chosen colour in `out` when the
// user pressed OK; Cancel, or no dialog, gives false and leaves `out` alone.
bool choose_local_color(std::uint32_t rgb, std::uint32_t* out, const char* prompt = nullptr,
                        const Point* where = nullptr);

// A component field's value: 0 to 255 written in decimal digits; -1 for anything else.
int color_component_from_text(const std::string& text);
