// The bristle spray: the bristle disc as a cone of paint leaving a nozzle held like the pen. The
// bristle directions fan out around the pen's axis by the brush's spread and meet the paper, so a
// vertical pen sprays the disc and a tilted one a footprint that leans with the bearing.
#pragma once

#include "brushes/BristleBrush.h"

class CSprayBrush : public CBristleBrush {
 public:
  static CBrush* Create(CBrushType type, CBrushGlobals* globals);
  using CBristleBrush::CBristleBrush;

  // mirror turns the lean the other way (the stroke started with the modifier held).
  void ComputeBristles(BrushTrackingState* previous, BrushTrackingState* current, bool mirror) override;
  void PaintFirstPoint(BrushTrackingState* previous, BrushTrackingState* current) override;
};
