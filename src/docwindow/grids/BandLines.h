// Antialiased lines drawn into a band of the document display, in window pixels relative to the
// band's origin: the overlays (grids, guides, the ruler origin) that lie over the picture.
#pragma once

#include <cstdint>

struct BandPixels {
  uint32_t* pixels = nullptr;  // pixel (0, 0): rows of `width` pixels 0xMMRRGGBB, `stride` apart
  int width = 0;
  int rows = 0;
  long stride = 0;
};

// A line of `thickness` pixels centred on the segment (x1, y1)-(x2, y2), pixel (i, j) centred at
// (i, j); its ends are cut square, the far end exclusive. Only the colour bits change: the display
// shows a band opaque. Clipped to the band.
void band_line(BandPixels const& band, double x1, double y1, double x2, double y2, double thickness,
               uint32_t colour);
