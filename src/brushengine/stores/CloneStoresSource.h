// The clone source as the clone stores and the pixel well read it: which pixels of the source lie
// under a dab, and reading them into a buffer in source coordinates.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;

struct CloneSource {
  picture* source = nullptr;
  short dh = 0, dv = 0;  // the clone offset
  bool pattern = false;  // reads wrap around the source
  short rows = 0, columns = 0;
};

// False when there is no clone source or its size cannot be had.
bool find_clone_source(CloneSource* out);

// The source rectangle under dab rectangle r: moved by the drawing layer's origin, and by the
// clone offset when `offset`.
Rect source_rect_of(Rect r, const CloneSource& source, bool offset);

// count composited source pixels of row y from column x. The clone reads take destination points
// and map them themselves, so a point in source coordinates (`offset`: moved by the clone offset,
// as source_rect_of gives it) is first taken back through the offset.
void read_source_row(const CloneSource& source, short y, short x, short count, uint32_t* out,
                     bool offset = true);

// Fills one buffer row (rows `width` apart) per row of s, the source under dab rectangle r of
// `dest`. Outside a source that does not wrap, a pixel keeps the destination's own pixel.
void fill_clone_buffer(picture* dest, const Rect& r, const Rect& s, const CloneSource& source,
                       uint32_t* buffer, short width);
