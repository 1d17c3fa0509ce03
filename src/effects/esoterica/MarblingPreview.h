// What the marbling dialog's preview shows: the area fitted into the preview box, sampled once,
// and the rake of the step being edited drawn over it as dashed lines that run in the pull
// direction, one pattern further on each redraw.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "raster/RasterTypes.h"

class picture;

// The area's aspect fitted into `box`: a wide area (h < w) as wide as the box and centred
// vertically, a tall or square one as tall as the box and centred horizontally. Never less than a
// pixel either way.
Rect marble_preview_rect(const Rect& box, int w, int h);

// The area row (column) that preview row (column) `i` of `n` shows, from 0: the preview's first
// and last show the area's first and last; a preview one pixel high (wide) shows the middle.
int marble_sample_index(int i, int n, int extent);

// The preview pixels: `area` of `pic` sampled into pw x ph whole pixels.
std::vector<std::uint32_t> mb_sample_pixmap(picture* pic, const Rect& area, int pw, int ph);

// The rake of one step over a preview of along extent L and across extent A: the wave's offset at
// every pixel along (16.16 pixels; all 0 without a wavelength) and the across position of every
// line drawn (16.16, from the near edge).
struct MarbleRake {
  std::vector<std::int32_t> offsets;
  std::vector<std::int64_t> lines;
};
// Values are the dialog's 16.16 ones.
MarbleRake marble_rake(long spacing, long offset, long waviness, long wavelength, long phase, int L, int A);

// The dash patterns: eight 8 x 8 one-bit patterns for each direction (left to right, right to
// left, top to bottom, bottom to top), each one pixel further along the pull than the one before.
enum MarbleDirection : int {
  kMarbleLeftToRight = 0,
  kMarbleRightToLeft,
  kMarbleTopToBottom,
  kMarbleBottomToTop
};
using MarblePattern = std::array<std::uint8_t, 8>;
const MarblePattern& marble_dash_pattern(int direction, int index);
