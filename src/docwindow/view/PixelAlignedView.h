// A document's view in its window, kept with the picture's pixel grid on the window's. The window
// centre is the middle of the content rectangle, a half pixel when the content is an odd number of
// pixels across. A view that put the picture's corner at a fraction of a window pixel would draw
// each picture pixel on the window pixel whose corner it covers, while a picture point converted
// to a window point rounds down to the pixel before it: outlines, handles and points found from
// picture positions would stand a pixel off what is shown, and a press would reach the picture
// between two pixels.
#pragma once

#include <cstdint>

class canvas;
class CanvasTransforms;

// How far (16.16, x then y, each 0 .. 65535) the picture must move right and down in the window
// so that its origin lands on a whole window point under `view`.
void pixel_alignment_shift(CanvasTransforms const& view, int32_t* shift);

// Sets `doc`'s window centre and builds its view transforms. The centre is that of the content
// rectangle; at a whole zoom (100 %, 200 % ...) of an upright or quarter-turned view it is moved
// right and down by less than a pixel, so that the picture's origin lands on a whole window point.
// At 100 % every window pixel then shows the picture pixel it showed with the centre unmoved.
// Worked out from the content rectangle each time, the move never adds up over the view's
// changes; other zooms have no grid that could rest on the window's and are left unmoved.
void init_pixel_aligned_view_transforms(canvas& doc);
