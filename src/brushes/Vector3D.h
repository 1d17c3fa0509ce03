// Small three-component float geometry for the brushes that model paint leaving a nozzle above
// the paper: a point and a vector, with no virtual operations; default construction leaves them
// unset.
#pragma once

struct CVector3D {
  float x, y, z;

  CVector3D() = default;
  CVector3D(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

  float Dot(const CVector3D& v) const { return x * v.x + y * v.y + z * v.z; }
  CVector3D Cross(const CVector3D& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
  CVector3D operator+(const CVector3D& v) const { return {x + v.x, y + v.y, z + v.z}; }
  CVector3D operator*(float s) const { return {x * s, y * s, z * s}; }
  CVector3D& operator*=(float s) {
    x *= s, y *= s, z *= s;
    return *this;
  }
  bool IsZero() const { return x == 0 && y == 0 && z == 0; }
  // Scales to unit length when the length is not zero; the squared length it had.
  float Unitize();
};

struct CPoint3D {
  float x, y, z;

  CPoint3D() = default;
  CPoint3D(float px, float py, float pz) : x(px), y(py), z(pz) {}

  float Dot(const CVector3D& v) const { return x * v.x + y * v.y + z * v.z; }
  float Dot(const CPoint3D& p) const { return x * p.x + y * p.y + z * p.z; }
  CPoint3D& operator+=(const CVector3D& v) {
    x += v.x, y += v.y, z += v.z;
    return *this;
  }
};
