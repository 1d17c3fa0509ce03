// The palette knife: one straight row of bristles laid from the pen point along the brush angle,
// one bristle every feature-size pixels over the brush diameter. It has no speckle pattern.
#pragma once

#include "brushes/BristleBrush.h"

// The knife's bristle spacing and count for a definition: a spacing of 0 or below (a file may
// hold any) counts as 0.1 pixel, and the count is held to 1 ... 10000.
float knife_spacing(float feature_size);
int32_t knife_bristle_count(float radius, float feature_size);

class CKnifeBrush : public CBristleBrush {
 public:
  static CBrush* Create(CBrushType type, CBrushGlobals* globals);
  using CBristleBrush::CBristleBrush;

  // Clears the pattern; a knife needs none, so this always succeeds.
  bool Init();

  void DoSetUp() override;
  void ComputeBristles(BrushTrackingState* previous, BrushTrackingState* current, bool mirror) override;
  void PaintFirstPoint(BrushTrackingState* previous, BrushTrackingState* current) override;
};
