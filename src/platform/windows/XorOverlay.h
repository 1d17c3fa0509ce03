#pragma once
// The exclusive-or drawing over a window: outlines that follow the pointer (rubber bands, ghosts,
// handles) are drawn by inverting the pixels they cover, so that drawing the same outline again
// takes it away and leaves the window as it was. The window's own pixels are never touched: the
// overlay is kept beside them and inverts the screen where it lies when the screen is composed.
#include <cstdint>
#include <vector>

#include "base/Geometry.h"

namespace platform {

// How the lines are drawn: every pixel inverted, or (grey) only those of the grey pattern, a
// checkerboard anchored so that `patternOrigin` is inverted, which reads as a dotted outline over
// anything. The pattern keeps to the surface, so the same lines drawn again still take it away.
struct XorPen {
  bool grey = false;
  Point patternOrigin{};
};

class XorOverlay {
 public:
  // The overlay covers width x height surface pixels; a new size clears it.
  void resize(int width, int height);
  // Inverts every pixel of the polyline through `points` (surface coordinates), closed back to
  // the first point when `closed`. Each pixel the lines cover is inverted once, where two of the
  // lines meet too, so the same call again restores them. Pixels outside `clip` are left alone.
  void drawPolyline(const std::vector<Point>& points, bool closed, const Rect& clip, XorPen pen = XorPen{});
  bool empty() const { return count_ == 0; }
  bool at(int x, int y) const;
  // Every inverted pixel, in surface coordinates.
  std::vector<Point> pixels() const;
  void clear();

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> bits_;  // one byte a pixel, made on first use
  long count_ = 0;
};

}  // namespace platform
