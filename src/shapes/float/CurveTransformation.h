// The path that text follows: a bezier path (the default arch from (0, 0) to (200, 0)), its
// flattened copy with unit tangents and running arc lengths, and the mapping that carries points
// of a text layout onto it. Mode 0 only translates by the path's start; mode 1 bends the whole
// layout along the path; mode 2 carries each character rigidly about its own origin.
#pragma once

#include <cstdint>

#include "kvcore/arrays/KVArray.h"
#include "picture/records/FloatGeometry.h"
#include "raster/Pixel.h"
#include "shapes/float/EditHandle.h"

class CPicture;
class CRect;

// The path drawn over the document: its flattened line, the lines to the selected point's wings,
// the anchor squares and the wing squares.
inline constexpr CPixel kBezierColor = kPixelBlue;
inline constexpr CPixel kBezierLineColor = kPixelBlue;
inline constexpr CPixel kBezierHandle = kPixelBlue;
inline constexpr CPixel kBezierHandleCPout = kPixelBlue;

struct DTBezier {
  Vector2D wing1, wing2, anchor;
  int32_t endIndex = 0;    // index of the segment's last flattened point
  uint8_t anchorKind = 0;  // 1 smooth, 2 corner, 0 the default path's end
};

struct DTCurve {
  Vector2D start{0, 0};
  TKVArray<DTBezier> beziers;
};

// The flattened path. The first point's running length is 1, not 0.
class DTCurveSegment {
 public:
  DTCurveSegment(DTCurve& curve, float flatness);
  void AddBezier(Vector2D const& from, DTBezier const& b, float& length, float flatness, int depth = 0);
  void AddSegment(Vector2D const& to, float& length, float segmentLength);

  TKVArray<Vector2D> samples;
  TKVArray<Vector2D> tangents;
  TKVArray<float> lengths;
};

// The path's handles: 0 its start, k (1..n) the anchor of segment k - 1; while a point is
// selected, n + 1 its incoming wing and n + 2 its outgoing wing. Edits are made on the shown path
// and carried back into the unrotated one.
class DTCurveTransformation : public DTEditHandle {
 public:
  DTCurveTransformation();
  ~DTCurveTransformation() override;
  DTCurveTransformation(DTCurveTransformation const&) = delete;
  DTCurveTransformation& operator=(DTCurveTransformation const&) = delete;

  bool ResetCurve();
  // Each is true when the value changed.
  bool SetCurveMode(uint8_t mode);
  bool SetTextPos(float position);
  float GetTextPos() const { return textPosition; }
  uint8_t GetCurveMode() const { return curveMode; }
  // 0 left: the text starts at the path's start; 1 centre: at its middle; others right: at its end.
  void SetJustification(char j);
  // The direction along which mode 1 offsets points, from an angle in degrees.
  void SetRotationAngle(float degrees);
  void RotateCurve();
  // Turns the path by `delta` radians, the angle kept in [0, 2pi); false when the angle stays.
  bool RotateCurve(double delta);
  // A new flattened path and handles.
  void RebuildCurve();
  void RebuildHandleList();
  // Selects point i (0 the start, k the anchor of segment k - 1, -1 none): false when it is
  // selected already or beyond the last anchor.
  bool SelectBezierPoint(int i);
  int GetSelected() const { return selected; }
  // Carries control point `index` of the shown path into the unrotated one (0 the start; i > 0
  // component (i - 1) mod 3 -- wing1, wing2, anchor -- of segment (i - 1) / 3).
  void UpdateMoveHandle(int index);
  // Splits the segment within 4 pixels of `where` there, or appends a segment ending at it: the
  // new anchor's handle id, or -1 when a handle lies under `where`.
  int AddBezierPoint(Point const& where);
  // Removes the start point or an anchor; false for a number outside 0..n or an empty path.
  bool RemoveBezierPoint(int id);
  void GetCenter(Vector2D& out) const { out = shown.start; }
  // Moves the whole path so that its start lies at `to`.
  void MoveBezier(Vector2D const& to);
  uint32_t SegmentCount() const { return shown.beziers.GetElemCount(); }
  DTCurve const& Shown() const { return shown; }
  DTCurve const& Base() const { return base; }
  void Transform(Vector2D const& p, Vector2D& out, Vector2D const& reference) const;

  // What RenderBezierIntoPicture covers, in document pixels, for `scale` target pixels per
  // document pixel: empty without a path (mode 0).
  void BezierPictureBounds(DTBounds& out, float scale) const;
  // Draws the path and its handles (squares 4 target pixels wide at anchors, 2 at the selected
  // point's wings) through `transform` (document to picture pixels), touching only `rect` of the
  // picture; nothing without a path (mode 0). Always true.
  bool RenderBezierIntoPicture(CPicture* picture, CRect const& rect, DTAffine2D const& transform) const;

  // The path's length: the last running length less the first (1).
  float PathLength() const;

  // The packed path, big-endian: a 32-bit count n of segments, the float rotation angle and text
  // position, then n records of 28 bytes (two wings and the anchor as float pairs relative to the
  // path's origin, and a 32-bit kind).
  long GetPackedSize() const;
  void PackData(uint8_t*& p) const;
  // Reads a packed path of at most `available` bytes, keeping the path's origin where it is; false,
  // with the path unchanged, when the count does not fit in the bytes or a number is not finite or
  // a point lies more than 10^7 units from the path's start. With floatsNative the floats are in
  // this machine's order.
  bool UnpackData(uint8_t const*& p, long available, bool floatsNative);
  // The rotation angle of the path (radians) and turning it.
  float GetCurveAngle() const { return curveAngle; }
  void SetCurveAngle(float radians) { curveAngle = radians; }

 protected:
  bool MoveHandlePriv(int id, Point const& where, bool mirror, bool toggleCorner) override;

 private:
  // The shown path's control point `index` (numbered as for UpdateMoveHandle) of `curve`.
  static Vector2D* ControlPoint(DTCurve& curve, int index);

  DTCurve shown;
  DTCurve base;
  float curveAngle = 0;
  DTCurveSegment* segment = nullptr;
  int32_t selected = -1;
  uint8_t curveMode = 0;
  float textPosition = 0;
  Vector2D rotation{0, 1};
};
