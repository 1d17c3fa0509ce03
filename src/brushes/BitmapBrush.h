// The base of the brushes that paint whole dab bitmaps rather than bristles.
#pragma once

#include "brushes/Brush.h"

class CBitmapBrush : public CBrush {
 public:
  using CBrush::CBrush;

  void SetUp() override;
  // Positions the bristles, paints the step and reports what it changed.
  void PaintVector(BrushTrackingState* previous, BrushTrackingState* current, bool first, bool pickUpOnly,
                   bool mirror) override;
  void EndStroke(CRect& changed) override;
};
