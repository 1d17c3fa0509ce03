// What an edited text shows over itself: the caret or the highlight of the selected characters, the
// cross at the base point, the text box and the handles of its path, in fixed colours.
#include <algorithm>
#include <cmath>

#include "picture/model/TextCruiser.h"
#include "raster/Picture.h"
#include "shapes/float/AALine.h"
#include "shapes/float/FloatRender.h"
#include "text/TextPlacement.h"
#include "text_outline/OutlineState.h"

namespace {

// Halving a bent line stops here even where the mapping never becomes flat.
constexpr int kMostLineHalvings = 16;
// The highlight is laid on as layer composite method 17 lays colour.
constexpr short kHighlightLayerMethod = 17;

bool Finite(Vector2D const& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// F runs first and A second: F applies the text's own mapping, bend included, and A carries the
// result on to target pixels. In the other order the text's mapping would be fed pixel
// coordinates.
Vector2D Mapped(Vector2D const& p, DTFullTransform const& F, DTAffine2D const& A) {
  Vector2D out;
  F.TransformPoint(p, out);
  A.Transform(out);
  return out;
}

// Whether document bounds mapped by A miss the picture rectangle (or are not numbers).
bool OutsideRect(DTBounds b, DTAffine2D const& A, CRect const& rect) {
  if (b.Null()) return true;
  A.TransformBounds(&b);
  // Tested before ConvertToRect, so a NaN or infinite edge is not turned into a rectangle and
  // compared. A box that cannot be judged counts as outside, and the callers then skip their
  // drawing.
  if (!(std::isfinite(b.left) && std::isfinite(b.top) && std::isfinite(b.right) && std::isfinite(b.bottom)))
    return true;
  CRect r;
  b.ConvertToRect(&r);
  return r.Outside(rect);
}

// Splits the segment before mapping and maps the ends and middle of every piece, so the drawn line
// follows the bend. The flatness test compares the middle of the mapped chord with the mapped
// middle: for ends (0,0) and (10,0), a middle at (5,0.2) is 0.2 off and gives one straight line,
// while (5,3) gives two halves. Depth runs from 0 to 16, which caps one segment at 65536 pieces.
void BentLine(CAALine& line, Vector2D const& a, Vector2D const& b, DTFullTransform const& F,
              DTAffine2D const& A, float width, uint32_t colour, int depth) {
  const Vector2D mid = (a + b) * 0.5f;
  const Vector2D P = Mapped(a, F, A), Q = Mapped(b, F, A), M = Mapped(mid, F, A);
  // A piece through a point that maps nowhere is left out: it would never become flat.
  if (!Finite(P) || !Finite(Q) || !Finite(M)) return;
  if (((P + Q) * 0.5f - M).GetNorm() < 0.25f || depth >= kMostLineHalvings) {
    line.LineTo(P.x, P.y, Q.x, Q.y, width, colour);
    return;
  }
  BentLine(line, a, mid, F, A, width, colour, depth + 1);
  BentLine(line, mid, b, F, A, width, colour, depth + 1);
}

// The corners arrive with the text's mapping done but A still to be applied, so the bounds are
// gathered in that same space and A is handed on to the renderer.
void Quad(CScanConverterBase* sc, Vector2D const (&q)[4], CPixel colour, short method, DTAffine2D const& A,
          CPicture* picture, CRect const& rect) {
  DTBounds b;
  for (Vector2D const& p : q) b.AddPoint(p);
  DTRenderQuadrilateralIntoPicture(sc, b, q[0], q[1], q[2], q[3], colour, 1.0f, method, A, picture, rect);
}

}  // namespace

void DrawTransformedLine(CAALine& line, Vector2D& a, Vector2D& b, DTFullTransform const& F,
                         DTAffine2D const& affine, long width, unsigned long colour) {
  BentLine(line, a, b, F, affine, float(width), uint32_t(colour), 0);
}

// The line drawer and the quadrilaterals both take picture pixels, clipped to rect.
bool CTextPlacement::RenderSelectionIntoPicture(CPicture* picture, CRect const& rect,
                                                DTAffine2D const& affine) {
  // No picture counts as success. The calls below are in stacking order: caret or highlight first,
  // then the cross, the box and the path over them.
  if (!picture) return true;
  if (!RenderCaretIntoPicture(picture, rect, affine)) return false;
  if (!RenderOriginIntoPicture(picture, rect, affine)) return false;
  RenderTextBoundsIntoPicture(picture, rect, affine);
  curve_.RenderBezierIntoPicture(picture, rect, affine);
  return true;
}

bool CTextPlacement::RenderCaretIntoPicture(CPicture* picture, CRect const& rect, DTAffine2D const& affine) {
  // A highlight or caret is h high, three quarters above the character's point and one quarter
  // below. With leading_ 1, h is 36, so a point at y 100 gives 73 to 109.
  const float h = 36 * leading_;
  const int mode = text_ ? text_->GetCurveMode() : 0;
  const DTFullTransform F(*this, Vector2D(0, 0), basePoint_);
  CScanConverterBase* sc = the_scan_converter;
  if (selStart_ != selEnd_) {
    if (!sc) return true;
    const CPixel colour{kSelectionHighlightColour};
    const short method = convert_composite_method(kHighlightLayerMethod);
    // The selection may run backwards and may reach past the text. Start 7 and end 3 with 5
    // characters give from 3 and to 5, so characters 3 and 4 are highlighted.
    const uint32_t from = std::min(selStart_, selEnd_), to = std::min(std::max(selStart_, selEnd_), Count());
    for (uint32_t i = from; i < to; ++i) {
      CCharacter* c = characters_[i];
      if (c->IsReturn()) continue;
      DTBounds box;
      CharacterBox(i, box);
      const Vector2D p = c->GetCharPoint();
      const float w = box.right - box.left;
      Vector2D q[4] = {{p.x, p.y - 0.75f * h},
                       {p.x + w, p.y - 0.75f * h},
                       {p.x + w, p.y + 0.25f * h},
                       {p.x, p.y + 0.25f * h}};
      // In these modes the sides of the box may bend, so the unmapped corners go to the renderer
      // together with F. In modes 0 and 2 mapping the four corners here is enough.
      if (mode != 0 && mode != 2) {
        DTBounds b;
        for (Vector2D const& v : q) b.AddPoint(v);
        DTRenderTransformedQuadrilateralIntoPicture(sc, b, q[0], q[1], q[2], q[3], colour, 1.0f, method, F,
                                                    affine, picture, rect);
        continue;
      }
      // In mode 2 each character is mapped about its own middle point; in mode 0 they share the
      // base point.
      const DTFullTransform own(*this, Vector2D(0, 0), mode == 2 ? c->GetMiddlePoint() : basePoint_);
      // The input is a copy because v is also the output, and writing x must not disturb the
      // computation of y.
      for (Vector2D& v : q) own.TransformPoint(Vector2D(v), v);
      Quad(sc, q, colour, method, affine, picture, rect);
    }
    return true;
  }
  // The blink state matters to the caret alone; a highlight has already returned above.
  if (!caretVisible_) return true;
  Vector2D origin = basePoint_;
  // Mode 2 maps the caret about the character that follows it. At the end of the text there is
  // none, so the right end of the last character serves: its point plus its width. An empty text
  // keeps the base point.
  if (mode == 2 && Count() > 0) {
    if (selStart_ < Count()) {
      origin = characters_[selStart_]->GetCharPoint();
    } else {
      CCharacter* last = characters_[Count() - 1];
      origin = last->GetCharPoint() + Vector2D(last->GetWidth(), 0);
    }
  }
  const DTFullTransform T(*this, Vector2D(0, 0), origin);
  Vector2D top, bottom;
  T.TransformPoint(caretPoint_ + Vector2D(0, -0.75f * h), top);
  T.TransformPoint(caretPoint_ + Vector2D(0, 0.25f * h), bottom);
  DTBounds b;
  b.AddPoint(top);
  b.AddPoint(bottom);
  // One target pixel in units before affine, 0.5 at scale 2. An upright caret has bounds of no
  // width, and growing them keeps it from being judged outside the rectangle.
  const float grow = 1 / affine.GetScale();
  b.Inset(-grow, -grow);
  // OutsideRect applies affine itself, so the ends are mapped only after this test.
  if (OutsideRect(b, affine, rect)) return true;
  affine.Transform(top);
  affine.Transform(bottom);
  // The line drawer is given the address of clip_, so clip_ has to keep this value until the last
  // LineTo.
  clip_ = rect;
  CAALine line;
  line.SetContext(picture, &clip_);
  line.LineTo(top.x, top.y, bottom.x, bottom.y, 65536.0f, kDecorationColour);
  return true;
}

bool CTextPlacement::RenderOriginIntoPicture(CPicture* picture, CRect const& rect, DTAffine2D const& affine) {
  // Each arm reaches 0.15 line heights of target pixels either side, whatever the zoom and size.
  const float s = 36 * leading_ / (affine.GetScale() * affine_.GetScale());
  const Vector2D base = basePoint_;
  const DTFullTransform F(*this, Vector2D(0, 0), basePoint_);
  // With leading_ 1 and both scales 2, s is 9 and an arm reaches 1.35 units; times 4 that is 5.4
  // target pixels, the same as at scale 1.
  const Vector2D ends[4] = {base + Vector2D(0, -0.15f * s), base + Vector2D(0, 0.15f * s),
                            base + Vector2D(-0.15f * s, 0), base + Vector2D(0.15f * s, 0)};
  Vector2D mapped[4];
  DTBounds b;
  for (int i = 0; i < 4; ++i) {
    F.TransformPoint(ends[i], mapped[i]);
    b.AddPoint(mapped[i]);
    affine.Transform(mapped[i]);
  }
  if (OutsideRect(b, affine, rect)) return true;
  clip_ = rect;
  CAALine line;
  line.SetContext(picture, &clip_);
  line.LineTo(mapped[0].x, mapped[0].y, mapped[1].x, mapped[1].y + 1, 65536.0f, kDecorationColour);
  line.LineTo(mapped[2].x, mapped[2].y, mapped[3].x + 1, mapped[3].y, 65536.0f, kDecorationColour);
  return true;
}

// The frame depends on the mode: one box per character in mode 2, one straight box in mode 0, and
// otherwise four edges drawn as bent lines. The first two need the scan converter and draw nothing
// without it.
bool CTextPlacement::RenderTextBoundsIntoPicture(CPicture* picture, CRect const& rect,
                                                 DTAffine2D const& affine) {
  CScanConverterBase* sc = the_scan_converter;
  const int mode = text_ ? text_->GetCurveMode() : 0;
  const CPixel colour{kDecorationColour};
  float px, py;
  OneScreenPixel(&px, &py);
  if (mode == 2) {
    if (!sc) return true;
    for (uint32_t i = 0; i < Count(); ++i) {
      CCharacter* c = characters_[i];
      if (c->IsReturn()) continue;
      DTBounds box;
      CharacterBox(i, box);
      box.Inset(-px, -py);
      const DTFullTransform own(*this, Vector2D(0, 0), c->GetMiddlePoint());
      DTRenderHollowRectIntoPicture(sc, box, own, px, py, colour, 1.0f, 0, affine, picture, rect);
    }
    return true;
  }
  DTBounds box;
  CalculatePlacementSpaceTextBounds(box);
  const DTFullTransform F(*this, Vector2D(0, 0), basePoint_);
  if (mode == 0) {
    if (sc) DTRenderHollowRectIntoPicture(sc, box, F, px, py, colour, 1.0f, 0, affine, picture, rect);
    return true;
  }
  Vector2D corners[4];
  box.GetPoints(corners[0], corners[1], corners[2], corners[3]);
  // A bent edge can bulge beyond its two corners, so the bounds of the four edges are joined
  // instead of taking the corners alone. The corners must run round the box, since k and k + 1 are
  // taken as one edge.
  DTBounds bent;
  for (int k = 0; k < 4; ++k) {
    DTBounds edge;
    TransformedLinePictureBounds(corners[k], corners[(k + 1) % 4], F, affine, edge);
    bent.Add(edge);
  }
  if (OutsideRect(bent, affine, rect)) return true;
  clip_ = rect;
  CAALine line;
  line.SetContext(picture, &clip_);
  for (int k = 0; k < 4; ++k)
    DrawTransformedLine(line, corners[k], corners[(k + 1) % 4], F, affine, 65536, kDecorationColour);
  return true;
}
