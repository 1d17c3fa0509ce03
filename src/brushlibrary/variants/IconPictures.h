// Pictures the brush selectors show: QuickDraw pictures turned into pic buffers of a given size,
// and the inverted frame around a selected thumbnail.
#pragma once

#include <cstdint>

#include "picture/pixels/PicBuffers.h"
#include "raster/RasterTypes.h"

namespace pict {
class Picture;
}
namespace platform {
class Surface;
}

// The picture drawn over white and resampled to rows × columns; null without memory.
char** PICT_to_icon_pic(pict::Picture const& picture, short rows, short columns);
// The picture at its own size.
char** PICT_to_PIKT(pict::Picture const& picture);

// Inverts four two-pixel bands around `rect` (clipped to the surface). The bands do not overlap, so
// a second call erases the frame.
void select_invert(platform::Surface& surface, Rect const& rect);
