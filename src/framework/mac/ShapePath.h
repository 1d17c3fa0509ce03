#pragma once
// A closed outline kept for hit tests and drawing: rectangles and ellipses, tested with the
// even-odd rule.

#include <cairo.h>

#include "framework/FrameworkRect.h"

namespace Vonti::Tessary::Framework::Mac {

class ShapePath {
 public:
  ShapePath();
  ~ShapePath();
  ShapePath(const ShapePath&) = delete;
  ShapePath& operator=(const ShapePath&) = delete;

  static ShapePath* ellipseIn(const RectF& box);
  static ShapePath* rect(const RectF& box);

  // Whether the point lies inside under the even-odd rule.
  bool contains(const PointF& p) const;
  // Appends the outline to the context's current path.
  void append(cairo_t* cr) const;

 private:
  cairo_t* context_;  // a scratch context that holds the outline
};

}  // namespace Vonti::Tessary::Framework::Mac
