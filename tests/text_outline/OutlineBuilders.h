// Contours for the outline tests, in whole or fractional pixels.
#pragma once

#include <initializer_list>
#include <utility>

#include "text_outline/Shape.h"

inline CFixedPoint2 Px(double x, double y) { return CFixedPoint2(long(x * 65536), long(y * 65536)); }

// A closed polygon, each side a straight cubic, in the order given; bounds computed.
inline CShape* Polygon(std::initializer_list<std::pair<double, double>> points) {
  auto* s = new CShape();
  s->AddStart();
  bool first = true;
  for (auto [x, y] : points) {
    if (first) s->AddMoveTo(Px(x, y));
    else s->AddCurveTo(Px(x, y), Px(x, y), Px(x, y));
    first = false;
  }
  s->AddEnd();
  return s;
}

// Clockwise on the raster (y down).
inline CShape* Square(double x0, double y0, double x1, double y1) {
  return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}
inline CShape* SquareCcw(double x0, double y0, double x1, double y1) {
  return Polygon({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
}
