// Pictures the brush selectors show: QuickDraw pictures turned into pic buffers of a given size,
// and the inverted frame around a selected thumbnail.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

namespace pict {
class Picture;
}
namespace platform {
class Surface;
}

// A pic buffer: an 8-byte header (the rectangle 0, 0, rows, columns as 16-bit values), then rows ×
// columns 32-bit pixels. Made with FullNewHandle, freed with FullDisposeHandle.
constexpr long kPicHeaderBytes = 8;
char** make_new_pic(short rows, short columns);  // null on a size below 1 or without memory
short pic_rows(char** pic);
short pic_columns(char** pic);
uint32_t* pic_pixels(char** pic);

// The picture drawn over white and resampled to rows × columns; null without memory.
char** PICT_to_icon_pic(pict::Picture const& picture, short rows, short columns);
// The picture at its own size.
char** PICT_to_PIKT(pict::Picture const& picture);

// Inverts four two-pixel bands around `rect` (clipped to the surface). The bands do not overlap, so
// a second call erases the frame.
void select_invert(platform::Surface& surface, Rect const& rect);
