// Drawing the characters through the program's one scan converter: every character about its
// middle point, the body at no offset and the shadow at the shadow offset.
#include <cmath>

#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "raster/Queue.h"
#include "shapes/float/FloatRender.h"
#include "shapes/float/PatternFill.h"
#include "text/TextPlacement.h"
#include "text_outline/OutlineState.h"

namespace {
// The global is read at each call and no copy is kept, so a converter installed between two
// drawings is the one used next.
CScanConverterBase* Converter() { return the_scan_converter; }
}  // namespace

// Draws the shapes in list order and stops at the first that fails. Nothing here takes back the
// shapes already drawn; the false result goes up through RenderBody, which then leaves out the
// remaining characters.
bool CCharacter::RenderIntoPicture(CPicture* picture, CRect const& rect, DTAffine2D const& affine,
                                   short method, bool intoLayer, PatternFill const* fill) {
  // One transform serves every shape of the character, so its separate outlines keep their places
  // relative to each other as they turn or stretch about the shared middle point.
  DTFullTransform F(*placement_, Vector2D(0, 0), GetMiddlePoint());
  for (uint32_t i = 0; i < shapes_.GetElemCount(); ++i)
    if (!DTRenderShapeIntoPicture(Converter(), shapes_[i], method, F, affine, picture, rect, intoLayer, fill))
      return false;
  return true;
}

// The shadow has no outlines of its own: it borrows the body's, giving each shape the shadow's
// colour and opacity for one drawing call. During that call the shape holds the wrong values for
// the body, so the two must not be drawn from the same character at once.
bool CCharacter::RenderIntoPictureShadow(CPicture* picture, CRect const& rect, DTAffine2D const& affine,
                                         CPixel const& colour, float opacity, short method, bool intoLayer,
                                         PatternFill const* fill) {
  Vector2D offset;
  placement_->GetShadowOffset(offset);
  DTFullTransform F(*placement_, offset, GetMiddlePoint());
  for (uint32_t i = 0; i < shapes_.GetElemCount(); ++i) {
    DTShape* s = shapes_[i];
    const CPixel ownColour = s->fillColor;
    const float ownOpacity = s->fillOpacity;
    s->fillColor = colour;
    s->fillOpacity = opacity;
    const bool done =
        DTRenderShapeIntoPicture(Converter(), s, method, F, affine, picture, rect, intoLayer, fill);
    // Put back before the result is tested, so that a failed drawing does not leave the body with
    // the shadow's colour and opacity.
    s->fillColor = ownColour;
    s->fillOpacity = ownOpacity;
    if (!done) return false;
  }
  return true;
}

// Body and shadow go to the converter in one call per shape. The shadow's colour, opacity and
// method travel as arguments, so here the shape's own fields need no saving and restoring. Both
// methods pass through convert_composite_method first.
bool CCharacter::RenderInsideShadowIntoPicture(CPicture* picture, CRect const& rect, DTAffine2D const& affine,
                                               short bodyMethod, CMask8* shadowMask, CRect* shadowRect,
                                               CPixel const& shadowColour, float shadowOpacity,
                                               short shadowMethod, PatternFill const* fill,
                                               PatternFill const* shadowFill) {
  DTFullTransform F(*placement_, Vector2D(0, 0), GetMiddlePoint());
  for (uint32_t i = 0; i < shapes_.GetElemCount(); ++i)
    if (!DTRenderInsideShadowShapeIntoPicture(Converter(), shapes_[i], convert_composite_method(bodyMethod),
                                              F, affine, picture, rect, shadowMask, shadowRect, shadowColour,
                                              shadowOpacity, convert_composite_method(shadowMethod), fill,
                                              shadowFill))
      return false;
  return true;
}

// The offset alone tells body from shadow: zero marks where the body falls, the shadow offset
// where the shadow does. Colour and opacity play no part, so the shapes are left as they are. The
// result is true in every case.
bool CCharacter::RenderIntoMask(Vector2D const& offset, CMask8* mask, CRect const& rect,
                                DTAffine2D const& affine) {
  DTFullTransform F(*placement_, offset, GetMiddlePoint());
  for (uint32_t i = 0; i < shapes_.GetElemCount(); ++i)
    DTRenderShapeIntoMask(Converter(), shapes_[i], F, affine, mask, rect);
  return true;
}

bool CCharacter::RenderIntoMaskShadow(CMask8* mask, CRect const& rect, DTAffine2D const& affine) {
  Vector2D offset;
  placement_->GetShadowOffset(offset);
  return RenderIntoMask(offset, mask, rect, affine);
}

bool CTextPlacement::RenderBody(CPicture* picture, CRect const& rect, DTAffine2D const& affine,
                                bool intoLayer) {
  // Both fills are built once for this drawing's affine and lent to the characters by pointer, so
  // they have to live until the loop ends.
  const PatternFill fill(bodyPattern_, affine), shadowFill(shadowPattern_, affine);
  for (uint32_t i = 0; i < Count(); ++i) {
    CCharacter* c = characters_[i];
    // The combined route is taken only when insideShadow_ is set and the drawing is not into a
    // layer; with intoLayer the body is drawn by itself. The shadow mask and its rectangle belong
    // to the placement, so all the characters work with the same ones.
    const bool done = insideShadow_ && !intoLayer
                          ? c->RenderInsideShadowIntoPicture(picture, rect, affine, body_.method, shadowMask_,
                                                             &shadowMaskRect_, shadowColour_, shadow_.opacity,
                                                             shadow_.method, &fill, &shadowFill)
                          : c->RenderIntoPicture(picture, rect, affine, body_.method, intoLayer, &fill);
    if (!done) return false;
  }
  return true;
}

bool CTextPlacement::RenderShadow(CPicture* picture, CRect const& rect, DTAffine2D const& affine,
                                  bool intoLayer) {
  const PatternFill fill(shadowPattern_, affine);
  for (uint32_t i = 0; i < Count(); ++i)
    if (!characters_[i]->RenderIntoPictureShadow(picture, rect, affine, shadowColour_, shadow_.opacity,
                                                 shadow_.method, intoLayer, &fill))
      return false;
  return true;
}

bool CTextPlacement::RenderIntoMask(Vector2D const& offset, CMask8* mask, CRect const& rect,
                                    DTAffine2D const& affine) {
  for (uint32_t i = 0; i < Count(); ++i) characters_[i]->RenderIntoMask(offset, mask, rect, affine);
  return true;
}

bool CTextPlacement::RenderBodyMask(CMask8* mask, CRect const& rect, DTAffine2D const& affine) {
  return RenderIntoMask(Vector2D(0, 0), mask, rect, affine);
}

bool CTextPlacement::RenderShadowMask(CMask8* mask, CRect const& rect, DTAffine2D const& affine) {
  return RenderIntoMask(shadowOffset_, mask, rect, affine);
}

// Measures how long a step of one unit along each axis becomes under the transform and gives the
// reciprocal: if the step in x comes out 4 long, *x is 0.25. Subtracting p0 cancels any shift, and
// the norm makes the direction of the step irrelevant. Both lengths are divisors, so neither axis
// may be flattened to nothing.
void CTextPlacement::OneDatabasePixel(float* x, float* y) const {
  DTFullTransform F(*this, Vector2D(0, 0), basePoint_);
  Vector2D p0, p1, p2;
  F.TransformPoint(basePoint_, p0);
  F.TransformPoint(basePoint_ + Vector2D(1, 0), p1);
  F.TransformPoint(basePoint_ + Vector2D(0, 1), p2);
  *x = 1 / (p1 - p0).GetNorm();
  *y = 1 / (p2 - p0).GetNorm();
}

namespace {

void AppendToName(shape* s, long code) { s->name += TKVStringUTF8(char(code & 0xFF)); }

}  // namespace

// Uses the same zero-offset transform about each middle point as the drawing does, so the shapes
// land where the body is drawn. An outline for which ConvertToShape gives null is passed over, and
// the group may end with fewer members than there are outlines.
void CTextPlacement::GenerateShapesBody(canvas* doc, cruiser_group* group) {
  for (uint32_t i = 0; i < Count(); ++i) {
    CCharacter* c = characters_[i];
    DTFullTransform F(*this, Vector2D(0, 0), c->GetMiddlePoint());
    for (uint32_t k = 0; k < c->Shapes().GetElemCount(); ++k) {
      DTShape* s = c->Shapes()[k];
      // This stays set on the outline afterwards. The shadow pass writes its own method before
      // converting, so neither pass depends on which of them ran first.
      s->SetMethodBits(body_.method);
      if (shape* made = s->ConvertToShape(doc, F)) {
        insqueue(group->members.prev, made);
        AppendToName(made, c->GetCode());
      }
    }
  }
}

void CTextPlacement::GenerateShapesShadow(canvas* doc, cruiser_group* group) {
  for (uint32_t i = 0; i < Count(); ++i) {
    CCharacter* c = characters_[i];
    DTFullTransform F(*this, shadowOffset_, c->GetMiddlePoint());
    for (uint32_t k = 0; k < c->Shapes().GetElemCount(); ++k) {
      DTShape* s = c->Shapes()[k];
      // Only colour and opacity are saved, because the body pass reads them from the outline
      // without setting them; the method bits it sets anew.
      const CPixel ownColour = s->fillColor;
      const float ownOpacity = s->fillOpacity;
      s->SetMethodBits(shadow_.method);
      s->fillColor = shadowColour_;
      s->fillOpacity = shadow_.opacity;
      shape* made = s->ConvertToShape(doc, F);
      s->fillColor = ownColour;
      s->fillOpacity = ownOpacity;
      if (made) {
        insqueue(group->members.prev, made);
        AppendToName(made, c->GetCode());
      }
    }
  }
}
