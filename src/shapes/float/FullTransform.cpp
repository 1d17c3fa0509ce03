/*
 * Grows the output box around the mapped images of sixteen points spread evenly over the input
 * box, its corners included; an empty input leaves it empty.
 */
#include "shapes/float/FullTransform.h"

void DTPlacementTransform::TransformBounds(DTBounds const& in, DTBounds& out, Vector2D const& origin) const {
  out.Nullify();
  if (in.Null()) return;
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 3; ++j) {
      const Vector2D p((float(i) * in.MinX() + float(3 - i) * in.MaxX()) / 3,
                       (float(j) * in.MinY() + float(3 - j) * in.MaxY()) / 3);
      Vector2D q;
      TransformPoint(p, q, origin);
      out.AddPoint(q);
    }
}
