// The lines of a document's composition guides, handed one straight segment at a time to a
// callback in picture coordinates: end points as 16.16 (x, y), the colour 0x00RRGGBB and the
// opacity as 16.16 (opacity percent × 65536 / 100). Nothing is drawn here.
#pragma once

#include <cstdint>

#include "picture/records/CompositionGrids.h"
#include "raster/RasterTypes.h"

using GridLineProc = void (*)(void* context, int32_t* from, int32_t* to, uint32_t color, int32_t alpha);

// The golden-ratio grid over a picture of `bounds`: the largest golden rectangle that fits, scaled,
// moved and turned; its edges, the squares cut off level by level with a quarter arc in each (the
// spiral) and the three axis lines. Nothing while the grid is off.
void draw_golden_grid(GoldenGridParam const& grid, Rect const& bounds, void* context, GridLineProc line);

// The layout grid: a rectangle of its sizes (percent of the picture's width and height), centred
// at its offsets and turned by its angle about its centre, cut into `verticalDivisions` equal
// columns by lines in the vertical colour and `horizontalDivisions` equal rows by lines in the
// horizontal colour, the border included. Nothing while the grid is off.
void draw_layout_grid(LayoutGridParam const& grid, Rect const& bounds, void* context, GridLineProc line);

// The most divisions of either kind drawn; a count from a file or preset beyond it draws this many.
constexpr int kMostLayoutDivisions = 1000;
