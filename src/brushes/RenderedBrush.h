// The rendered brush: instead of laying dabs it draws the stroke as one continuous ribbon whose
// width follows the size expression, whose opacity follows the opacity expression and whose colour
// comes from the brush source, running from each step's colour to the next. One paint well gives
// it resaturation, bleed and clone colour.
#pragma once

#include <memory>

#include "brushes/BitmapBrush.h"
#include "brushes/MappedStroke.h"

class CRenderedBrush : public CBitmapBrush {
 public:
  static CBrush* Create(CBrushType type, CBrushGlobals* globals);
  CRenderedBrush(CBrushType type, CBrushGlobals* globals) : CBitmapBrush(type, globals) {}
  ~CRenderedBrush() override;

  void DoSetUp() override;
  void SetUpStroke(picture* p, canvas* c, user_mask* m) override;
  void ComputeBristles(BrushTrackingState*, BrushTrackingState*, bool) override {}
  void PaintFirstPoint(BrushTrackingState* previous, BrushTrackingState* current) override;
  void PaintNextPoint(BrushTrackingState* previous, BrushTrackingState* current, bool pickUpOnly,
                      CRect& changed) override;
  void EndStroke(CRect& changed) override;
  CPixel GetColor() override;
  void SetColor(CPixel) override {}

  // The ribbon's half-width at the last point, and the stroke's ribbon (none between strokes).
  float HalfWidth() const { return halfWidth; }
  const CMappedStroke* Stroke() const { return mappedStroke.get(); }
  const CRect& StrokeRect() const { return strokeRect; }

 private:
  float SizeAt(BrushTrackingState* state) const;
  CPixel ChargeSource(BrushTrackingState* current) const;

  float halfWidth = 0;
  std::unique_ptr<CMappedStroke> mappedStroke;
  CRect strokeRect{0, 0, -1, -1};
  CPixel color{0};
  CPixel chargeColor{0};
  CPixel wellColor{0};
  bool doColor = true;
  bool doDepth = false;
};
