// Drawing a shape's fill: its outline (and its sub-shapes'), flattened, through the scan converter,
// the coverage composited with the fill colour at the fill opacity. Strokes are not drawn yet: they
// need the stroke outliner.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class COffsetAffine2D;
class shape;

// The compositor's form (shape_renderer_hooks().render): the buffer holds rows x columns pixels
// of the document rectangle `area`; only `clip` (document coordinates) is written.
void render_shape_fill(shape* s, Rect* area, short mode, uint32_t* buffer, short rows, short columns,
                       Rect* clip, bool stroke, bool antialias, bool depth);
// The display's form (band_imaging_hooks().screen_render_shape): points go through `xf` into the
// band of rows x columns pixels; only `clip` (band coordinates) is written.
void screen_render_shape_fill(shape* s, COffsetAffine2D const& xf, uint32_t* buffer, short rows,
                              short columns, Rect const& clip, bool stroke, bool depth);
