// The built dabs: one dab image (pen_header) and one set of sub-pixel copies of a dab at one
// size, angle and squeeze (aa_pen). The set of all of them is the host's pen_vector.
#pragma once

#include <cstdint>

struct pen_header {
  int16_t nrows = 0;
  int16_t ncols = 0;  // also the row stride in bytes
  int16_t row_origin = 0;
  int16_t col_origin = 0;
  // nrows x ncols coverage bytes follow the header
};

struct aa_pen {
  int32_t radius = 0;        // 16.16 pixels
  int32_t backward[4] = {};  // 16.16, the inverse transform of the set's angle and squeeze
  uint16_t profile = 0;
  uint16_t nphases = 1;  // per axis: 1, 2, 4 or 8
  pen_header** phase_pens[64] = {};
};

// The inverse transform of the current dab (set per point by evaluate_pen) and of the variant's
// base dab.
extern int32_t backwards[4];
extern int32_t pdef_backwards[4];
// The forward transform of the variant's base dab: pixel offsets to dab coordinates.
extern int32_t pdef_forwards[4];
