#pragma once
// The framework's geometry: a point, a size and a rectangle (left, top, width and height, y
// growing downwards, never stored by its right and bottom edges), with their conversions to the
// platform's 16-bit edge rectangle and to cairo's doubles, the screen's rectangle and the main
// window's: the rectangle that objects without a parent dock against.

#include <climits>

#include "platform/surfaces/EdgeRect.h"

namespace Vonti::Tessary::Framework {

// A position, size, offset or bound that has not been given.
constexpr long kNotSet = LONG_MIN;

// Cairo's forms.
struct PointF {
  double x = 0;
  double y = 0;
};
struct RectF {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct Point {
  Point() = default;
  Point(long px, long py) : x(px), y(py) {}
  // Each coordinate truncated toward zero.
  explicit Point(const PointF& p) : x(long(p.x)), y(long(p.y)) {}

  void offset(long dx, long dy) {
    x += dx;
    y += dy;
  }
  operator PointF() const { return {double(x), double(y)}; }
  // Euclidean, in single precision.
  static float distance(const Point& a, const Point& b);

  friend bool operator==(const Point&, const Point&) = default;

  long x = 0;
  long y = 0;
};

struct Size {
  Size() = default;
  Size(long w, long h) : width(w), height(h) {}

  // Both extents times `factor`, truncated toward zero.
  void scale(double factor);
  // Each bound that is not kNotSet applies, in the order min width, min height, max width,
  // max height: a minimum above its maximum loses.
  void clamp(long minWidth, long minHeight, long maxWidth, long maxHeight);

  friend bool operator==(const Size&, const Size&) = default;

  long width = 0;
  long height = 0;
};

class Rect {
 public:
  Rect() = default;
  Rect(long left, long top, long w, long h) : x(left), y(top), width(w), height(h) {}
  Rect(const Point& origin, const Size& extent)
      : x(origin.x), y(origin.y), width(extent.width), height(extent.height) {}
  Rect(const Rect&) = default;
  Rect& operator=(const Rect&) = default;
  // From an edge rectangle (top, left, bottom, right): an inverted one gives negative extents.
  template <class EdgesRect>
  requires requires(const EdgesRect& r) { r.top + r.left + r.bottom + r.right; }
  explicit Rect(const EdgesRect& r)
      : x(r.left), y(r.top), width(long(r.right) - r.left), height(long(r.bottom) - r.top) {}
  // Origin and extent truncated toward zero.
  explicit Rect(const RectF& r) : x(long(r.x)), y(long(r.y)), width(long(r.width)), height(long(r.height)) {}

  // The main screen; empty before the screen exists.
  static Rect getScreenRect();
  // The screen less the document window's scroll bars when they are shown.
  static Rect getMainWindowRect();

  Point location() const { return {x, y}; }
  Size size() const { return {width, height}; }
  // The edges, each cut to 16 bits.
  platform::EdgeRect getMacRect() const;
  operator platform::EdgeRect() const { return getMacRect(); }
  // No flipping: y still grows downwards.
  operator RectF() const { return {double(x), double(y), double(width), double(height)}; }

  // Grows by dx and dy about the centre (the halves truncated toward zero, so an odd growth
  // goes one pixel more to the right and the bottom).
  void inflate(long dx, long dy);
  void offset(long dx, long dy) {
    x += dx;
    y += dy;
  }
  // Both extents times `factor`, truncated; the origin stays.
  void scale(double factor);
  // All four edges count as inside.
  bool contains(const Point& p) const {
    return x <= p.x && p.x <= x + width && y <= p.y && p.y <= y + height;
  }
  Point center() const { return {x + width / 2, y + height / 2}; }

  friend bool operator==(const Rect&, const Rect&) = default;

  long x = 0;
  long y = 0;
  long width = 0;
  long height = 0;
};

}  // namespace Vonti::Tessary::Framework
