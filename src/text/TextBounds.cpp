// The bounds of a text placement: what a render covers, what an edit redraws, the text box and
// the origin marker, in each of the three ways the layout follows the path.
#include <cmath>

#include "picture/model/TextCruiser.h"
#include "picture/records/OffsetAffine2D.h"
#include "text/TextPlacement.h"
#include "text_outline/Font.h"

namespace {

// Limits the recursion in LineBounds: 16 halvings cut a line into at most 65536 chords.
constexpr int kMostHalvings = 16;

bool Finite(Vector2D const& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Splits the line until its mapped middle lies within 0.25 of the middle of its chord. F gives the
// points that go into out, while A is applied only to measure that distance. Mapped ends (0, 0)
// and (10, 0) with a middle at (5, 0.2) count as flat; a middle at (5, 1) is split again.
void LineBounds(Vector2D& a, Vector2D& b, DTFullTransform const& F, DTAffine2D const& A, DTBounds& out,
                int depth) {
  Vector2D fa, fb, fm;
  const Vector2D mid = (a + b) * 0.5f;
  F.TransformPoint(a, fa);
  F.TransformPoint(b, fb);
  F.TransformPoint(mid, fm);
  // Transform changes its argument in place, so it works on copies and fa and fb stay as F gave
  // them.
  Vector2D P = fa, Q = fb, M = fm;
  A.Transform(P);
  A.Transform(Q);
  A.Transform(M);
  const float deviation = ((P + Q) * 0.5f - M).GetNorm();
  // A mapping that is not finite never becomes flat: take the chord.
  if (deviation < 0.25f || depth >= kMostHalvings || !Finite(P) || !Finite(Q) || !Finite(M)) {
    out.Nullify();
    out.AddPoint(fa);
    out.AddPoint(fb);
    return;
  }
  // The recursive calls take their ends by non-const reference, which the const mid cannot bind
  // to.
  Vector2D m = mid;
  DTBounds first, second;
  LineBounds(a, m, F, A, first, depth + 1);
  LineBounds(m, b, F, A, second, depth + 1);
  out = first;
  out.Add(second);
}

}  // namespace

void TransformedLinePictureBounds(Vector2D& a, Vector2D& b, DTFullTransform const& F,
                                  DTAffine2D const& affine, DTBounds& out) {
  LineBounds(a, b, F, affine, out, 0);
}

// Computed once and kept until boundsValid_ is cleared, so whatever alters the mapping or the
// shapes must clear it. The wings are included because a Bezier segment stays within the hull of
// its control points; the box may therefore be larger than the outline.
DTBounds const& CCharacter::BoundsAfterCurveTransform() {
  if (boundsValid_) return bounds_;
  bounds_.Nullify();
  const Vector2D middle = GetMiddlePoint();
  for (uint32_t i = 0; i < shapes_.GetElemCount(); ++i) {
    DTShape* s = shapes_[i];
    // The loop includes pointCount itself, so a shape must hold pointCount + 1 points; one without
    // points is skipped.
    for (int k = 0; s->points && k <= s->pointCount; ++k) {
      TShapePoint mapped;
      placement_->TransformShape(s->points[k], mapped, middle);
      bounds_.AddPoint(mapped.anchor);
      bounds_.AddPoint(mapped.wing1);
      bounds_.AddPoint(mapped.wing2);
    }
  }
  boundsValid_ = true;
  return bounds_;
}

void CCharacter::GetCharacterTextAndShadowBounds(DTBounds& b) {
  b = BoundsAfterCurveTransform();
  // Copied before the body's blur widens b, so that the shadow is widened by its own blur only.
  DTBounds shadow = b;
  placement_->DefocusOutsize(&b, false);
  if (placement_->ShadowRequested() && !shadow.Null()) {
    placement_->DefocusAndTranslate(shadow, true);
    b.Add(shadow);
  }
}

void CTextPlacement::GetTextBoundsNoBlur(DTBounds& b) {
  b.Nullify();
  for (uint32_t i = 0; i < Count(); ++i) b.Add(characters_[i]->BoundsAfterCurveTransform());
}

// The address decides which blur applies: p has to be shadow_ itself, as a copy of it would get
// the body's.
void CTextPlacement::ExtendBoundsWithBlur(DTBounds& b, TStandardProperties const& p) const {
  DefocusOutsize(&b, &p == &shadow_);
}

void CTextPlacement::GetTextDisplayBounds(DTBounds& b) {
  GetTextBoundsNoBlur(b);
  ExtendBoundsWithBlur(b, body_);
}

void CTextPlacement::GetShadowDisplayBounds(DTBounds& b) {
  GetTextBoundsNoBlur(b);
  b.Translate(shadowOffset_);
  ExtendBoundsWithBlur(b, shadow_);
}

// Covers all that an edit may have to redraw: text, shadow, caret and origin marker. The text box
// and the path handles are added only when there is a view transform, which they need for their
// scale.
void CTextPlacement::GetDisplayBounds(DTBounds* b) {
  GetTextDisplayBounds(*b);
  if (shadowRequested_) {
    DTBounds shadow;
    GetShadowDisplayBounds(shadow);
    b->Add(shadow);
  }
  DTBounds caret, origin;
  CalculateCaretBounds(&caret);
  b->Add(caret);
  CalculateOriginBounds(&origin);
  b->Add(origin);
  if (text_)
    if (COffsetAffine2D const* view = text_->GetViewTransform()) {
      DTAffine2D A;
      A.Init(view);
      DTBounds box;
      CalculateTextBoxBounds(&box, A);
      b->Add(box);
      DTBounds handles;
      curve_.BezierPictureBounds(handles, A.GetScale());
      b->Add(handles);
    }
}

// A line is 36 x leading high, three quarters above the baseline: 27 above and 9 below at leading
// 1. A return gets a box of no width.
void CTextPlacement::CharacterBox(uint32_t i, DTBounds& box) {
  const float h = 36 * leading_;
  CCharacter* c = characters_[i];
  const Vector2D p = c->GetCharPoint();
  box.Nullify();
  if (c->IsReturn()) {
    box.AddPoint(Vector2D(p.x, p.y - 0.75f * h));
    box.AddPoint(Vector2D(p.x, p.y + 0.25f * h));
    return;
  }
  float w = c->GetWidth();
  if (i + 1 < Count()) {
    CCharacter* next = characters_[i + 1];
    // Tracking and kerning belong to the gap before the next character, so the last one gets
    // neither. Kerning counts in 65536ths of the 36-unit size: -4096 narrows the box by 2.25.
    if (!next->IsReturn()) w += 36 * tracking_;
    if (c->GetFont()) w += float(c->GetFont()->GetKerningOffset(c->GetCode(), next->GetCode())) * 36 / 65536;
  }
  box.AddPoint(Vector2D(p.x, p.y - 0.75f * h));
  box.AddPoint(Vector2D(p.x + w, p.y + 0.25f * h));
}

void CTextPlacement::CalculatePlacementSpaceTextBounds(DTBounds& b) {
  float px, py;
  OneScreenPixel(&px, &py);
  const float h = 36 * leading_;
  b.Nullify();
  if (Empty()) {
    b.left = basePoint_.x;
    b.top = basePoint_.y - 0.75f * h;
    b.right = std::fmax(basePoint_.x, caretPoint_.x + px);
    b.bottom = lineStart_.y + 0.25f * h;
  } else {
    for (uint32_t i = 0; i < Count(); ++i) {
      DTBounds box;
      CharacterBox(i, box);
      b.Add(box);
    }
    // After a final return the caret's line holds no characters, so its height is added at the
    // left edge, one line further down.
    CCharacter* last = characters_[Count() - 1];
    if (last->IsReturn()) {
      const float y = last->GetCharPoint().y + h;
      b.AddPoint(Vector2D(basePoint_.x, y - 0.75f * h));
      b.AddPoint(Vector2D(basePoint_.x, y + 0.25f * h));
    }
  }
  // A negative inset widens the box, here by three screen pixels on each side.
  b.Inset(-3 * px, -3 * py);
}

// Mode 0 maps the whole box at once. In mode 2 each character is mapped about its own middle, so
// the boxes are mapped one by one and joined. In any other mode straight edges can bend, so each
// of the four is followed along its mapped course.
void CTextPlacement::CalculateTextBoxBounds(DTBounds* out, DTAffine2D const& A) {
  const int mode = text_ ? text_->GetCurveMode() : 0;
  out->Nullify();
  if (mode == 2) {
    float px, py;
    OneScreenPixel(&px, &py);
    for (uint32_t i = 0; i < Count(); ++i) {
      CCharacter* c = characters_[i];
      if (c->IsReturn()) continue;
      DTBounds box, mapped;
      CharacterBox(i, box);
      box.Inset(-px, -py);
      TransformBounds(box, mapped, c->GetMiddlePoint());
      out->Add(mapped);
    }
    return;
  }
  DTBounds box;
  CalculatePlacementSpaceTextBounds(box);
  DTFullTransform F(*this, Vector2D(0, 0), basePoint_);
  if (mode == 0) {
    F.TransformBounds(box, *out);
    return;
  }
  Vector2D corners[4];
  box.GetPoints(corners[0], corners[1], corners[2], corners[3]);
  for (int k = 0; k < 4; ++k) {
    DTBounds edge;
    TransformedLinePictureBounds(corners[k], corners[(k + 1) % 4], F, A, edge);
    out->Add(edge);
  }
}

void CTextPlacement::CalculateOriginBounds(DTBounds* b) {
  // Dividing by the scale cancels the one applied by the mapping, so the marker does not grow with
  // the text: at leading 1 and scale 2 an arm is 2.7 here and 5.4 once scaled.
  const float s = 36 * leading_ / affine_.GetScale();
  const Vector2D base = basePoint_;
  DTFullTransform F(*this, Vector2D(0, 0), basePoint_);
  const Vector2D points[4] = {base + Vector2D(0, -0.15f * s), base + Vector2D(0, 0.15f * s),
                              base + Vector2D(-0.15f * s, 0), base + Vector2D(0.15f * s, 0)};
  b->Nullify();
  for (Vector2D const& p : points) {
    Vector2D q;
    F.TransformPoint(p, q);
    b->AddPoint(q);
  }
}
