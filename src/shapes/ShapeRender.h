// Drawing a shape: its fill outline (ShapeSegments) or its stroke outline (OutlineSegments) goes
// through the scan converter, and each run of covered pixels is written, composited or taken off
// a mask by the pass's colour, method and opacity. Runs are at most kRenderRunMax pixels at a
// time: callers draw rows, columns, tiles and screen bands, and longer runs go in pieces.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class COffsetAffine2D;
class CScanConverterBase;
class shape;

constexpr int kRenderRunMax = 2048;

// Makes the run buffer once (start-up); false when memory runs out.
bool init_render_shape();
// Gives it back (at quit, and in tests).
void term_render_shape();

// Adds the fill outline of the shape and of its sub-shapes to `converter` as lines, through
// `transform` moved by minus the clip's top-left. An open outline is closed by a straight line.
void ShapeSegments(shape* s, COffsetAffine2D const& transform, Rect const& clip,
                   CScanConverterBase* converter);

// The drawing the picture model's render_shape reaches through its hooks.
namespace shape_render {

// Draws the fill (or with `stroke` the stroke) of the shape into `pixels`, height x width 32-bit
// pixels (mask in the top byte, 0 covered). The document rectangle `src` shows in the buffer
// rectangle `dest` at 1 / reduction of its size. `opaque` writes colour and coverage (layers);
// `mask_only` lowers each pixel's mask by the coverage (selections); neither composites the
// pass's colour by its method and opacity.
void render_shape(shape* s, Rect* src, short reduction, uint32_t* pixels, short height, short width,
                  Rect* dest, bool stroke, bool opaque, bool mask_only);
// The screen's form: compositing through `transform` (document to buffer), clipped to `dest`
// (buffer coordinates); `mask_only` for a depth band.
void screen_render_shape(shape* s, COffsetAffine2D const& transform, uint32_t* pixels, short height,
                         short width, Rect const& dest, bool stroke, bool mask_only);

}  // namespace shape_render
