// The shown grid over the document display: its segments in picture coordinates, and their
// drawing over each band of a redraw.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class DisplayArea;
struct grid_def;

// A segment: two 16.16 picture points, its colour and its 16.16 width; equal ends make a dot.
using GridSegmentProc = void (*)(void* context, int32_t const* p1, int32_t const* p2, uint32_t colour,
                                 int32_t width);

// Hands every segment of the rectangular grid `def` inside `area` (picture coordinates) to `proc`:
// kind 1 the horizontal lines then the vertical ones, 2 the vertical, 3 the horizontal, 4 a dot
// at each crossing; each line from the grid position at or before the area's edge. Nothing for
// other kinds or spacings that cannot be drawn.
void enumerate_rect_grid_lines(grid_def const& def, Rect const& area, void* context, GridSegmentProc proc);

// The shown grid's segments inside `area`, nothing while it is hidden; the perspective grid when
// the record asks for it (its horizontal extent from `visible`, picture coordinates).
void enumerate_grid_lines(Rect const& area, Rect const& visible, int32_t picture_height,
                          int32_t picture_width, void* context, GridSegmentProc proc);

// Draws the shown grid over window pixels: `pixels` is window pixel (rect.left, rect.top), rows
// `stride` apart (a band of a redraw, or the window's own pixels).
void render_grid(DisplayArea const& area, uint32_t* pixels, long stride, Rect const& rect);
