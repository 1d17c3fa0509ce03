#include "brushes/BitmapBrush.h"

// The deformable media of a bitmap brush join SetUp, PaintVector and EndStroke once the deformable
// model exists; until then it counts as off.

void CBitmapBrush::SetUp() { DoSetUp(); }

void CBitmapBrush::PaintVector(BrushTrackingState* previous, BrushTrackingState* current, bool first,
                               bool pickUpOnly, bool mirror) {
  CRect changed;
  changed.Nullify();
  ComputeBristles(previous, current, mirror);
  if (first) PaintFirstPoint(previous, current);
  else PaintNextPoint(previous, current, pickUpOnly, changed);
  Update(changed, false);
}

void CBitmapBrush::EndStroke(CRect&) {}
