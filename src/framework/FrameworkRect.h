#pragma once
// The framework's rectangle (left, top, width, height), its point and size, with the screen's
// rectangle and the main window's: the rectangle that objects without a parent dock against.

namespace Vonti::Tessary::Framework {

struct Point {
  long x = 0;
  long y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  long width = 0;
  long height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

class Rect {
 public:
  Rect() = default;
  Rect(long left, long top, long w, long h) : x(left), y(top), width(w), height(h) {}
  Rect(const Rect&) = default;
  Rect& operator=(const Rect&) = default;
  // From a QuickDraw-style rectangle (top, left, bottom, right).
  template <class EdgesRect>
  requires requires(const EdgesRect& r) { r.top + r.left + r.bottom + r.right; }
  explicit Rect(const EdgesRect& r)
      : x(r.left), y(r.top), width(r.right - r.left), height(r.bottom - r.top) {}

  // The main screen; empty before the screen exists.
  static Rect getScreenRect();
  // The screen less the document window's scroll bars when they are shown.
  static Rect getMainWindowRect();

  // Grows by dx and dy about the centre (the halves truncated toward zero).
  void inflate(long dx, long dy);
  Point location() const { return {x, y}; }

  friend bool operator==(const Rect&, const Rect&) = default;

  long x = 0;
  long y = 0;
  long width = 0;
  long height = 0;
};

}  // namespace Vonti::Tessary::Framework
