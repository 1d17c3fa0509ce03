// The points the colour mixer and the digital oil tool share: gCRPoint, a point of two floats with
// its arithmetic and Catmull-Rom spline, and CColorMixTabletPoint, a pen sample that adds pressure,
// tilt and bearing to it.
#pragma once

#include <cmath>

class gCRPoint {
 public:
  gCRPoint() = default;
  gCRPoint(float x, float y) : x(x), y(y) {}
  float X() const { return x; }
  float Y() const { return y; }
  void Set(float nx, float ny) { x = nx, y = ny; }
  gCRPoint operator+(const gCRPoint& o) const { return {x + o.x, y + o.y}; }
  gCRPoint operator-(const gCRPoint& o) const { return {x - o.x, y - o.y}; }
  gCRPoint operator*(float k) const { return {x * k, y * k}; }
  gCRPoint operator/(float k) const { return {x / k, y / k}; }
  float Length() const { return std::sqrt(x * x + y * y); }
  // The Catmull-Rom point between p1 and p2 at t.
  static gCRPoint Spline(const gCRPoint& p0, const gCRPoint& p1, const gCRPoint& p2, const gCRPoint& p3,
                         float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p2 * 3.0f - p0 + p3) * t3) *
           0.5f;
  }

  float x = 0, y = 0;
};

class CColorMixTabletPoint : public gCRPoint {
 public:
  CColorMixTabletPoint() = default;
  CColorMixTabletPoint(float x, float y, float pressure, float tilt, float bearing)
      : gCRPoint(x, y), pressure(pressure), tilt(tilt), bearing(bearing) {}
  CColorMixTabletPoint(const gCRPoint& p) : gCRPoint(p) {}  // NOLINT: a plain point converts
  CColorMixTabletPoint& operator=(const gCRPoint& p) {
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
  CColorMixTabletPoint& operator+=(const CColorMixTabletPoint& o) { return *this = *this + o; }
  CColorMixTabletPoint& operator-=(const CColorMixTabletPoint& o) { return *this = *this - o; }
  bool operator==(const CColorMixTabletPoint& o) const {
    return x == o.x && y == o.y && pressure == o.pressure && tilt == o.tilt && bearing == o.bearing;
  }

  float pressure = 0, tilt = 0, bearing = 0;
};
