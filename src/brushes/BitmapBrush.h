// The base of the brushes that paint whole dab bitmaps rather than bristles; with the variant's
// deformable model on, each point moves to where a simulated bristle touches the paper.
#pragma once

#include "brushes/Brush.h"
#include "brushes/DeformableBrush.h"

class CBitmapBrush : public CBrush, public CDeformableBitmapBrush {
 public:
  using CBrush::CBrush;

  void SetUp() override;
  // Positions the bristles, paints the step and reports what it changed.
  void PaintVector(BrushTrackingState* previous, BrushTrackingState* current, bool first, bool pickUpOnly,
                   bool mirror) override;
  void EndStroke(CRect& changed) override;

 private:
  bool Deformable() const;
};
