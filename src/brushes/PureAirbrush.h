// The cone airbrush: a nozzle held above the paper at the brush's radius sprays a cone of paint
// whose axis follows the pen's tilt and bearing and whose half-angle is the spread. Every pixel
// of the footprint (the ellipse where the cone meets the paper) takes paint by how close its ray
// runs to the axis, one dab per step.
#pragma once

#include "brushes/Brush.h"
#include "brushes/Vector3D.h"

class CMask8;
class CPicture;
struct contextinfo;
struct tileinfo;

// One dab as the tile procedure reads it. mode: 0 colour, 2 mask, 4 impasto height.
struct RenderDabContext {
  class CPureAirbrush* brush;
  CPoint3D nozzle;
  CVector3D axis;
  float spread;
  float opacity;
  picture* target;
  int16_t mode;
};

class CPureAirbrush : public CBrush {
 public:
  static CBrush* Create(CBrushType type, CBrushGlobals* globals);
  using CBrush::CBrush;

  void SetUp() override {}
  void SetUpStroke(picture* p, canvas* c, user_mask* m) override;
  void PaintVector(BrushTrackingState* previous, BrushTrackingState* current, bool first, bool pickUpOnly,
                   bool mirror) override;
  void EndStroke(CRect& changed) override { changed.Nullify(); }
  CPixel GetColor() override;
  void SetColor(CPixel) override {}

  // Lays one dab at the nozzle and its wrap-around aliases; `dirty` grows by what it touched.
  void PictureRenderDab(picture* p, CPoint3D& nozzle, CVector3D& axis, float spread, float opacity,
                        CRect& dirty);
  // The footprint's bounding pixels, clipped to the picture; empty when the cone does not meet
  // the paper in an ellipse.
  void RenderDabRect(CPoint3D& nozzle, CVector3D& axis, float spread, float opacity, CRect& r);
  // The bounds of the ellipse where the cone of half-angle cosine `cosSpread` meets z = 0; false
  // for any other section (parabola, hyperbola) or none.
  static bool ComputeConeIntersectionBounds(CPoint3D& nozzle, float cosSpread, CVector3D& axis, float& xmin,
                                            float& ymin, float& xmax, float& ymax);
  static void RenderDabTileProc(contextinfo* c, tileinfo* t);
  // The dab over the current low-level target, the nozzle in target coordinates; (dh, dv) place
  // the target on `selection`, which limits the paint when given.
  void RenderDab(CPoint3D& nozzle, CVector3D& axis, float spread, float opacity, CRect& dirty, short dh,
                 short dv, picture* selection);
  void SetLowLevelContext(CPicture* p, bool maskMode);
  void SetLowLevelContext(CMask8* m);

  CPixel DabColor() const { return dabColor; }

 private:
  CPicture* pictureTarget = nullptr;
  bool maskMode = false;
  CMask8* maskTarget = nullptr;
  CPixel dabColor{0};
  CRect targetBounds{0, 0, 0, 0};
  bool doColor = true, doDepth = false;
};
