#pragma once

#include <cstdlib>

namespace platform {

// Calls plot(x, y) for each pixel of the line from (x0, y0) to (x1, y1), both ends included, in
// order from the first (Bresenham): the one walk that outlines and marching ants share.
template <class Plot>
void forEachLinePixel(int x0, int y0, int x1, int y1, Plot&& plot) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy, x = x0, y = y0;
  for (;;) {
    plot(x, y);
    if (x == x1 && y == y1) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace platform
