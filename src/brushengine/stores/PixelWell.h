// The pixel wells: a two-dimensional load of paint, one colour (or one depth) for every pixel any
// pen of the brush can cover, laid out over wellbuf_rect, the pens' union rectangle relative to the
// dab's reference pixel. Loaded from the picture at a stroke's first point; before each dab grown
// to the pen, resaturated and handed to the clone tiles as their buffer; after it, bled towards
// what the dab picked up.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

struct pen_header;

// The part of the well that holds valid paint, relative to the reference pixel.
extern Rect last_wellbuf_rect;
// No dab has been laid since the depth well was loaded, and where the previous dab lay.
extern uint8_t pixel_well_depth_new;
extern Point pixel_well_depth_lastpt;

// The stop alert of a row buffer that cannot grow.
constexpr short kAlertWellOutOfMemory = 11;

void pixel_well_init(Point pt);
void pixel_well_preproc(Point pt, pen_header* pen);
void pixel_well_postproc(Point pt, pen_header* pen);

void pixel_well_depth_init(Point pt);
void pixel_well_depth_preproc(Point pt, pen_header* pen);
void pixel_well_depth_postproc(Point pt, pen_header* pen);

// Extends the valid paint `last` to the pen's rectangle by copying its edge pixels; true when it
// extended the well.
bool check_expand_2d_well(pen_header* pen, uint32_t* well, const Rect* well_rect, const Rect* last);
// Picks up the picture under the dab into `second` (when the variant bleeds) and resaturates the
// well under the dab towards the colour or the clone source.
void buffer_preproc(Point pt, pen_header* pen, uint32_t* well, uint32_t* second, const Rect* well_rect);
// Bleeds the whole well towards what was picked up; *last becomes the pen's rectangle.
void buffer_postproc(pen_header* pen, uint32_t* well, uint32_t* second, const Rect* well_rect, Rect* last);
