/*
 * Value types for positions and areas, compared field by field.
 */
#pragma once
// Points and rectangles in screen pixels.

namespace platform {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  // Right and bottom edges are outside: x 10, width 5 covers 10 to 14, and zero width holds
  // nothing.
  bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
