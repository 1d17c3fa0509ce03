// Drawing the current gradient over an area: the fill code sets the area and the seed point,
// one of the extents functions measures the area for the gradient's type, and ramp_scan then
// fills rows of colours from the gradient's table.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "raster/math/FixedMath.h"  // frac_atan2

// The scan parameters the extents functions set.
struct RampScanState {
  Rect totrect{0, 0, 0, 0};  // the fill rectangle
  short gseedx = 0;          // the seed point: the click
  short gseedy = 0;
  int32_t ramp_center_x = 0;
  int32_t ramp_center_y = 0;
  int32_t ramp_maxlength = 0;  // 16.16
  int32_t ramp_angle_offset = 0;
  int32_t ramp_k1 = 0;  // 2.30 cosine and minus sine of the angle
  int32_t ramp_k2 = 0;
  int32_t ramp_v1 = 0;
  int32_t ramp_v2 = 0;
  bool ramp_v_initialized = false;
  int32_t ramp_c1 = 0;
  int32_t ramp_c2 = 0;
  int32_t ramp_c3 = 0;
};

extern RampScanState ramp_scan_state;

// Sets the area and the seed point that the extents functions read.
void set_ramp_fill_area(const Rect& area, short seedX, short seedY);
// Measures the fill rectangle's corners; nonzero on success.
short rectextents();
// Measures the runs of set bits in the rows of a bit set covering the fill rectangle (`rowBytes`
// bytes a row, the high bit first); nonzero on success.
short bitsetextents(const uint8_t* bits, long rowBytes);
// One point of the area.
void add_extents(int32_t x, int32_t y);
void compute_linear_fractions();
// Fills `count` colours for pixels x .. x + count - 1 of row y; nothing without a table.
void ramp_scan(uint32_t* dest, short x, short y, short count);
