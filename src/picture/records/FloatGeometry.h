// Single-precision 2-D geometry: vectors, affine transforms, the parameters they are built from
// and axis-aligned bounds, all in document pixels with y growing downward. The layer tree, the
// text layers and the shape code pass these values to one another, so they live here, below all
// of them. Nothing here reports errors: non-finite values travel through (a zero vector
// normalised gives non-finite components) and callers that meet degenerate input test for it.
#pragma once

class COffsetAffine2D;
class CRect;

class Vector2D {
 public:
  float x, y;

  Vector2D() = default;  // not initialised
  Vector2D(float px, float py) : x(px), y(py) {}

  float& operator[](int i) { return i == 0 ? x : y; }
  float const& operator[](int i) const { return i == 0 ? x : y; }
  Vector2D& operator+=(Vector2D const& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  Vector2D& operator-=(Vector2D const& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  Vector2D& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
  bool operator==(Vector2D const& v) const { return x == v.x && y == v.y; }

  float GetNorm() const;
  float GetSqrNorm() const { return x * x + y * y; }
  void Normalize() { *this /= GetNorm(); }
  void Clear() { x = y = 0; }
};

inline Vector2D operator+(Vector2D const& u, Vector2D const& v) { return {u.x + v.x, u.y + v.y}; }
inline Vector2D operator-(Vector2D const& u, Vector2D const& v) { return {u.x - v.x, u.y - v.y}; }
inline Vector2D operator*(Vector2D const& v, float s) { return {v.x * s, v.y * s}; }
inline Vector2D operator*(float s, Vector2D const& v) { return {v.x * s, v.y * s}; }
inline Vector2D operator/(Vector2D const& v, float s) { return {v.x / s, v.y / s}; }
inline float Determinant(Vector2D const& u, Vector2D const& v) { return u.x * v.y - u.y * v.x; }

// Left (minimum x), top (minimum y), right, bottom. Empty ("null") when left > right or
// top > bottom; Nullify sets the canonical empty value.
class DTBounds {
 public:
  float left = 1e38f, top = 1e38f, right = -1e38f, bottom = -1e38f;

  void Nullify() {
    left = top = 1e38f;
    right = bottom = -1e38f;
  }
  // Fields that are not numbers compare false, so such bounds do not count as empty.
  bool Null() const { return left > right || top > bottom; }
  void AddPoint(Vector2D const& p);
  // An empty `other` changes nothing.
  void Add(DTBounds const& other);
  void Translate(Vector2D const& v);
  // Negative values grow the bounds.
  void Inset(float dx, float dy);
  // Floor of the minimums, ceiling of the maximums, each kept to a signed 16-bit value: a
  // coordinate outside -32768..32767 wraps.
  void ConvertToRect(CRect* r) const;

  void GetTopLeft(Vector2D& p) const { p = {left, top}; }
  void GetTopRight(Vector2D& p) const { p = {right, top}; }
  void GetBottomRight(Vector2D& p) const { p = {right, bottom}; }
  void GetBottomLeft(Vector2D& p) const { p = {left, bottom}; }
  void GetPoints(Vector2D& tl, Vector2D& tr, Vector2D& br, Vector2D& bl) const;
  void SetTopLeft(Vector2D const& p) { left = p.x, top = p.y; }
  void SetTopRight(Vector2D const& p) { right = p.x, top = p.y; }
  void SetBottomRight(Vector2D const& p) { right = p.x, bottom = p.y; }
  void SetBottomLeft(Vector2D const& p) { left = p.x, bottom = p.y; }
  float MinX() const { return left; }
  float MinY() const { return top; }
  float MaxX() const { return right; }
  float MaxY() const { return bottom; }

  // A field that is not a number counts as different.
  bool operator!=(DTBounds const& o) const {
    return !(left == o.left && top == o.top && right == o.right && bottom == o.bottom);
  }
};

// What an affine transform is built from: flips, then scales, shear, a uniform scale, a rotation
// (radians) and an offset.
struct DTMasterAffine2D {
  bool flipX = false;
  bool flipY = false;
  double scaleX = 1, scaleY = 1, shear = 0, scale = 1, angle = 0;
  double offset[2] = {0, 0};

  void Init(bool fx, bool fy, double sx, double sy, double sh, double s, double a, double const off[2]);
};

// A point (x, y) maps to (a x + c y + e, b x + d y + f): (a, b) is the image of the x axis,
// (c, d) that of the y axis, (e, f) the translation.
class DTAffine2D {
 public:
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  void Init(float pa, float pb, float pc, float pd, float pe, float pf) {
    a = pa, b = pb, c = pc, d = pd, e = pe, f = pf;
  }
  // Six 16.16 values, each divided by 65536 in single precision.
  void Init(int pa, int pb, int pc, int pd, int pe, int pf);
  // The fixed transform's matrix, with its two offsets folded into the translation.
  void Init(COffsetAffine2D const* t);
  void Fetch(float* pa, float* pb, float* pc, float* pd, float* pe, float* pf) const {
    *pa = a, *pb = b, *pc = c, *pd = d, *pe = e, *pf = f;
  }
  void Translate(Vector2D const& v) {
    e += v.x;
    f += v.y;
  }
  void Transform(Vector2D& p) const;
  // The square root of the absolute determinant: a mirrored transform has a scale too.
  float GetScale() const;
  // The box around the transformed corners; empty bounds stay as they are.
  void TransformBounds(DTBounds* bounds) const;
  void Master(DTMasterAffine2D const* m);
};
