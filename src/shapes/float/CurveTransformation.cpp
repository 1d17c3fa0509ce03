/*
 * Carries laid-out text onto a bezier path and lets that path be edited, drawn and stored. Two
 * copies are kept: base is unrotated and is what gets packed; shown is base turned by curveAngle
 * and is what handles, drawing and mapping use. RotateCurve derives shown from base;
 * UpdateMoveHandle goes the other way, so an edit of shown must be followed by it or repeated on
 * base. RebuildCurve then flattens shown into segment, which Transform and AddBezierPoint search,
 * and renews the handles. The segment is null when memory is short, so its users test it first.
 */
#include "shapes/float/CurveTransformation.h"

#include <cmath>
#include <cstring>
#include <new>

#include "base/BigEndian.h"
#include "raster/Picture.h"
#include "raster/math/Geometry.h"
#include "shapes/float/AALine.h"
#include "shapes/float/FloatRender.h"
#include "text_outline/OutlineState.h"

using platform::loadBE16;
using platform::loadBE32;
using platform::storeBE16;
using platform::storeBE32;

namespace {
constexpr int kMaxSplitDepth = 24;
// The flattened path's points, whatever its beziers: one whose points are so far apart that their
// products overflow is never flat, and would otherwise split to the full depth, 2^24 pieces per
// bezier. A path within any picture needs a few thousand.
constexpr uint32_t kMostSamples = 1u << 18;

float Length(Vector2D const& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

DTCurveSegment::DTCurveSegment(DTCurve& curve, float flatness) {
  float length = 0;
  // The first point adds a length of 1 and divides nothing, as there is no point before it.
  AddSegment(curve.start, length, 1.0f);
  Vector2D from = curve.start;
  for (uint32_t k = 0; k < curve.beziers.GetElemCount(); ++k) {
    DTBezier& b = *curve.beziers.Pointer(k);
    AddBezier(from, b, length, flatness);
    // Written back into the curve: AddBezierPoint uses it to tell which bezier a flattened piece
    // came from.
    b.endIndex = int32_t(samples.GetElemCount()) - 1;
    from = b.anchor;
  }
  const uint32_t n = samples.GetElemCount();
  if (n >= 3)
    for (uint32_t i = 1; i + 1 < n; ++i) {
      // Inner points take the direction between their neighbours, so text turns smoothly over a
      // joint: for (0, 0), (10, 0), (10, 10) the middle tangent is (0.707, 0.707). The two end
      // points keep the direction of their only piece.
      Vector2D d = *samples.Pointer(i + 1) - *samples.Pointer(i - 1);
      const float l = Length(d);
      *tangents.Pointer(i) = l < 1e-15f ? Vector2D(1, 0) : d / l;
    }
}

// Appends a point and gives the point before it the direction of the piece between them.
// segmentLength has to be the distance from that point, or the tangent is not a unit vector and
// the running lengths do not match the path. The new point carries the same tangent until a
// further one replaces it.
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

// Halves the bezier until a piece can pass for its chord, then appends the chord's end. The first
// half is finished before the second starts, so samples come in path order, which the running
// lengths rely on.
void DTCurveSegment::AddBezier(Vector2D const& from, DTBezier const& b, float& length, float flatness,
                               int depth) {
  const Vector2D chord = b.anchor - from;
  const float L = Length(chord);
  // The determinant is the wing's distance from the chord times L, so comparing it with L *
  // flatness needs no division.
  const float d1 = std::fabs(Determinant(b.wing1 - from, chord));
  const float d2 = std::fabs(Determinant(b.anchor - b.wing2, chord));
  const bool flat = L * flatness > d1 && L * flatness > d2;
  // A piece whose ends coincide has L = 0 and can never be flat; this test ends it once its wings
  // too are closer than flatness to their ends.
  const bool tiny = flatness > L && flatness * flatness > (b.wing1 - from).GetSqrNorm() &&
                    flatness * flatness > (b.anchor - b.wing2).GetSqrNorm();
  if (flat || tiny || depth >= kMaxSplitDepth || samples.GetElemCount() >= kMostSamples) {
    AddSegment(b.anchor, length, L);
    return;
  }
  // Splitting at the middle by repeated halving: the default arch, (0, 0), (70, -70), (130, -70),
  // (200, 0), gives m012 = (67.5, -52.5), m123 = (132.5, -52.5) and mid = (100, -52.5), a point on
  // the curve.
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
  // Zeroed before the turn, so that shown comes out equal to base. The mode and text position
  // stay.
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
  // Sine first: 0 degrees gives (0, 1), an offset purely in y, and 90 degrees nearly (1, 0).
  rotation = Vector2D(std::sin(x), std::cos(x));
}

// Rebuilds shown from base, turned about the start. Starting from base each time keeps rounding
// from piling up over many small turns. At a quarter turn an offset of (200, 0) becomes (0, -200).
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

bool DTCurveTransformation::RotateCurve(double delta) {
  constexpr float kTurn = 6.2831855f;
  float a = float(double(curveAngle) + delta);
  if (!std::isfinite(a)) return false;
  // At most one turn is added or taken off, so delta should stay below a full turn: 0.1 - 0.3 =
  // -0.2 becomes about 6.083.
  if (a < 0) a += kTurn;
  else if (a >= kTurn) a -= kTurn;
  if (a == curveAngle) return false;
  curveAngle = a;
  RotateCurve();
  return true;
}

// Needed after any change of shown's shape: the flattening also renews each bezier's endIndex, and
// the handles follow the new points. Moving the whole path does without it.
void DTCurveTransformation::RebuildCurve() {
  delete segment;
  segment = new (std::nothrow) DTCurveSegment(shown, 0.5f);
  RebuildHandleList();
}

namespace {
// A handle's whole-pixel point: truncated toward zero, kept within the 16-bit range.
Point HandlePoint(Vector2D const& v) {
  auto whole = [](float f) {
    // The negated tests also catch a NaN, which lands on -32768; converting it or an out-of-range
    // float to short would be undefined.
    if (!(f > -32768.0f)) return short(-32768);
    if (!(f < 32767.0f)) return short(32767);
    return short(f);
  };
  return Point{whole(v.y), whole(v.x)};
}
}  // namespace

void DTCurveTransformation::RebuildHandleList() {
  ClearHandles();
  const int remembered = selected;
  // Cleared before selecting again: SelectBezierPoint refuses the point already selected, and
  // would otherwise try to remove wing handles that ClearHandles has dropped. A remembered point
  // beyond the last anchor leaves nothing selected.
  selected = -1;
  AddHandle(0, HandlePoint(shown.start));
  for (uint32_t k = 0; k < shown.beziers.GetElemCount(); ++k)
    AddHandle(int(k) + 1, HandlePoint(shown.beziers.Pointer(k)->anchor));
  SelectBezierPoint(remembered);
}

bool DTCurveTransformation::SelectBezierPoint(int i) {
  const int n = int(shown.beziers.GetElemCount());
  if (i < -1) i = -1;
  if (i == selected || i > n) return false;
  // The wing handles are numbered from the present segment count, so they must go before that
  // count changes, unless the whole list is rebuilt.
  if (selected >= 0) {
    RemoveHandle(n + 1);
    RemoveHandle(n + 2);
  }
  selected = i;
  // An inner point has both wings, the start only an outgoing one and the last anchor only an
  // incoming one. With n = 2 and point 1 selected, handle 3 is wing2 of segment 0 and handle 4 is
  // wing1 of segment 1.
  if (i > 0) AddHandle(n + 1, HandlePoint(shown.beziers.Pointer(uint32_t(i - 1))->wing2));
  if (i >= 0 && i < n) AddHandle(n + 2, HandlePoint(shown.beziers.Pointer(uint32_t(i))->wing1));
  return true;
}

Vector2D* DTCurveTransformation::ControlPoint(DTCurve& curve, int index) {
  if (index == 0) return &curve.start;
  // Index 5 gives k = 4 / 3 = 1 and remainder 1: wing2 of the second segment. A negative index
  // wraps here but is refused below before k is used.
  const uint32_t k = uint32_t(index - 1) / 3;
  if (index < 0 || k >= curve.beziers.GetElemCount()) return nullptr;
  DTBezier& b = *curve.beziers.Pointer(k);
  switch ((index - 1) % 3) {
    case 0:
      return &b.wing1;
    case 1:
      return &b.wing2;
    default:
      return &b.anchor;
  }
}

// Undoes the turn of RotateCurve for one point: at a quarter turn RotateCurve takes (1, 0) to (0,
// -1), and this takes (0, -1) back to (1, 0).
void DTCurveTransformation::UpdateMoveHandle(int index) {
  const double c = std::cos(double(curveAngle)), s = std::sin(double(curveAngle));
  auto turn = [c, s](Vector2D const& v) {
    return Vector2D(float(v.x * c - v.y * s), float(v.x * s + v.y * c));
  };
  if (index == 0) {
    if (!shown.beziers.GetElemCount()) return;
    // The start is what the other points are measured from, so a moved start is placed relative to
    // the first wing instead, leaving the rest of base where it was. That wing must still agree in
    // both copies at this moment.
    base.start = base.beziers.Pointer(0)->wing1 + turn(shown.start - shown.beziers.Pointer(0)->wing1);
    return;
  }
  Vector2D* p = ControlPoint(shown, index);
  Vector2D* q = ControlPoint(base, index);
  if (p && q) *q = base.start + turn(*p - shown.start);
}

bool DTCurveTransformation::MoveHandlePriv(int id, Point const& where, bool mirror, bool toggleCorner) {
  const int n = int(shown.beziers.GetElemCount());
  const Vector2D q(float(where.h), float(where.v));
  auto seg = [this](int k) -> DTBezier& { return *shown.beziers.Pointer(uint32_t(k)); };
  int edited;
  if (id > n) {
    if (selected < 0 || n == 0) return false;
    // 1 is the incoming wing and 2 the outgoing one. At either end of the path only one wing
    // exists, so k is not consulted there.
    const int k = id - n;
    if (selected == 0) {
      seg(0).wing1 = q;
      edited = 1;
    } else if (selected == n) {
      seg(n - 1).wing2 = q;
      edited = 3 * n - 1;
    } else {
      DTBezier& prev = seg(selected - 1);
      DTBezier& next = seg(selected);
      Vector2D& moved = k == 1 ? prev.wing2 : next.wing1;
      Vector2D& other = k == 1 ? next.wing1 : prev.wing2;
      const int otherIndex = k == 1 ? 3 * selected + 1 : 3 * selected - 1;
      if (toggleCorner) {
        // Kind 1 becomes 2, and any other kind becomes 1. This comes before the smooth test, so
        // the new kind already governs this move, and base gets it too because PackData reads the
        // kind from there.
        const uint8_t kind = prev.anchorKind == 1 ? 2 : 1;
        prev.anchorKind = kind;
        base.beziers.Pointer(uint32_t(selected - 1))->anchorKind = kind;
      }
      if (prev.anchorKind == 1) {
        Vector2D d = q - prev.anchor;
        const float length = Length(d);
        // A wing dropped on its anchor has no direction to pass on, so the opposite wing stays
        // put.
        if (length > 1e-10f) {
          // The opposite wing is turned to stay in line, and keeps its own length unless mirrored.
          // With the anchor at (100, 0), the dragged wing at (130, 40) and the other 25 away, d
          // shrinks from (30, 40) to (15, 20) and the other wing goes to (85, -20); mirrored, it
          // goes to (70, -40).
          if (!mirror) d = d * (Length(other - prev.anchor) / length);
          other = prev.anchor - d;
          UpdateMoveHandle(otherIndex);
        }
      }
      moved = q;
      edited = k == 1 ? 3 * selected - 1 : 3 * selected + 1;
    }
  } else if (id == 0 && moveCurveText) {
    // The start drags the whole path here; MoveBezier updates base and the handles itself, so no
    // rebuild follows.
    MoveBezier(q);
    return true;
  } else {
    if (id < 0) return false;
    Vector2D& p = id == 0 ? shown.start : seg(id - 1).anchor;
    const Vector2D d = q - p;
    p = q;
    // Must come before the wings move: for the start it measures from the first wing, which still
    // has its old place in both copies.
    UpdateMoveHandle(3 * id);
    if (id > 0) {
      // The wings travel with their anchor, so the bend at the joint is kept.
      seg(id - 1).wing2 += d;
      UpdateMoveHandle(3 * id - 1);
    }
    // The last anchor has no segment after it, hence no outgoing wing to move.
    if (id == n) {
      RebuildCurve();
      return true;
    }
    seg(id).wing1 += d;
    edited = 3 * id + 1;
  }
  UpdateMoveHandle(edited);
  RebuildCurve();
  return true;
}

// Looks for the nearest flattened piece, splits the bezier it belongs to, and failing that appends
// a segment.
int DTCurveTransformation::AddBezierPoint(Point const& where) {
  if (FindHandle(where) != -1) return -1;
  const Vector2D q(float(where.h), float(where.v));
  const int n = int(shown.beziers.GetElemCount());
  int best = -1;
  float bestDistance = 4.0f, along = 0;
  const uint32_t count = segment ? segment->samples.GetElemCount() : 0;
  for (uint32_t i = 0; i + 1 < count; ++i) {
    const Vector2D r = q - *segment->samples.Pointer(i);
    Vector2D const& t = *segment->tangents.Pointer(i);
    const float a = r.x * t.x + r.y * t.y;
    const float distance = std::fabs(Determinant(r, t));
    const float at = *segment->lengths.Pointer(i);
    // The distance is measured across the tangent, so the foot of the perpendicular must also fall
    // within the piece's stretch of running length. The strict comparison keeps the earlier of two
    // equally near pieces.
    if (distance < bestDistance && a >= 0 && at + a <= *segment->lengths.Pointer(i + 1)) {
      best = int(i);
      bestDistance = distance;
      along = at + a;
    }
  }
  int k = 0;
  while (best >= 0 && k < n && shown.beziers.Pointer(uint32_t(k))->endIndex <= best) ++k;
  // A point that ends one bezier also starts the next: with endIndex 8 and 15, piece 8 belongs to
  // k = 1.
  if (best >= 0 && k < n) {
    DTBezier& b = *shown.beziers.Pointer(uint32_t(k));
    const Vector2D S = k == 0 ? shown.start : shown.beziers.Pointer(uint32_t(k - 1))->anchor;
    const int i0 = k == 0 ? 0 : shown.beziers.Pointer(uint32_t(k - 1))->endIndex;
    const float l0 = *segment->lengths.Pointer(uint32_t(i0));
    const float span = *segment->lengths.Pointer(uint32_t(b.endIndex)) - l0;
    // The share of arc length stands in for the bezier's parameter, so the new anchor lies on the
    // curve but only near the given point. With l0 = 1, an end at 201 and along = 51, t is 0.25.
    const float t = span > 0 ? (along - l0) / span : 0.5f;
    auto lerp = [t](Vector2D const& x, Vector2D const& y) { return x * (1 - t) + y * t; };
    // The split of AddBezier at t instead of the middle: S, A, AB, M is the first part and M, BD,
    // D, anchor the second, so the path keeps its shape.
    const Vector2D A = lerp(S, b.wing1), B = lerp(b.wing1, b.wing2), D = lerp(b.wing2, b.anchor);
    const Vector2D AB = lerp(A, B), BD = lerp(B, D), M = lerp(AB, BD);
    const DTBezier added{A, AB, M, 0, 1};
    // The old segment becomes the second part. It is changed before the insertion, after which b
    // may no longer refer to it.
    b.wing1 = BD;
    b.wing2 = D;
    if (!shown.beziers.InsertElem(uint32_t(k), added)) return -1;
    if (!base.beziers.InsertElem(uint32_t(k), added)) {
      shown.beziers.RemoveElem(uint32_t(k), 1);
      // The wings of the old segment were already rewritten in shown, so taking the new one out is
      // not enough; shown is made again from base.
      RotateCurve();
      return -1;
    }
    // The three points of the new segment and the two wings of the one after it; that one's
    // anchor, 3 * k + 6, did not move.
    for (int index = 3 * k + 1; index <= 3 * k + 5; ++index) UpdateMoveHandle(index);
    RebuildCurve();
    return k + 1;
  }
  DTBezier added{q, q, q, 0, 1};
  if (n > 0) {
    DTBezier const& last = *shown.beziers.Pointer(uint32_t(n - 1));
    // The last incoming wing reflected through the last anchor, so the path goes on without a
    // kink: anchor (200, 0) and wing2 (130, -70) give (270, 70).
    added.wing1 = last.anchor * 2 - last.wing2;
    added.wing2 = (added.wing1 + q) * 0.5f;
  } else {
    // Wings at the thirds make the first segment straight: from (0, 0) to (90, 30) they are (30,
    // 10) and (60, 20).
    added.wing1 = q * 0.33333334f + shown.start * 0.6666667f;
    added.wing2 = q * 0.6666667f + shown.start * 0.33333334f;
  }
  if (!shown.beziers.AddElem(added)) return -1;
  if (!base.beziers.AddElem(added)) {
    // Both copies must hold the same number of segments, as they are indexed together.
    shown.beziers.SetElemCount(uint32_t(n));
    return -1;
  }
  for (int index = 3 * n + 1; index <= 3 * n + 3; ++index) UpdateMoveHandle(index);
  RebuildCurve();
  return n + 1;
}

bool DTCurveTransformation::RemoveBezierPoint(int id) {
  const int n = int(shown.beziers.GetElemCount());
  if (n == 0 || id < 0 || id > n) return false;
  // Done while n still gives the right numbers for the wing handles.
  if (selected != -1) SelectBezierPoint(-1);
  if (id > 0 && id < n) {
    // The segment ending at the removed anchor goes, and the next one takes over its first wing,
    // so the joined segment leaves the earlier anchor in the same direction. The same step on both
    // copies needs no UpdateMoveHandle.
    shown.beziers.Pointer(uint32_t(id))->wing1 = shown.beziers.Pointer(uint32_t(id - 1))->wing1;
    base.beziers.Pointer(uint32_t(id))->wing1 = base.beziers.Pointer(uint32_t(id - 1))->wing1;
    shown.beziers.RemoveElem(uint32_t(id - 1), 1);
    base.beziers.RemoveElem(uint32_t(id - 1), 1);
  } else if (id == n) {
    if (n > 1) {
      shown.beziers.Pointer(uint32_t(n - 2))->anchorKind = 1;
      base.beziers.Pointer(uint32_t(n - 2))->anchorKind = 1;
    }
    shown.beziers.RemoveElem(uint32_t(n - 1), 1);
    base.beziers.RemoveElem(uint32_t(n - 1), 1);
  } else {
    // Without its first segment the path begins at the former first anchor.
    shown.start = shown.beziers.Pointer(0)->anchor;
    base.start = base.beziers.Pointer(0)->anchor;
    shown.beziers.RemoveElem(0, 1);
    base.beziers.RemoveElem(0, 1);
  }
  RebuildCurve();
  return true;
}

void DTCurveTransformation::MoveBezier(Vector2D const& to) {
  const Vector2D delta = to - shown.start;
  if (delta.x == 0 && delta.y == 0) return;
  // The unrotated path moves along, so that turning it later turns it where it now lies.
  for (DTCurve* curve : {&shown, &base}) {
    curve->start += delta;
    for (uint32_t k = 0; k < curve->beziers.GetElemCount(); ++k) {
      DTBezier& b = *curve->beziers.Pointer(k);
      b.wing1 += delta;
      b.wing2 += delta;
      b.anchor += delta;
    }
  }
  // A shift changes neither tangents nor running lengths, so moving the samples saves flattening
  // again.
  if (segment)
    for (uint32_t i = 0; i < segment->samples.GetElemCount(); ++i) *segment->samples.Pointer(i) += delta;
  RebuildHandleList();
}

float DTCurveTransformation::PathLength() const {
  if (!segment || !segment->lengths.GetElemCount()) return 0;
  return *segment->lengths.Pointer(segment->lengths.GetElemCount() - 1) - 1.0f;
}

// Finds the place on the path at the point's distance along it, then offsets from there. Mode 2
// takes that distance from the reference, so all points of a character share one place and tangent
// and it is not bent; mode 1 takes it from each point's own x.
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
  // textPosition is a share of the last running length: 0.5 with 201 and s = 10 gives t = 110.5.
  const float t = textPosition * Lg[N - 1] + s;
  uint32_t i = 0, j = 0;
  float w0 = 1, w1 = 0;
  if (t < 0) {
    // Before the start or past the end a single sample is used, and the text runs on straight
    // along its tangent.
    i = j = 0;
  } else if (t >= Lg[N - 1]) {
    i = j = N - 1;
  } else if (t == t) {
    uint32_t lo = 0, hi = N - 1;
    // Finds the last sample whose length is not above t. With lengths 1, 11, 21, 31 and t = 25 it
    // ends at i = 2, so w1 = 4 / 10 = 0.4 and w0 = 0.6. Rounding mid up is what lets lo advance
    // when hi is lo + 1.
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
  // Both samples' tangent lines are run to t and blended, which rounds off the corners of the
  // flattened path.
  out = (P[i] + T[i] * (t - Lg[i])) * w0 + (P[j] + T[j] * (t - Lg[j])) * w1;
  const Vector2D tangent = T[i] * w0 + T[j] * w1;
  // A tangent of (1, 0) gives (0, 1), so y keeps its direction on a level path.
  const Vector2D normal(-tangent.y, tangent.x);
  out += (curveMode == 1 ? rotation : normal) * y;
  if (curveMode == 2) {
    // What remains is the point's offset within its character, laid along the same tangent and
    // normal.
    const Vector2D d = p - reference;
    out += tangent * d.x + normal * d.y;
  }
}

namespace {

void AddSquare(DTBounds& b, Vector2D const& c, float half) {
  b.AddPoint(c - Vector2D(half, half));
  b.AddPoint(c + Vector2D(half, half));
}

void FillSquare(Vector2D const& c, float half, CPixel colour, DTAffine2D const& transform, CPicture* picture,
                CRect const& rect) {
  if (!the_scan_converter) return;
  const Vector2D tl = c + Vector2D(-half, -half), tr = c + Vector2D(half, -half);
  const Vector2D br = c + Vector2D(half, half), bl = c + Vector2D(-half, half);
  DTBounds b;
  AddSquare(b, c, half);
  DTRenderQuadrilateralIntoPicture(the_scan_converter, b, tl, tr, br, bl, colour, 1.0f, 0, transform, picture,
                                   rect);
}

void Line(CAALine& line, DTAffine2D const& t, Vector2D p, Vector2D q, CPixel colour) {
  // The ends are taken by value because they are transformed in place.
  t.Transform(p);
  t.Transform(q);
  line.LineTo(p.x, p.y, q.x, q.y, 65536.0f, colour.v & 0x00FFFFFFu);
}

}  // namespace

// Segment k starts at the previous anchor (the path's start for k = 0); the anchor squares are
// twice the wing squares.
void DTCurveTransformation::BezierPictureBounds(DTBounds& out, float scale) const {
  out.Nullify();
  if (curveMode == 0) return;
  // Half sides in document units: at scale 2 an anchor square reaches 1 unit each way, which is 4
  // target pixels across.
  const float big = 2 / scale, small = 1 / scale;
  if (segment)
    for (uint32_t i = 0; i < segment->samples.GetElemCount(); ++i) out.AddPoint(*segment->samples.Pointer(i));
  const int n = int(shown.beziers.GetElemCount());
  auto anchor = [&](int k) { return k == 0 ? shown.start : shown.beziers.Pointer(uint32_t(k - 1))->anchor; };
  if (selected > 0 && selected <= n) {
    DTBezier const& in = *shown.beziers.Pointer(uint32_t(selected - 1));
    out.AddPoint(in.wing2);
    out.AddPoint(in.anchor);
  }
  if (selected >= 0 && selected < n) {
    out.AddPoint(anchor(selected));
    out.AddPoint(shown.beziers.Pointer(uint32_t(selected))->wing1);
  }
  // Grows the box by one target pixel for the thickness of the lines; the squares are added
  // afterwards at their full size.
  out.Inset(-small, -small);
  for (int k = 0; k < n; ++k) {
    DTBezier const& b = *shown.beziers.Pointer(uint32_t(k));
    AddSquare(out, anchor(k), big);
    if (k == selected) AddSquare(out, b.wing1, small);
    else if (k + 1 == selected) AddSquare(out, b.wing2, small);
  }
  AddSquare(out, anchor(n), big);
}

// The lines go through the line drawer, which takes picture pixels as the square filler does.
bool DTCurveTransformation::RenderBezierIntoPicture(CPicture* picture, CRect const& rect,
                                                    DTAffine2D const& transform) const {
  if (curveMode == 0 || !picture) return true;
  // The line drawer keeps a pointer to the clip, so this copy has to live as long as line does.
  CRect clip = rect;
  CAALine line;
  line.SetContext(picture, &clip);
  if (segment)
    for (uint32_t i = 1; i < segment->samples.GetElemCount(); ++i)
      Line(line, transform, *segment->samples.Pointer(i - 1), *segment->samples.Pointer(i), kBezierColor);
  const int n = int(shown.beziers.GetElemCount());
  auto anchor = [&](int k) { return k == 0 ? shown.start : shown.beziers.Pointer(uint32_t(k - 1))->anchor; };
  if (selected > 0 && selected <= n) {
    DTBezier const& in = *shown.beziers.Pointer(uint32_t(selected - 1));
    Line(line, transform, in.wing2, in.anchor, kBezierLineColor);
  }
  if (selected >= 0 && selected < n)
    Line(line, transform, anchor(selected), shown.beziers.Pointer(uint32_t(selected))->wing1,
         kBezierLineColor);
  const float scale = transform.GetScale();
  const float big = 2 / scale, small = 1 / scale;
  for (int k = 0; k < n; ++k) {
    DTBezier const& b = *shown.beziers.Pointer(uint32_t(k));
    // Squares are drawn after the lines so that they lie on top. The loop covers each segment's
    // starting point, which leaves the last anchor for after it.
    FillSquare(anchor(k), big, kBezierHandle, transform, picture, rect);
    if (k == selected) FillSquare(b.wing1, small, kBezierHandleCPout, transform, picture, rect);
    else if (k + 1 == selected) FillSquare(b.wing2, small, kBezierHandleCPout, transform, picture, rect);
  }
  FillSquare(anchor(n), big, kBezierHandle, transform, picture, rect);
  return true;
}

namespace {
constexpr long kPackedHeader = 12;
constexpr long kPackedSegment = 28;
constexpr float kFarthestPoint = 1e7f;

void PutFloat(uint8_t*& p, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  storeBE32(p, bits);
  p += 4;
}
float GetFloat(uint8_t const*& p, bool native) {
  uint32_t bits;
  // The bytes are copied because p need not be aligned for a float.
  if (native) std::memcpy(&bits, p, 4);
  else bits = loadBE32(p);
  p += 4;
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}
}  // namespace

long DTCurveTransformation::GetPackedSize() const {
  // Two segments take 12 + 2 * 28 = 68 bytes.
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
      // Base is written, not shown, because the angle is stored beside it and the reader turns the
      // path again. Points are relative to base's start, which is not stored.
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
  // Bounds n before anything is read or allocated: 68 bytes allow at most (68 - 12) / 28 = 2
  // segments.
  if (n < 0 || long(n) > (available - kPackedHeader) / kPackedSegment) return false;
  p += 4;
  const float angle = GetFloat(p, floatsNative);
  const float position = GetFloat(p, floatsNative);
  if (!std::isfinite(angle) || !std::isfinite(position)) return false;
  const Vector2D origin = shown.start;
  // Read into a separate array, so that bad data halfway through leaves the present path alone.
  TKVArray<DTBezier> beziers;
  for (int32_t k = 0; k < n; ++k) {
    Vector2D v[3];
    for (Vector2D& one : v) {
      const float x = GetFloat(p, floatsNative), y = GetFloat(p, floatsNative);
      // No point of a path in a picture lies out there; a turn or a product of such points is
      // not finite.
      if (!(std::fabs(x) <= kFarthestPoint) || !(std::fabs(y) <= kFarthestPoint)) return false;
      one.x = x + origin.x;
      one.y = y + origin.y;
    }
    // endIndex is 0 until the path is flattened. The count and kind are big-endian even when the
    // floats are native.
    DTBezier b{v[0], v[1], v[2], 0, uint8_t(loadBE32(p))};
    p += 4;
    if (!beziers.AddElem(b)) return false;
  }
  base.start = origin;
  base.beziers.SetElemCount(0);
  for (uint32_t k = 0; k < beziers.GetElemCount(); ++k) base.beziers.AddElem(*beziers.Pointer(k));
  curveAngle = angle;
  textPosition = position;
  // Makes shown, the flattened path and the handles from the new base; a selected point stays
  // selected if its number still exists.
  RotateCurve();
  return true;
}
