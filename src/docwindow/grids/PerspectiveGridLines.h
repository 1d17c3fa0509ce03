// The perspective variant of the shown grid: a horizon with its vanishing point, a floor grid
// converging toward it and a wall grid, as segments in picture coordinates.
#pragma once

#include <cstdint>

#include "docwindow/grids/GridLines.h"
#include "raster/RasterTypes.h"

struct grid_def;

// Hands the perspective grid's segments of a `height` x `width` picture to `proc`, its horizontal
// extent from `visible`. When the record asks, its four positions are first reset from the
// picture size; a cell size of 0 becomes 10 (both written back into `def`).
void enumerate_perspective_grid_lines(grid_def& def, int32_t height, int32_t width, Rect const& visible,
                                      void* context, GridSegmentProc proc);
