// A region as disjoint rectangles (window coordinates): enough for the creator's update and
// clip areas, which are a view rectangle less a few opaque children.
#pragma once

#include <vector>

#include "raster/RasterTypes.h"

class BLRegion {
 public:
  BLRegion() = default;
  explicit BLRegion(Rect const& r) { add(r); }

  void clear() { rects.clear(); }
  bool empty() const { return rects.empty(); }
  void add(Rect const& r);
  void add(BLRegion const& other);
  void subtract(Rect const& r);
  void subtract(BLRegion const& other);
  void intersect(Rect const& r);
  void intersect(BLRegion const& other);
  bool contains(short v, short h) const;
  // Pixels covered.
  long area() const;
  Rect bounds() const;
  std::vector<Rect> const& pieces() const { return rects; }

 private:
  std::vector<Rect> rects;  // never overlapping, never empty
};

bool bl_rect_empty(Rect const& r);
Rect bl_rect_intersection(Rect const& a, Rect const& b);
