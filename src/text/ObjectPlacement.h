// The placement of an object (a text) on the canvas: its transform (a master transform of flips,
// scales, slant, rotation and position, the affine built from it, and the path it follows), its
// drop or inside shadow, and the blur of body and shadow. It renders the object into a picture,
// into an image layer or into two 8-bit masks. A blurred body or shadow is rendered into a cached
// coverage mask by the derived class, blurred, and composited with its colour or pattern; an
// unblurred one is rendered straight by the derived class.
#pragma once

#include "picture/records/FloatGeometry.h"
#include "raster/math/Geometry.h"
#include "raster/Pixel.h"
#include "shapes/float/CurveTransformation.h"
#include "shapes/float/FullTransform.h"

class CColorPattern;
class CText;
class PatternFill;
class CMask8;
class CPicture;
struct Point;

// Opacity 0..1; focus and motion-blur amount as set divided by 36; angle in radians; the layer
// composite method.
struct TStandardProperties {
  float opacity = 1;
  float focus = 0;
  float mbAmount = 0;
  float mbAngle = 0;
  short method = 0;
};

class CObjectPlacement : public DTPlacementTransform {
 public:
  CObjectPlacement(CText* text, CPixel const& colour, DTCurveTransformation& curve);
  ~CObjectPlacement() override;
  CObjectPlacement(CObjectPlacement const&) = delete;
  CObjectPlacement& operator=(CObjectPlacement const&) = delete;

  // What the derived class draws; each false when a shape cannot be rendered.
  virtual bool RenderIntoMask(Vector2D const& offset, CMask8* mask, CRect const& rect,
                              DTAffine2D const& affine) = 0;
  virtual bool RenderShadow(CPicture* picture, CRect const& rect, DTAffine2D const& affine,
                            bool intoLayer) = 0;
  virtual bool RenderShadowMask(CMask8* mask, CRect const& rect, DTAffine2D const& affine) = 0;
  virtual bool RenderBody(CPicture* picture, CRect const& rect, DTAffine2D const& affine, bool intoLayer) = 0;
  virtual bool RenderBodyMask(CMask8* mask, CRect const& rect, DTAffine2D const& affine) = 0;
  // The placement-space lengths of one document pixel along x and y at the base point.
  virtual void OneDatabasePixel(float* x, float* y) const = 0;
  // Recomputes the bounds field.
  virtual void TransformUpdate() {}
  // Marks every part's cached bounds stale after the transform or the path changed.
  virtual void InvalidateCharacterBounds() {}

  void SetCompositeMethod(short m) { body_.method = m; }
  void SetShadowCompositeMethod(short m) { shadow_.method = m; }
  void SetShadowColor(CPixel const& c) { shadowColour_ = c; }
  // Patterns that stand for the body and the shadow colour while they hold one (the text owns
  // them; null: the colours alone).
  void SetFillPatterns(CColorPattern const* body, CColorPattern const* shadow) {
    bodyPattern_ = body;
    shadowPattern_ = shadow;
  }
  void SetShadowOpacity(float v) { shadow_.opacity = v; }
  void SetMBAngle(float v) { body_.mbAngle = v; }
  void SetShadowMBAngle(float v) { shadow_.mbAngle = v; }
  void SetFocus(float v);
  void SetMBAmount(float v);
  void SetShadowFocus(float v);
  void SetShadowMBAmount(float v);
  void SetShadowRequested(bool requested, bool outside) {
    shadowRequested_ = requested;
    shadowOutside_ = outside;
  }
  void ResetShadow();
  void Invalidate() {}

  void Translate(Vector2D const& d);
  void SetPosition(Vector2D const& p);
  void TranslateShadow(Vector2D const& d);
  void SetShadowOffset(Vector2D const& o);
  void GetShadowOffset(Vector2D& o) const { o = shadowOffset_; }
  void MoveBezier(Point const& p);
  void MoveBezier(Vector2D const& p);
  void GetCenter(Vector2D& c) const { curve_.GetCenter(c); }
  DTCurveTransformation& GetCurveTransformation() { return curve_; }
  // Replaces the master transform and rebuilds the affine from it.
  void SetMaster(DTMasterAffine2D const& m);
  DTMasterAffine2D const& GetMaster() const { return master_; }
  DTAffine2D const& GetAffine() const { return affine_; }

  void TransformPoint(Vector2D const& p, Vector2D& out, Vector2D const& origin) const override;
  void TransformShape(TShapePoint const& in, TShapePoint& out, Vector2D const& origin) const;

  void OneScreenPixel(float* x, float* y) const;
  void OriginBounds(DTBounds* b) const;
  void DefocusOutsize(DTBounds* b, bool shadow) const;
  void DefocusAndTranslate(DTBounds& b, bool shadow) const;

  bool RenderIntoPicture(CPicture* picture, CRect const& rect, DTAffine2D const& affine);
  void RenderBodyIntoLayer(CPicture& layer, CRect const& rect, DTAffine2D const& affine);
  void RenderShadowIntoLayer(CPicture& layer, CRect const& rect, DTAffine2D const& affine);
  bool RenderIntoMask8s(CMask8* body, CMask8* shadow, CRect const& rect, DTAffine2D const& affine,
                        bool& shadowIsOutside);

  // State the derived class and the text object read.
  TStandardProperties const& BodyProperties() const { return body_; }
  TStandardProperties const& ShadowProperties() const { return shadow_; }
  CPixel BodyColour() const { return bodyColour_; }
  CPixel ShadowColour() const { return shadowColour_; }
  bool ShadowRequested() const { return shadowRequested_; }
  bool ShadowActive() const { return shadowActive_; }
  bool InsideShadow() const { return insideShadow_; }
  DTBounds const& Bounds() const { return bounds_; }
  CMask8* BodyMask() const { return bodyMask_; }
  CMask8* ShadowMask() const { return shadowMask_; }
  CRect const& BodyMaskRect() const { return bodyMaskRect_; }
  CRect const& ShadowMaskRect() const { return shadowMaskRect_; }

 protected:
  void DeleteMasks();

  // The mask steps; each false on a failure, with its cache left empty.
  bool PrepareDefocusedMask(CMask8** cache, CRect* maskRect, DTAffine2D const& affine, bool* clipped,
                            Vector2D const& offset, float focus, CRect* extra);
  bool PrepareMotionBlurredMask(CMask8** cache, CRect* maskRect, DTAffine2D const& affine, bool* clipped,
                                Vector2D const& offset, float amount, float angle, CRect* extra);
  bool ClipInsideShadowMask(CMask8* body, CRect const& bodyRect, CMask8* shadow, CRect const& shadowRect);
  bool StoreMaskAsAlpha(CMask8* mask, CRect* maskRect, CPicture* picture, CRect const& pictureRect);
  bool CompositeMask(CMask8* mask, CRect* maskRect, CPicture* picture, CRect const& pictureRect,
                     CPixel const& colour, float opacity, short method, PatternFill const& fill);
  bool CopyInMask(CMask8* source, CRect* sourceRect, CMask8* target, CRect const& targetRect);
  bool CompositeInsideShadowMask(CMask8* bodyMask, CRect* bodyRect, CPicture* picture,
                                 CRect const& pictureRect, CPixel const& bodyColour, float bodyOpacity,
                                 CMask8* shadowMask, CRect* shadowRect, CPixel const& shadowColour,
                                 float shadowOpacity, PatternFill const& bodyFill,
                                 PatternFill const& shadowFill);

  bool shadowRequested_ = false;
  bool shadowOutside_ = false;
  DTMasterAffine2D master_;
  DTAffine2D affine_;
  bool bodyMaskClipped_ = false;
  bool shadowMaskClipped_ = false;
  bool insideShadow_ = false;
  bool shadowActive_ = false;
  CText* text_;
  CMask8* bodyMask_ = nullptr;
  CMask8* shadowMask_ = nullptr;
  CRect bodyMaskRect_{0, 0, 0, 0};
  CRect shadowMaskRect_{0, 0, 0, 0};
  CRect clip_{0, 0, 0, 0};
  Vector2D shadowOffset_{4, 4};
  TStandardProperties body_;
  TStandardProperties shadow_;
  CPixel bodyColour_;
  CPixel shadowColour_ = kPixelBlack;
  CColorPattern const* bodyPattern_ = nullptr;
  CColorPattern const* shadowPattern_ = nullptr;
  DTBounds bounds_;
  DTCurveTransformation& curve_;

 private:
  bool PrepareMask(CMask8** cache, CRect* maskRect, DTAffine2D const& affine, bool* clipped,
                   Vector2D const& offset, float amount, float angle, bool motion, CRect* extra);
  // Prepares the mask of the body or the shadow by its properties (focus first, then motion blur,
  // an unblurred mask when `always`).
  bool PrepareFor(bool shadow, DTAffine2D const& affine, bool always, CRect* extra);
};

// Blur amounts in target pixels, 16.16: round(scale x 36 x |amount| x 65536).
int32_t BlurRadius(float scale, float amount);
