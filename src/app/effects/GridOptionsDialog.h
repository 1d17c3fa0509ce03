// Grid Options (dialog 102) on a grid record, for the shown grid and for the Grid Paper effect, and
// the pieces the other grid dialogs share with it.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>

#include "base/Geometry.h"

struct grid_def;
namespace platform {
class Menu;
}

// The units' names of the units pop-ups, by code 1 to 7.
inline constexpr char const* kUnitNames[] = {"pixels", "inches",  "cm",     "points",
                                             "picas",  "columns", "percent"};

// Grid Options on `def`: true when the user confirmed (spacings, thickness, their units, the two
// colours and the kind taken; `transparent` cleared). The units fields first follow the
// preference; an invalid number keeps the dialog open.
bool grid_options(grid_def* def);

// A swatch: the colour inset by 1 inside a black frame (`r` in content coordinates).
void draw_colour_swatch(cairo_t* cr, platform::Rect r, uint32_t colour);
// A pop-up menu `id` of the first `count` units.
std::unique_ptr<platform::Menu> units_menu(short id, int count);
