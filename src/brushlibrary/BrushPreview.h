// The brush preview: the current brush drawn into a pic buffer, as its schematic dab (show_brush)
// or as the built brush's footprint at the document's zoom, shaded towards black.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

// Mode 2 fills the buffer with `background` (0x00RRGGBB), draws the preview over it and blends
// black over it with opacity `shade` (16.16, 0 none); other modes only drop the brush ghost.
void compute_brush_preview_colors(char** buffer, Rect const* rect, short mode, uint32_t background,
                                  long shade);
// White, shaded by 8960 / 65536.
void compute_brush_preview(char** buffer, Rect const* rect, short mode);
