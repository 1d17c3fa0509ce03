// The row reader and writer by which callers bind resizepic to a tiled picture plane.
#pragma once

#include <cstdint>

#include "raster/tiles/PictureDatabase.h"

// One plane bound to a scan procedure; the caller sets every field before the call.
struct resize_vars : picture_database {
  int16_t row = 0;         // the next row to read or write, from 0; each call adds 1
  int16_t height = 0;      // rows that may be read; getscan reads the last again beyond them
  int16_t width = 0;       // pixels in a row
  int16_t left = 0;        // plane column of the row's first pixel
  int16_t top = 0;         // plane row of row 0
  float progressBase = 0;  // progress before the first row is written
  float progressStep = 0;  // progress added by each row written
};

// Each takes the resize_vars as its context and returns 0. The writers report progress
// (row x step + base) without offering to stop.
short getscan(void* vars, uint32_t* row);
short putscan(void* vars, uint32_t* row);
// Mask values in bits 24-31 of each word.
short getmaskscan(void* vars, uint32_t* row);
short putmaskscan(void* vars, uint32_t* row);
