// What lies over the picture in every band of a redraw: the shown grid, the document's guides and,
// while the origin is dragged out of the rulers' corner, the origin marker. Drawn into the band
// before it reaches the window, so that any later redraw of the picture repaints them and taking
// one away is a redraw.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class DisplayArea;
class canvas;

// Whether a redraw of the area has anything to lay over the picture.
bool view_overlays_shown(DisplayArea const& area);
// Over window pixels: `pixels` is window pixel (rect.left, rect.top), rows `stride` apart.
void draw_view_overlays(DisplayArea const& area, uint32_t* pixels, long stride, Rect const& rect);

// The origin marker of a document (16.16 picture point) while the origin is being moved; the
// document whose marker shows, null for none.
void show_origin_marker(canvas* doc);
canvas* origin_marker_document();
