// The points the colour mixer and the digital oil tool share: gCRPoint, a point of two floats with
// its arithmetic and Catmull-Rom spline, gCPoint, the integer and float rectangles, and
// CColorMixTabletPoint, a pen sample that adds pressure, tilt and bearing to it; with the rounding
// and clamping both write their pixel positions in.
#pragma once

#include <cmath>

// Half away from zero: 2.5 gives 3 and -2.5 gives -3.
inline long TrueRoundReal(float x) { return x >= 0 ? long(x + 0.5f) : long(x - 0.5f); }
// The cast cuts towards zero, so the half must take the sign of x: -2.7 becomes -3.2 and gives -3,
// where adding 0.5 would give -2.
inline long TrueRoundReal(double x) { return x >= 0 ? long(x + 0.5) : long(x - 0.5); }
inline long RoundReal(float x) { return TrueRoundReal(x); }
inline long RoundReal(double x) { return TrueRoundReal(x); }

// v held to 0..max.
inline long Clamp(long v, unsigned long max) {
  // Negative values leave first, because the unsigned cast below would turn them into huge numbers
  // that come out as max.
  if (v < 0) return 0;
  return (unsigned long)v > max ? long(max) : v;
}
// Both ends are included. lo is tested first, so with lo above hi a value below lo gives lo and
// any other gives hi.
inline long Clamp(long v, long lo, long hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline void Swap(float& a, float& b) {
  const float t = a;
  a = b;
  b = t;
}

// A position in whole pixels; it becomes a gCRPoint only on request, through the explicit
// constructor or Set.
class gCPoint {
 public:
  gCPoint() = default;
  gCPoint(long x, long y) : x(x), y(y) {}
  long X() const { return x; }
  long Y() const { return y; }

  long x = 0, y = 0;
};

class gCRPoint {
 public:
  gCRPoint() = default;
  gCRPoint(float x, float y) : x(x), y(y) {}
  // A float holds whole numbers exactly up to 16777216; larger coordinates may be rounded.
  explicit gCRPoint(const gCPoint& p) : x(float(p.x)), y(float(p.y)) {}
  float X() const { return x; }
  float Y() const { return y; }
  void Set(float nx, float ny) { x = nx, y = ny; }
  void Set(const gCRPoint& p) { x = p.x, y = p.y; }
  void Set(const gCPoint& p) { x = float(p.x), y = float(p.y); }
  gCRPoint operator+(const gCRPoint& o) const { return {x + o.x, y + o.y}; }
  gCRPoint operator-(const gCRPoint& o) const { return {x - o.x, y - o.y}; }
  gCRPoint operator*(float k) const { return {x * k, y * k}; }
  gCRPoint operator/(float k) const { return {x / k, y / k}; }
  // Component by component.
  gCRPoint operator/(const gCRPoint& o) const { return {x / o.x, y / o.y}; }
  gCRPoint& operator+=(const gCRPoint& o) { return x += o.x, y += o.y, *this; }
  // On a CColorMixTabletPoint this moves the position alone, because it uses this class's += and
  // not the derived one that also adds the pen values.
  gCRPoint& Offset(const gCRPoint& o) { return *this += o; }
  gCRPoint& operator-=(const gCRPoint& o) { return x -= o.x, y -= o.y, *this; }
  gCRPoint& operator/=(float k) { return x /= k, y /= k, *this; }
  float Length() const { return std::sqrt(x * x + y * y); }
  // The point must not be (0, 0), whose length of 0 has no usable inverse. The factor is taken
  // before x changes, since Length reads both coordinates: (3, 4) has length 5 and becomes about
  // (0.6, 0.8).
  void Normalize() {
    const float k = 1.0f / Length();
    x *= k, y *= k;
  }
  // The Catmull-Rom point between p1 and p2 at t.
  static gCRPoint Spline(const gCRPoint& p0, const gCRPoint& p1, const gCRPoint& p2, const gCRPoint& p3,
                         float t) {
    // The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the tangents
    // there. For x values 0, 0, 1, 1 at t = 0.25 the sum is 0.25 + 0.1875 - 0.03125 = 0.40625, and
    // half of it is about 0.203. Tablet points passed in contribute their position only.
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p2 * 3.0f - p0 + p3) * t3) *
           0.5f;
  }

  float x = 0, y = 0;
};

// Given a CColorMixTabletPoint, this returns a plain point without the pen values; with the factor
// on the right they are scaled too.
inline gCRPoint operator*(float k, const gCRPoint& p) { return p * k; }

// Right and bottom exclusive.
class gCRect {
 public:
  gCRect() = default;
  gCRect(long left, long top, long right, long bottom) : left(left), top(top), right(right), bottom(bottom) {}
  long Left() const { return left; }
  long Top() const { return top; }
  long Right() const { return right; }
  long Bottom() const { return bottom; }
  long Width() const { return right - left; }
  long Height() const { return bottom - top; }
  // Tests for equal edges only: (5, 0, 2, 4) is inverted, with a width of -3, but not empty.
  bool IsEmpty() const { return top == bottom || left == right; }
  bool IsInverted() const { return left > right || top > bottom; }
  void SetRect(long l, long t, long r, long b) { left = l, top = t, right = r, bottom = b; }
  // Takes in r whatever its emptiness (callers test IsEmpty first); true when the result is
  // neither inverted nor empty.
  bool UnionRect(const gCRect& r) {
    // Edges only move outwards. A default rectangle therefore pulls in the origin: joined with
    // (10, 10, 20, 20) it becomes (0, 0, 20, 20), which is why emptiness has to be tested
    // beforehand.
    if (r.left < left) left = r.left;
    if (r.top < top) top = r.top;
    if (r.right > right) right = r.right;
    if (r.bottom > bottom) bottom = r.bottom;
    return !IsInverted() && !IsEmpty();
  }
  gCRect& operator|=(const gCRect& r) { return UnionRect(r), *this; }
  void SetCentrePoint(const gCPoint& c) {
    // The size is read before the edges change. With the centre at 10, a width of 5 gives 8 to 13
    // and a width of 4 gives 8 to 12, so pixel 10 is the middle one or the first of the right
    // half.
    const long w = Width(), h = Height();
    left = c.x - (w >> 1), right = left + w;
    top = c.y - (h >> 1), bottom = top + h;
  }
  bool operator==(const gCRect&) const = default;

  long left = 0, top = 0, right = 0, bottom = 0;
};

class gCRRect {
 public:
  gCRRect() = default;
  gCRRect(float left, float top, float right, float bottom)
      : left(left), top(top), right(right), bottom(bottom) {}
  // Whole-pixel rectangles enter by assignment; there is no converting constructor.
  gCRRect& operator=(const gCRect& r) {
    left = float(r.left), top = float(r.top), right = float(r.right), bottom = float(r.bottom);
    return *this;
  }
  float Left() const { return left; }
  float Top() const { return top; }
  float Right() const { return right; }
  float Bottom() const { return bottom; }
  gCRPoint TopLeft() const { return {left, top}; }
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
  void SetRect(float l, float t, float r, float b) { left = l, top = t, right = r, bottom = b; }
  // Scales about the origin, so the position moves along with the size: (10, 10, 20, 20) times 2
  // is (20, 20, 40, 40).
  gCRRect& operator*=(float f) { return left *= f, top *= f, right *= f, bottom *= f, *this; }
  gCRRect operator*(float f) const { return gCRRect(*this) *= f; }
  void OffsetRect(float dx, float dy) { left += dx, right += dx, top += dy, bottom += dy; }
  gCRRect& operator+=(const gCRPoint& p) { return OffsetRect(p.x, p.y), *this; }
  gCRRect& operator-=(const gCRPoint& p) { return OffsetRect(-p.x, -p.y), *this; }

  float left = 0, top = 0, right = 0, bottom = 0;
};

// Sets a flag for a scope and puts the given value back at its end (or at End, once).
template <typename T>
class CTempVar {
 public:
  // The value put back is the one passed in, not the one found in flag. Only the address of flag
  // is kept, so it must outlive this object.
  CTempVar(T& flag, T value, T restore) : flag_(&flag), restore_(restore), active_(true) { flag = value; }
  ~CTempVar() { End(); }
  // A copy would put the value back a second time, at the end of its own scope.
  CTempVar(const CTempVar&) = delete;
  CTempVar& operator=(const CTempVar&) = delete;
  void End() {
    // Clearing active_ keeps the destructor from overwriting a value that was set after an early
    // End.
    if (active_) *flag_ = restore_, active_ = false;
  }

 private:
  T* flag_;
  T restore_;
  bool active_;
};

// Arithmetic covers all five values, so a step such as a + (b - a) * t blends the pen's values
// along with the position. These operators hide those of gCRPoint: a plain point added or
// subtracted is converted first and counts as having pen values of 0.
class CColorMixTabletPoint : public gCRPoint {
 public:
  CColorMixTabletPoint() = default;
  CColorMixTabletPoint(float x, float y, float pressure, float tilt, float bearing)
      : gCRPoint(x, y), pressure(pressure), tilt(tilt), bearing(bearing) {}
  CColorMixTabletPoint(const gCRPoint& p) : gCRPoint(p) {}  // NOLINT: a plain point converts
  CColorMixTabletPoint& operator=(const gCRPoint& p) {
    // Assigning a plain point clears the pen values; SetPosition is the way to move a sample and
    // keep them.
    x = p.x, y = p.y, pressure = tilt = bearing = 0;
    return *this;
  }
  CColorMixTabletPoint operator+(const CColorMixTabletPoint& o) const {
    return {x + o.x, y + o.y, pressure + o.pressure, tilt + o.tilt, bearing + o.bearing};
  }
  CColorMixTabletPoint operator-(const CColorMixTabletPoint& o) const {
    return {x - o.x, y - o.y, pressure - o.pressure, tilt - o.tilt, bearing - o.bearing};
  }
  CColorMixTabletPoint operator*(float k) const {
    return {x * k, y * k, pressure * k, tilt * k, bearing * k};
  }
  CColorMixTabletPoint operator/(float k) const {
    return {x / k, y / k, pressure / k, tilt / k, bearing / k};
  }
  // The sum is itself a tablet point, so the ordinary copy assignment runs and not the one above
  // that clears the pen values.
  CColorMixTabletPoint& operator+=(const CColorMixTabletPoint& o) { return *this = *this + o; }
  CColorMixTabletPoint& operator-=(const CColorMixTabletPoint& o) { return *this = *this - o; }
  // Exact comparison with no tolerance, so samples that differ only by rounding are unequal.
  bool operator==(const CColorMixTabletPoint& o) const {
    return x == o.x && y == o.y && pressure == o.pressure && tilt == o.tilt && bearing == o.bearing;
  }
  // The position alone, the pen's values kept.
  void SetPosition(const gCRPoint& p) { x = p.x, y = p.y; }

  float pressure = 0, tilt = 0, bearing = 0;
};
