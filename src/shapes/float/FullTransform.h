// The mapping of placed float geometry (text characters) to the document: a placement, which
// bends points along the text path about an origin, followed by an offset (the shadow's). The
// placement is abstract here so that the renderers take it without knowing the text code.
#pragma once

#include "picture/records/FloatGeometry.h"
#include "shapes/float/FloatShape.h"

class DTPlacementTransform {
 public:
  virtual ~DTPlacementTransform() = default;
  virtual void TransformPoint(Vector2D const& p, Vector2D& out, Vector2D const& origin) const = 0;
  // The bounds of a 4 x 4 grid of points across `in`, so that bounds bent along a curve are covered.
  virtual void TransformBounds(DTBounds const& in, DTBounds& out, Vector2D const& origin) const;
};

class DTFullTransform {
 public:
  DTFullTransform(DTPlacementTransform const& placement, Vector2D const& offset, Vector2D const& origin)
      : placement_(placement), offset_(offset), origin_(origin) {}

  void TransformPoint(Vector2D const& p, Vector2D& out) const {
    placement_.TransformPoint(p, out, origin_);
    out += offset_;
  }
  void TransformShape(TShapePoint const& in, TShapePoint& out) const {
    out.flags = in.flags;
    TransformPoint(in.anchor, out.anchor);
    TransformPoint(in.wing1, out.wing1);
    TransformPoint(in.wing2, out.wing2);
  }
  void TransformBounds(DTBounds const& in, DTBounds& out) const {
    placement_.TransformBounds(in, out, origin_);
    out.Translate(offset_);
  }
  Vector2D const& Offset() const { return offset_; }
  Vector2D const& Origin() const { return origin_; }

 private:
  DTPlacementTransform const& placement_;
  Vector2D offset_;
  Vector2D origin_;
};
