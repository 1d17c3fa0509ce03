#include "shapes/float/RenderFrame.h"

#include "shapes/float/FullTransform.h"

bool render_frame(DTBounds const& bounds, DTFullTransform const* full, DTAffine2D const& affine,
                  CRect const& clip, CRect const& whole, CRect& r) {
  if (bounds.Null()) return false;
  DTBounds b = bounds;
  if (full) full->TransformBounds(bounds, b);
  affine.TransformBounds(&b);
  if (b.Null()) return false;
  b.ConvertToRect(&r);
  if (r.Height() <= 0 || r.Width() <= 0 || r.Outside(clip)) return false;
  r.Intersect(clip);
  // A clip reaching past the target draws only what lies on it.
  r.Intersect(whole);
  return r.Height() > 0 && r.Width() > 0;
}
