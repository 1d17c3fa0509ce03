// A set of window pixels made of rectangles: the window's visible area that the band imaging
// clips to, and the area a redraw left undrawn when the user interrupted it. Rectangles may
// overlap; what counts is their union.
#pragma once

#include <vector>

#include "raster/RasterTypes.h"

class PixelRegion {
 public:
  PixelRegion() = default;
  explicit PixelRegion(Rect const& r) { Add(r); }

  // Adds a rectangle; an empty one adds nothing.
  void Add(Rect const& r);
  void Clear() { rects_.clear(); }
  bool Empty() const { return rects_.empty(); }
  // True when some rectangle of the region overlaps `r`.
  bool Meets(Rect const& r) const;
  bool Contains(short v, short h) const;
  // The smallest rectangle holding the region; all zero when it is empty.
  Rect Bounds() const;
  std::vector<Rect> const& Rects() const { return rects_; }

 private:
  std::vector<Rect> rects_;
};
