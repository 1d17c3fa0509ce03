// The picture model's own small pixmaps: a block of 32-bit pixels with its size. Two are kept for
// the display: one tile to render into and an empty one to redraw through.
#pragma once

#include <cstdint>
#include <vector>

struct PixelMap {
  short height = 0;
  short width = 0;
  std::vector<uint32_t> pixels;  // rows top first
};

// One tile (240 x 240) and an empty pixmap, made by picture_init.
extern PixelMap* tr_pixmap;
extern PixelMap* redraw_pixmap;

// Makes the two pixmaps; false when either cannot be had (start-up then stops).
bool picture_init();
// Frees them at quit.
void picture_term();
