// Selection feedback drawn by exclusive-or in a document window's overlay: lines and outlines
// between picture points (16.16) through the edit area's view, the moved rectangle and the moved
// outlines of rendered paths, and the small squares of the path adjuster's hot spots. Drawing the
// same thing twice takes it away. Everything keeps to the edit area's image rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Geometry.h"
#include "raster/Queue.h"
#include "raster/RasterTypes.h"

class TsryEditArea;
struct frisket;
namespace platform {
class Window;
}

// Where an edit area's feedback goes: its window, the window's content origin on the surface and
// the image rectangle (surface pixels).
struct XorTarget {
  platform::Window* window = nullptr;
  platform::Point origin;
  platform::Rect clip;
};
// None (no window) when the area has none.
XorTarget xor_target(TsryEditArea& area);

// The window point (content coordinates) of a 16.16 picture point.
Point picture_fixed_window_point(TsryEditArea& area, int32_t const* p);
// The polyline through window points, in the grey pattern of all selection feedback or solid.
void xor_window_polyline(XorTarget const& t, std::vector<Point> const& window_points, bool closed, bool grey);
// The 5 x 5 square around a window point.
void xor_hotspot_square(XorTarget const& t, Point window);

// The picture rectangle (pixels) moved by (dx, dy) 16.16, rounded to whole pixels, as four lines.
void xor_frisket_rect(TsryEditArea& area, Rect const& rect, int32_t dx, int32_t dy);
// The outline of a rendered path with points, shifted by (dx, dy) 16.16, thinned to points at
// least 5 window pixels apart (the first and last always drawn), then its children.
void xor_frisket(TsryEditArea& area, frisket* f, int32_t dx, int32_t dy);
void xor_frisket_queue(TsryEditArea& area, queue* q, int32_t dx, int32_t dy);
// Puts what was drawn on the screen.
void xor_show_now();
