#include "shapes/float/CurveTransformation.h"

#include <cmath>
#include <cstring>
#include <new>

#include "base/BigEndian.h"

using platform::loadBE16;
using platform::loadBE32;
using platform::storeBE16;
using platform::storeBE32;

namespace {
constexpr int kMaxSplitDepth = 24;  // a path with non-finite points is never flat

float Length(Vector2D const& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

DTCurveSegment::DTCurveSegment(DTCurve& curve, float flatness) {
  float length = 0;
  AddSegment(curve.start, length, 1.0f);
  Vector2D from = curve.start;
  for (uint32_t k = 0; k < curve.beziers.GetElemCount(); ++k) {
    DTBezier& b = *curve.beziers.Pointer(k);
    AddBezier(from, b, length, flatness);
    b.endIndex = int32_t(samples.GetElemCount()) - 1;
    from = b.anchor;
  }
  const uint32_t n = samples.GetElemCount();
  if (n >= 3)
    for (uint32_t i = 1; i + 1 < n; ++i) {
      Vector2D d = *samples.Pointer(i + 1) - *samples.Pointer(i - 1);
      const float l = Length(d);
      *tangents.Pointer(i) = l < 1e-15f ? Vector2D(1, 0) : d / l;
    }
}

void DTCurveSegment::AddSegment(Vector2D const& to, float& length, float segmentLength) {
  length += segmentLength;
  Vector2D tangent(1, 0);
  if (const uint32_t n = samples.GetElemCount()) {
    tangent = (to - *samples.Pointer(n - 1)) / segmentLength;
    *tangents.Pointer(n - 1) = tangent;
  }
  tangents.AddElem(tangent);
  samples.AddElem(to);
  lengths.AddElem(length);
}

void DTCurveSegment::AddBezier(Vector2D const& from, DTBezier const& b, float& length, float flatness,
                               int depth) {
  const Vector2D chord = b.anchor - from;
  const float L = Length(chord);
  const float d1 = std::fabs(Determinant(b.wing1 - from, chord));
  const float d2 = std::fabs(Determinant(b.anchor - b.wing2, chord));
  const bool flat = L * flatness > d1 && L * flatness > d2;
  const bool tiny = flatness > L && flatness * flatness > (b.wing1 - from).GetSqrNorm() &&
                    flatness * flatness > (b.anchor - b.wing2).GetSqrNorm();
  if (flat || tiny || depth >= kMaxSplitDepth) {
    AddSegment(b.anchor, length, L);
    return;
  }
  const Vector2D m01 = (from + b.wing1) * 0.5f, m12 = (b.wing1 + b.wing2) * 0.5f,
                 m23 = (b.wing2 + b.anchor) * 0.5f;
  const Vector2D m012 = (m01 + m12) * 0.5f, m123 = (m12 + m23) * 0.5f, mid = (m012 + m123) * 0.5f;
  DTBezier first{m01, m012, mid};
  DTBezier second{m123, m23, b.anchor};
  AddBezier(from, first, length, flatness, depth + 1);
  AddBezier(mid, second, length, flatness, depth + 1);
}

DTCurveTransformation::DTCurveTransformation() {
  SetRotationAngle(0);
  ResetCurve();
}

DTCurveTransformation::~DTCurveTransformation() { delete segment; }

bool DTCurveTransformation::ResetCurve() {
  base.start = Vector2D(0, 0);
  base.beziers.SetElemCount(0);
  DTBezier arch{Vector2D(70, -70), Vector2D(130, -70), Vector2D(200, 0), 0, 0};
  base.beziers.AddElem(arch);
  curveAngle = 0;
  RotateCurve();
  return true;
}

bool DTCurveTransformation::SetCurveMode(uint8_t mode) {
  if (mode == curveMode) return false;
  curveMode = mode;
  return true;
}

bool DTCurveTransformation::SetTextPos(float position) {
  if (position == textPosition) return false;
  textPosition = position;
  return true;
}

void DTCurveTransformation::SetJustification(char j) { textPosition = j == 0 ? 0.0f : j == 1 ? 0.5f : 1.0f; }

void DTCurveTransformation::SetRotationAngle(float degrees) {
  const float x = degrees * 6.283f / 360.0f;
  rotation = Vector2D(std::sin(x), std::cos(x));
}

void DTCurveTransformation::RotateCurve() {
  const float c = std::cos(curveAngle), s = std::sin(curveAngle);
  const Vector2D o = base.start;
  auto turn = [&](Vector2D const& p) {
    const Vector2D d = p - o;
    return o + Vector2D(c * d.x + s * d.y, c * d.y - s * d.x);
  };
  shown.beziers.SetElemCount(0);
  for (uint32_t k = 0; k < base.beziers.GetElemCount(); ++k) {
    DTBezier b = *base.beziers.Pointer(k);
    b.wing1 = turn(b.wing1);
    b.wing2 = turn(b.wing2);
    b.anchor = turn(b.anchor);
    shown.beziers.AddElem(b);
  }
  shown.start = o;
  RebuildCurve();
}

void DTCurveTransformation::RebuildCurve() {
  delete segment;
  segment = new (std::nothrow) DTCurveSegment(shown, 0.5f);
}

void DTCurveTransformation::MoveBezier(Vector2D const& to) {
  const Vector2D delta = to - shown.start;
  if (delta.x == 0 && delta.y == 0) return;
  shown.start = to;
  for (uint32_t k = 0; k < shown.beziers.GetElemCount(); ++k) {
    DTBezier& b = *shown.beziers.Pointer(k);
    b.wing1 += delta;
    b.wing2 += delta;
    b.anchor += delta;
  }
  if (segment)
    for (uint32_t i = 0; i < segment->samples.GetElemCount(); ++i) *segment->samples.Pointer(i) += delta;
}

float DTCurveTransformation::PathLength() const {
  if (!segment || !segment->lengths.GetElemCount()) return 0;
  return *segment->lengths.Pointer(segment->lengths.GetElemCount() - 1) - 1.0f;
}

void DTCurveTransformation::Transform(Vector2D const& p, Vector2D& out, Vector2D const& reference) const {
  const uint32_t N = segment ? segment->samples.GetElemCount() : 0;
  if (curveMode == 0 || N <= 1) {
    out = p + shown.start;
    return;
  }
  const Vector2D* P = segment->samples.Pointer(0);
  const Vector2D* T = segment->tangents.Pointer(0);
  const float* Lg = segment->lengths.Pointer(0);
  const float s = curveMode == 2 ? reference.x : p.x;
  const float y = curveMode == 2 ? reference.y : p.y;
  const float t = textPosition * Lg[N - 1] + s;
  uint32_t i = 0, j = 0;
  float w0 = 1, w1 = 0;
  if (t < 0) {
    i = j = 0;
  } else if (t >= Lg[N - 1]) {
    i = j = N - 1;
  } else if (t == t) {
    uint32_t lo = 0, hi = N - 1;
    while (hi > lo) {
      const uint32_t mid = (lo + hi + 1) / 2;
      if (Lg[mid] > t) {
        hi = mid - 1;
      } else {
        lo = mid;
        if (Lg[mid] == t) hi = lo;
      }
    }
    i = lo;
    j = i + 1 < N ? i + 1 : i;
    if (j != i) {
      w1 = (t - Lg[i]) / (Lg[j] - Lg[i]);
      w0 = 1 - w1;
    }
  }
  out = (P[i] + T[i] * (t - Lg[i])) * w0 + (P[j] + T[j] * (t - Lg[j])) * w1;
  const Vector2D tangent = T[i] * w0 + T[j] * w1;
  const Vector2D normal(-tangent.y, tangent.x);
  out += (curveMode == 1 ? rotation : normal) * y;
  if (curveMode == 2) {
    const Vector2D d = p - reference;
    out += tangent * d.x + normal * d.y;
  }
}

namespace {
constexpr long kPackedHeader = 12;
constexpr long kPackedSegment = 28;

void PutFloat(uint8_t*& p, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  storeBE32(p, bits);
  p += 4;
}
float GetFloat(uint8_t const*& p, bool native) {
  uint32_t bits;
  if (native) std::memcpy(&bits, p, 4);
  else bits = loadBE32(p);
  p += 4;
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}
}  // namespace

long DTCurveTransformation::GetPackedSize() const {
  return kPackedHeader + kPackedSegment * long(base.beziers.GetElemCount());
}

void DTCurveTransformation::PackData(uint8_t*& p) const {
  const uint32_t n = base.beziers.GetElemCount();
  storeBE32(p, n);
  p += 4;
  PutFloat(p, curveAngle);
  PutFloat(p, textPosition);
  for (uint32_t k = 0; k < n; ++k) {
    DTBezier const& b = *base.beziers.Pointer(k);
    for (Vector2D const& v : {b.wing1, b.wing2, b.anchor}) {
      PutFloat(p, v.x - base.start.x);
      PutFloat(p, v.y - base.start.y);
    }
    storeBE32(p, b.anchorKind);
    p += 4;
  }
}

bool DTCurveTransformation::UnpackData(uint8_t const*& p, long available, bool floatsNative) {
  if (available < kPackedHeader) return false;
  const int32_t n = int32_t(loadBE32(p));
  if (n < 0 || long(n) > (available - kPackedHeader) / kPackedSegment) return false;
  p += 4;
  const float angle = GetFloat(p, floatsNative);
  const float position = GetFloat(p, floatsNative);
  const Vector2D origin = shown.start;
  TKVArray<DTBezier> beziers;
  for (int32_t k = 0; k < n; ++k) {
    Vector2D v[3];
    for (Vector2D& one : v) {
      one.x = GetFloat(p, floatsNative) + origin.x;
      one.y = GetFloat(p, floatsNative) + origin.y;
    }
    DTBezier b{v[0], v[1], v[2], 0, uint8_t(loadBE32(p))};
    p += 4;
    if (!beziers.AddElem(b)) return false;
  }
  base.start = origin;
  base.beziers.SetElemCount(0);
  for (uint32_t k = 0; k < beziers.GetElemCount(); ++k) base.beziers.AddElem(*beziers.Pointer(k));
  curveAngle = angle;
  textPosition = position;
  RotateCurve();
  return true;
}
