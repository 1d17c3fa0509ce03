/*
 * Keeps an object's placement and turns its body and shadow into picture pixels, layer alpha or
 * coverage masks. Each render entry stores its target rectangle in clip_, has PrepareFor build the
 * masks that blur or an inside shadow needs, and then composites or copies them, or leaves an
 * unblurred part to the derived class. A mask is only meaningful together with its rectangle,
 * which is in target coordinates. Its pixels are rendered anew at each preparation, and only the
 * storage is reused. RenderIntoPicture refreshes bounds_ first; the other entries take it as it
 * stands.
 */
#include "text/ObjectPlacement.h"

#include <cmath>
#include <new>

#include "kvcore/memory/KVMemory.h"
#include "kvcore/memory/KVMemorySaver.h"
#include "picture/model/TextCruiser.h"
#include "picture/records/OffsetAffine2D.h"
#include "raster/Mask8.h"
#include "raster/math/FixedConversions.h"
#include "raster/Picture.h"
#include "raster/RasterTypes.h"
#include "raster/combine/ScanComposite.h"
#include "shapes/float/FloatRender.h"
#include "shapes/float/PatternFill.h"

namespace {

int32_t RoundHalfUp(double v) { return HeldRoundHalfUp(v); }
// Opacity in 16.16: 1 gives 65536 and 0.5 gives 32768.
int32_t OpacityFixed(float opacity) { return RoundHalfUp(double(opacity) * 65536.0); }

// A mask rectangle has integer edges, so it can follow a move by (2,-3) but not one by (0.5,0).
bool WholeUnits(Vector2D const& d) { return d.x == std::floor(d.x) && d.y == std::floor(d.y); }

// Both callers test WholeUnits first, so the casts lose nothing.
void MoveRect(CRect& r, Vector2D const& d) {
  const long dx = long(d.x), dy = long(d.y);
  r.left += dx, r.right += dx;
  r.top += dy, r.bottom += dy;
}

// The overlap of two rectangles, false when there is none.
bool Overlap(CRect const& a, CRect const& b, CRect& out) {
  if (a.Outside(b)) return false;
  out = a;
  out.Intersect(b);
  return out.Width() > 0 && out.Height() > 0;
}

// The rectangle takes height before width; AtOrigin(200, 100) is 200 wide and 100 high.
CRect AtOrigin(long width, long height) { return CRect(0, 0, height, width); }

}  // namespace

// The factor 36 undoes the division made by the setters. SetFocus(9) stores 0.25, which at scale 2
// gives 18 pixels, or 1179648.
int32_t BlurRadius(float scale, float amount) {
  return RoundHalfUp(double(scale) * 36.0 * std::fabs(double(amount)) * 65536.0);
}

// The curve is held by reference and must outlive the placement. The null bounds make the render
// entries draw nothing until a derived class has computed real ones.
CObjectPlacement::CObjectPlacement(CText* text, CPixel const& colour, DTCurveTransformation& curve)
    : text_(text), bodyColour_(colour), curve_(curve) {
  const double origin[2] = {0, 0};
  master_.Init(false, false, 1, 1, 0, 1, 0, origin);
  bounds_.Nullify();
}

CObjectPlacement::~CObjectPlacement() { DeleteMasks(); }

// Nulling both pointers lets this be called again, as the destructor does. The rectangles and
// clipped flags keep their last values.
void CObjectPlacement::DeleteMasks() {
  delete bodyMask_;
  delete shadowMask_;
  bodyMask_ = shadowMask_ = nullptr;
}

// A zero focus frees the mask even while motion blur is set; the next PrepareFor that needs one
// allocates it again.
void CObjectPlacement::SetFocus(float v) {
  body_.focus = v / 36;
  if (36 * v == 0) {
    delete bodyMask_;
    bodyMask_ = nullptr;
  }
}

void CObjectPlacement::SetMBAmount(float v) {
  body_.mbAmount = v / 36;
  if (36 * v == 0) {
    delete bodyMask_;
    bodyMask_ = nullptr;
  }
}

// An inside shadow needs its mask even without blur, so only a drop shadow gives it up here.
void CObjectPlacement::SetShadowFocus(float v) {
  shadow_.focus = v / 36;
  if (36 * v == 0 && !insideShadow_) {
    delete shadowMask_;
    shadowMask_ = nullptr;
  }
}

void CObjectPlacement::SetShadowMBAmount(float v) {
  shadow_.mbAmount = v / 36;
  if (36 * v == 0 && !insideShadow_) {
    delete shadowMask_;
    shadowMask_ = nullptr;
  }
}

// A requested change takes effect only here; until then rendering follows the old state. Requested
// and outside gives a drop shadow, requested and not outside an inside shadow, and not requested
// clears both flags.
void CObjectPlacement::ResetShadow() {
  shadowActive_ = shadowRequested_;
  insideShadow_ = shadowRequested_ && !shadowOutside_;
}

// The affine is rebuilt before the character bounds are invalidated, so whatever recomputes them
// sees the new transform.
void CObjectPlacement::SetMaster(DTMasterAffine2D const& m) {
  master_ = m;
  affine_.Master(&master_);
  InvalidateCharacterBounds();
}

// A pure move shifts bounds_ instead of waiting for a recomputation. Master, affine and bounds
// follow any distance, the mask rectangles only one in whole units.
void CObjectPlacement::Translate(Vector2D const& d) {
  master_.offset[0] += d.x;
  master_.offset[1] += d.y;
  affine_.Master(&master_);
  InvalidateCharacterBounds();
  bounds_.Translate(d);
  if (!WholeUnits(d)) return;
  // A clipped mask lacks the part that lay outside the clip, so its rectangle is not moved along.
  // The shadow moves here too, because its offset is relative to the body.
  if ((shadow_.focus > 0 || shadow_.mbAmount > 0 || insideShadow_) && !shadowMaskClipped_)
    MoveRect(shadowMaskRect_, d);
  if ((body_.focus != 0 || body_.mbAmount != 0) && !bodyMaskClipped_) MoveRect(bodyMaskRect_, d);
}

// Goes through Translate so that bounds and mask rectangles follow: from (10,5) to (12,5) is a
// move by (2,0).
void CObjectPlacement::SetPosition(Vector2D const& p) {
  Translate(Vector2D(float(p.x - master_.offset[0]), float(p.y - master_.offset[1])));
}

// Only the shadow's rectangle moves. bounds_ never includes the shadow offset, which is added when
// the shadow's mask or bounds are worked out.
void CObjectPlacement::TranslateShadow(Vector2D const& d) {
  shadowOffset_ += d;
  if (WholeUnits(d) && (shadow_.focus > 0 || shadow_.mbAmount > 0 || insideShadow_) && !shadowMaskClipped_)
    MoveRect(shadowMaskRect_, d);
}

// From the initial (4,4), setting (6,4) is a move by (2,0), which the mask rectangle can follow.
void CObjectPlacement::SetShadowOffset(Vector2D const& o) { TranslateShadow(o - shadowOffset_); }

void CObjectPlacement::MoveBezier(Point const& p) { MoveBezier(Vector2D(float(p.h), float(p.v))); }

// A new path position can change the shape of the whole object, so the cached character bounds are
// dropped rather than shifted.
void CObjectPlacement::MoveBezier(Vector2D const& p) {
  curve_.MoveBezier(p);
  InvalidateCharacterBounds();
}

// The affine comes first and the curve second, and the origin must pass through the same affine as
// the point. Working on copies lets out be the same vector as p.
void CObjectPlacement::TransformPoint(Vector2D const& p, Vector2D& out, Vector2D const& origin) const {
  Vector2D q = p, o = origin;
  affine_.Transform(q);
  affine_.Transform(o);
  curve_.Transform(q, out, o);
}

void CObjectPlacement::TransformShape(TShapePoint const& in, TShapePoint& out, Vector2D const& origin) const {
  out.flags = in.flags;
  TransformPoint(in.anchor, out.anchor, origin);
  TransformPoint(in.wing1, out.wing1, origin);
  TransformPoint(in.wing2, out.wing2, origin);
}

// The view scale is 16.16: at 131072 the divisor is 2, and a screen pixel is half a document
// pixel. Without a text or a view the two are equal.
void CObjectPlacement::OneScreenPixel(float* x, float* y) const {
  OneDatabasePixel(x, y);
  float divisor = 1;
  if (text_)
    if (COffsetAffine2D const* view = text_->GetViewTransform()) divisor = float(view->GetScale()) / 65536.0f;
  *x /= divisor;
  *y /= divisor;
}

// Bounds of a cross at the origin, made of two bars, each one screen pixel thick and six long.
// Measuring in screen pixels keeps the mark the same size at any view scale.
void CObjectPlacement::OriginBounds(DTBounds* b) const {
  float px, py;
  OneScreenPixel(&px, &py);
  b->Nullify();
  DTBounds bar1, bar2;
  bar1.Nullify();
  bar1.AddPoint(Vector2D(-0.5f * px, -3 * py));
  bar1.AddPoint(Vector2D(0.5f * px, 3 * py));
  bar2.Nullify();
  bar2.AddPoint(Vector2D(-3 * px, -0.5f * py));
  bar2.AddPoint(Vector2D(3 * px, 0.5f * py));
  affine_.TransformBounds(&bar1);
  affine_.TransformBounds(&bar2);
  b->Add(bar1);
  b->Add(bar2);
}

// Grows bounds by the reach of the blur. No scale enters, unlike in BlurRadius, and motion blur
// counts only when focus is 0. Null bounds and amounts not above 0 are left alone.
void CObjectPlacement::DefocusOutsize(DTBounds* b, bool shadow) const {
  TStandardProperties const& p = shadow ? shadow_ : body_;
  const bool motion = p.focus == 0;
  const float amount = motion ? p.mbAmount : p.focus;
  if (b->Null() || !(amount > 0)) return;
  const int32_t r = RoundHalfUp(double(amount) * 36.0 * 65536.0);
  if (!motion) {
    const short m = CMask8::DefocusSidebearing(r);
    b->Inset(-m, -m);
  } else {
    short dx, dy;
    CMask8::MotionBlurSidebearing(r, RoundHalfUp(double(p.mbAngle) * 65536.0), &dx, &dy);
    b->Inset(-dx, -dy);
  }
}

void CObjectPlacement::DefocusAndTranslate(DTBounds& b, bool shadow) const {
  DefocusOutsize(&b, shadow);
  if (shadow) b.Translate(shadowOffset_);
}

// ---- the mask steps ----

bool CObjectPlacement::PrepareMask(CMask8** cache, CRect* maskRect, DTAffine2D const& affine, bool* clipped,
                                   Vector2D const& offset, float amount, float angle, bool motion,
                                   CRect* extra) {
  // The mask leaves the cache at once, so every early return finds the cache empty and the mask is
  // deleted only here.
  CMask8* mask = *cache;
  *cache = nullptr;
  const float scale = affine.GetScale();
  const int32_t r = BlurRadius(scale, amount);
  const int32_t fixedAngle = RoundHalfUp(double(angle) * 65536.0);
  short mx, my;
  if (motion) {
    CMask8::MotionBlurSidebearing(r, fixedAngle, &mx, &my);
  } else {
    mx = my = CMask8::DefocusSidebearing(r);
  }
  // The offset is added before the affine, so a shadow's distance scales and turns with the
  // target.
  DTBounds b = bounds_;
  if (offset.x != 0 || offset.y != 0) b.Translate(offset);
  affine.TransformBounds(&b);
  CRect R;
  b.ConvertToRect(&R);
  // The extra rectangle widens the mask beyond the object's own shape; inside shadows use it to
  // cover the whole body.
  if (extra) R.Add(*extra);
  // Nothing to draw is not a failure: the result is true with an empty cache, which the
  // compositing steps take as no work.
  if (b.Null() || R.Outside(clip_)) {
    delete mask;
    return true;
  }
  *clipped = R.left < clip_.left || R.top < clip_.top || R.right > clip_.right || R.bottom > clip_.bottom;
  // The cut to the clip comes before the margin, so the blur has room past the clip's edge. An
  // uncut width of 100 with mx = 5 gives a mask 110 wide.
  R.Intersect(clip_);
  R.Inset(-mx, -my);
  // Storage of the same size is kept; its old coverage is cleared below before rendering.
  if (mask && !(mask->Height() == R.Height() && mask->Width() == R.Width())) {
    delete mask;
    mask = nullptr;
  }
  if (!mask) {
    // A mask object without pixels counts as a failed allocation, so both cases are tested before
    // memory is released and the allocation tried again.
    mask = new (std::nothrow) CMask8(&R);
    if (mask && !mask->BaseAddress()) {
      delete mask;
      mask = nullptr;
    }
    if (!mask && DSMFreeMemory()) {
      mask = new (std::nothrow) CMask8(&R);
      if (mask && !mask->BaseAddress()) {
        delete mask;
        mask = nullptr;
      }
    }
    if (!mask) return false;
  }
  *maskRect = R;
  // Moves the corner of R to the mask's origin: with R.left = 95, target column 100 falls in mask
  // column 5.
  DTAffine2D local = affine;
  local.Translate(Vector2D(float(-R.left), float(-R.top)));
  mask->Fill(0);
  if (!RenderIntoMask(offset, mask, AtOrigin(R.Width(), R.Height()), local)) {
    delete mask;
    return false;
  }
  // An inside shadow without blur arrives here with amount 0 and keeps its sharp coverage.
  if (double(scale) * 36.0 * std::fabs(double(amount)) != 0) {
    if (motion) mask->MotionBlur(r, fixedAngle);
    else mask->Defocus(r);
  }
  *cache = mask;
  return true;
}

bool CObjectPlacement::PrepareDefocusedMask(CMask8** cache, CRect* maskRect, DTAffine2D const& affine,
                                            bool* clipped, Vector2D const& offset, float focus,
                                            CRect* extra) {
  return PrepareMask(cache, maskRect, affine, clipped, offset, focus, 0, false, extra);
}

bool CObjectPlacement::PrepareMotionBlurredMask(CMask8** cache, CRect* maskRect, DTAffine2D const& affine,
                                                bool* clipped, Vector2D const& offset, float amount,
                                                float angle, CRect* extra) {
  return PrepareMask(cache, maskRect, affine, clipped, offset, amount, angle, true, extra);
}

// Picks the body's or the shadow's set of cache, rectangle, flag and offset, so both take the same
// path. The body's offset is zero.
bool CObjectPlacement::PrepareFor(bool shadow, DTAffine2D const& affine, bool always, CRect* extra) {
  TStandardProperties const& p = shadow ? shadow_ : body_;
  CMask8** cache = shadow ? &shadowMask_ : &bodyMask_;
  CRect* rect = shadow ? &shadowMaskRect_ : &bodyMaskRect_;
  bool* clipped = shadow ? &shadowMaskClipped_ : &bodyMaskClipped_;
  const Vector2D offset = shadow ? shadowOffset_ : Vector2D(0, 0);
  if (p.focus == 0 && p.mbAmount != 0)
    return PrepareMotionBlurredMask(cache, rect, affine, clipped, offset, p.mbAmount, p.mbAngle, extra);
  if (p.focus != 0 || always)
    return PrepareDefocusedMask(cache, rect, affine, clipped, offset, p.focus, extra);
  // Without blur and without always, an older mask stays in the cache. Callers therefore decide by
  // the blur properties, not only by the pointer.
  return true;
}

// Turns the shadow's coverage into shade inside the body: the inverse of the shadow times the
// body. Under full body coverage, shadow 0 becomes 255, 255 becomes 0 and 128 becomes 127.
bool CObjectPlacement::ClipInsideShadowMask(CMask8* body, CRect const& bodyRect, CMask8* shadow,
                                            CRect const& shadowRect) {
  if (!body) return false;
  if (!shadow) return false;
  // Without common area no shade can fall inside the body, so the mask is emptied.
  if (bodyRect.Outside(shadowRect)) {
    shadow->Fill(0);
    return true;
  }
  const short W = shadowRect.Width(), H = shadowRect.Height();
  auto* buffer = static_cast<unsigned char*>(KVmalloc(W > 0 ? (unsigned long)W : 1));
  if (!buffer && DSMFreeMemory())
    buffer = static_cast<unsigned char*>(KVmalloc(W > 0 ? (unsigned long)W : 1));
  if (!buffer) return false;
  // The body's edges in the shadow mask's coordinates: a body at 20 and a shadow at 14 give bx0 =
  // 6.
  const long bx0 = bodyRect.left - shadowRect.left, by0 = bodyRect.top - shadowRect.top;
  const long bx1 = bodyRect.right - shadowRect.left, by1 = bodyRect.bottom - shadowRect.top;
  const long from = bx0 > 0 ? bx0 : 0, to = bx1 < W ? bx1 : W;
  for (short y = 0; y < H; ++y) {
    // Columns and rows outside the body stay 0, and the product below then removes the shade
    // there.
    for (short x = 0; x < W; ++x) buffer[x] = 0;
    if (y >= by0 && y < by1 && from < to) {
      unsigned char const* src = body->RowPointer(short(y - by0));
      for (long x = from; x < to; ++x) buffer[x] = src[x - bx0];
    }
    unsigned char* row = shadow->RowPointer(y);
    for (short x = 0; x < W; ++x) row[x] = (unsigned char)(((255 - row[x]) * buffer[x] + 127) / 255);
  }
  KVfree(buffer);
  return true;
}

// Alpha is stored inverted: coverage 255 writes 0 and coverage 0 writes 255. The low 24 colour
// bits are kept, and pixels outside the overlap are not touched.
bool CObjectPlacement::StoreMaskAsAlpha(CMask8* mask, CRect* maskRect, CPicture* picture,
                                        CRect const& pictureRect) {
  CRect o;
  if (!mask || !Overlap(*maskRect, pictureRect, o)) return true;
  for (long y = o.top; y < o.bottom; ++y) {
    unsigned char const* m = mask->RowPointer(short(y - maskRect->top)) + (o.left - maskRect->left);
    CPixel* p = picture->RowPointer(short(y - pictureRect.top)) + (o.left - pictureRect.left);
    for (long x = 0; x < o.right - o.left; ++x) p[x].v = (p[x].v & 0x00FFFFFFu) | uint32_t(255 - m[x]) << 24;
  }
  return true;
}

// Mask and picture each have their own origin, so every row pointer is shifted from target
// coordinates by its own rectangle. A missing mask or no overlap is a success with nothing drawn.
bool CObjectPlacement::CompositeMask(CMask8* mask, CRect* maskRect, CPicture* picture,
                                     CRect const& pictureRect, CPixel const& colour, float opacity,
                                     short method, PatternFill const& fill) {
  CRect o;
  if (!mask || !Overlap(*maskRect, pictureRect, o)) return true;
  const short m = convert_composite_method(method);
  const long W = o.right - o.left;
  CPixel* line = nullptr;
  if (fill.Active()) {
    line = static_cast<CPixel*>(KVmalloc((unsigned long)(W * 4)));
    if (!line && DSMFreeMemory()) line = static_cast<CPixel*>(KVmalloc((unsigned long)(W * 4)));
    if (!line) return false;  // never a flat colour for a pattern
  }
  for (long y = o.top; y < o.bottom; ++y) {
    CPixel* row = picture->RowPointer(short(y - pictureRect.top)) + (o.left - pictureRect.left);
    unsigned char const* cover = mask->RowPointer(short(y - maskRect->top)) + (o.left - maskRect->left);
    // The pattern gets target coordinates, so its phase does not depend on where the mask begins.
    if (line) composite_pattern_run8(fill, m, OpacityFixed(opacity), row, o.left, y, colour, cover, W, line);
    else composite_flat_color8(m, OpacityFixed(opacity), row, colour, cover, short(W));
  }
  KVfree(line);
  return true;
}

// Target pixels outside the overlap keep their values, so RenderIntoMask8s clears its masks first.
bool CObjectPlacement::CopyInMask(CMask8* source, CRect* sourceRect, CMask8* target,
                                  CRect const& targetRect) {
  CRect o;
  if (!source || !Overlap(*sourceRect, targetRect, o)) return true;
  CMask8 from, to;
  source->SubSlice(sourceRect, &o, &from);
  target->SubSlice(&targetRect, &o, &to);
  from.Copy(&to);
  return true;
}

// Finishes a run of colour for each line before touching the picture: body colour, shadow over all
// of it, then body colour again where the shadow mask covers. It therefore needs the shadow mask
// as rendered, not one already inverted by ClipInsideShadowMask.
bool CObjectPlacement::CompositeInsideShadowMask(CMask8* bodyMask, CRect* bodyRect, CPicture* picture,
                                                 CRect const& pictureRect, CPixel const& bodyColour,
                                                 float bodyOpacity, CMask8* shadowMask, CRect* shadowRect,
                                                 CPixel const& shadowColour, float shadowOpacity,
                                                 PatternFill const& bodyFill, PatternFill const& shadowFill) {
  CRect o;
  if (!bodyMask || !Overlap(*bodyRect, pictureRect, o)) return false;
  const long W = o.right - o.left;
  // The line, and with patterns the body's run, the shadow's run and a run of full coverage.
  const bool patterned = bodyFill.Active() || shadowFill.Active();
  // Four runs of W pixels with a pattern, otherwise one: for W = 100 that is 1600 or 400 bytes.
  const unsigned long bytes = (unsigned long)(W * 4 * (patterned ? 4 : 1));
  auto* buffer = static_cast<CPixel*>(KVmalloc(bytes));
  if (!buffer && DSMFreeMemory()) buffer = static_cast<CPixel*>(KVmalloc(bytes));
  if (!buffer) return false;
  // The body run is read only when a pattern is active, the shade and full runs only for a shadow
  // pattern.
  CPixel* const body = buffer + W;
  CPixel* const shade = buffer + 2 * W;
  auto* const full = reinterpret_cast<int32_t*>(buffer + 3 * W);
  if (patterned)
    for (long x = 0; x < W; ++x) full[x] = 65536;
  const short shadowMethod = convert_composite_method(shadow_.method);
  const short bodyMethod = convert_composite_method(body_.method);
  for (long y = o.top; y < o.bottom; ++y) {
    if (bodyFill.Active()) bodyFill.Row(o.left, y, W, bodyColour, buffer);
    else
      for (long x = 0; x < W; ++x) buffer[x] = bodyColour;
    // Saves the unshaded body, because the next step overwrites the line with shade.
    if (patterned)
      for (long x = 0; x < W; ++x) body[x] = buffer[x];
    if (shadowFill.Active()) {
      shadowFill.Row(o.left, y, W, shadowColour, shade);
      composite_scan(shadowMethod, OpacityFixed(shadowOpacity), buffer, shade, full, short(W));
    } else {
      composite_overlay_flat_color(shadowMethod, OpacityFixed(shadowOpacity), buffer, shadowColour, short(W));
    }
    // Rows and columns beyond the shadow's rectangle have no shadow coverage and so stay fully
    // shaded.
    if (shadowMask && y >= shadowRect->top && y < shadowRect->bottom) {
      const long from = o.left > shadowRect->left ? o.left : shadowRect->left;
      const long to = o.right < shadowRect->right ? o.right : shadowRect->right;
      unsigned char const* lit =
          from < to ? shadowMask->RowPointer(short(y - shadowRect->top)) + (from - shadowRect->left)
                    : nullptr;
      if (lit && patterned)
        composite_scan8(0, 65536, buffer + (from - o.left), body + (from - o.left), lit, short(to - from));
      else if (lit)
        composite_flat_color8(0, 65536, buffer + (from - o.left), bodyColour, lit, short(to - from));
    }
    // Body opacity and method apply to the finished run, so the shade fades together with the
    // body.
    composite_scan8(bodyMethod, OpacityFixed(bodyOpacity),
                    picture->RowPointer(short(y - pictureRect.top)) + (o.left - pictureRect.left), buffer,
                    bodyMask->RowPointer(short(y - bodyRect->top)) + (o.left - bodyRect->left), short(W));
  }
  KVfree(buffer);
  return true;
}

// ---- the render entries ----

bool CObjectPlacement::RenderIntoPicture(CPicture* picture, CRect const& rect, DTAffine2D const& affine) {
  // Must precede the test for null bounds, which would otherwise judge an outdated rectangle.
  TransformUpdate();
  if (bounds_.Null() || (body_.opacity == 0 && shadow_.opacity == 0)) return true;
  clip_ = rect;
  const PatternFill bodyFill(bodyPattern_, affine), shadowFill(shadowPattern_, affine);
  const CRect whole = AtOrigin(picture->Width(), picture->Height());
  // The slice's first pixel is the corner of rect, as the mask steps expect; the derived class
  // gets the whole picture and rect.
  CPicture part;
  picture->SubSlice(&whole, &rect, &part);
  // The shadow comes first so that the body is laid over it. An inside shadow is only prepared
  // here and is used while the body is drawn.
  if (shadowActive_) {
    PrepareFor(true, affine, insideShadow_, nullptr);
    if (!insideShadow_ && shadow_.opacity != 0) {
      if (shadow_.focus == 0 && shadow_.mbAmount == 0) RenderShadow(picture, rect, affine, false);
      else
        CompositeMask(shadowMask_, &shadowMaskRect_, &part, rect, shadowColour_, shadow_.opacity,
                      shadow_.method, shadowFill);
    }
  }
  if (body_.opacity != 0) {
    PrepareFor(false, affine, false, nullptr);
    if (!(body_.focus > 0) && !(body_.mbAmount > 0)) {
      // An unblurred body takes this way even with an inside shadow, whose mask has been prepared
      // by then.
      RenderBody(picture, rect, affine, false);
    } else if (insideShadow_ && shadowMask_) {
      CompositeInsideShadowMask(bodyMask_, &bodyMaskRect_, &part, rect, bodyColour_, body_.opacity,
                                shadowMask_, &shadowMaskRect_, shadowColour_, shadow_.opacity, bodyFill,
                                shadowFill);
    } else {
      CompositeMask(bodyMask_, &bodyMaskRect_, &part, rect, bodyColour_, body_.opacity, body_.method,
                    bodyFill);
    }
  }
  return true;
}

// A blurred body reaches the layer only as alpha, so the layer's colours stay as they are. An
// unblurred one is drawn by the derived class in its layer mode.
void CObjectPlacement::RenderBodyIntoLayer(CPicture& layer, CRect const& rect, DTAffine2D const& affine) {
  if (bounds_.Null() || body_.opacity == 0) return;
  clip_ = rect;
  PrepareFor(false, affine, false, nullptr);
  if (!(body_.focus > 0) && !(body_.mbAmount > 0)) {
    RenderBody(&layer, rect, affine, true);
    return;
  }
  const CRect whole = AtOrigin(layer.Width(), layer.Height());
  CPicture part;
  layer.SubSlice(&whole, &rect, &part);
  StoreMaskAsAlpha(bodyMask_, &bodyMaskRect_, &part, rect);
}

void CObjectPlacement::RenderShadowIntoLayer(CPicture& layer, CRect const& rect, DTAffine2D const& affine) {
  if (bounds_.Null() || shadow_.opacity == 0 || !shadowActive_) return;
  clip_ = rect;
  // The body's mask is made even without blur, because clipping the inside shadow multiplies by
  // it.
  if (insideShadow_) PrepareFor(false, affine, true, nullptr);
  // A copy of the body's rectangle, passed on only when a body mask exists. It makes the shadow
  // mask cover the body's area, including parts the shifted shadow does not reach.
  CRect extra = bodyMaskRect_;
  PrepareFor(true, affine, insideShadow_, insideShadow_ && bodyMask_ ? &extra : nullptr);
  if (insideShadow_) ClipInsideShadowMask(bodyMask_, bodyMaskRect_, shadowMask_, shadowMaskRect_);
  if (!insideShadow_ && shadow_.focus == 0 && shadow_.mbAmount == 0) {
    RenderShadow(&layer, rect, affine, true);
    return;
  }
  const CRect whole = AtOrigin(layer.Width(), layer.Height());
  CPicture part;
  layer.SubSlice(&whole, &rect, &part);
  StoreMaskAsAlpha(shadowMask_, &shadowMaskRect_, &part, rect);
}

bool CObjectPlacement::RenderIntoMask8s(CMask8* body, CMask8* shadow, CRect const& rect,
                                        DTAffine2D const& affine, bool& shadowIsOutside) {
  // Cleared before the bounds are tested, so an empty object returns two empty masks.
  body->Fill(0);
  shadow->Fill(0);
  shadowIsOutside = !insideShadow_;
  clip_ = rect;
  if (bounds_.Null()) return true;
  // The two masks cover rect.
  DTAffine2D local = affine;
  // Direct rendering needs rect's corner at the origin. The cached masks are prepared with the
  // unshifted affine, because CopyInMask aligns them by their target rectangles.
  local.Translate(Vector2D(float(-rect.left), float(-rect.top)));
  const CRect atOrigin = AtOrigin(rect.right - rect.left, rect.bottom - rect.top);
  if (body_.opacity != 0) {
    PrepareFor(false, affine, insideShadow_, nullptr);
    // With an inside shadow even a sharp body comes from the cache, since the shadow step below
    // needs that mask as well.
    if (body_.focus == 0 && body_.mbAmount == 0 && !insideShadow_) RenderBodyMask(body, atOrigin, local);
    else CopyInMask(bodyMask_, &bodyMaskRect_, body, rect);
  }
  if (shadowActive_ && shadow_.opacity != 0) {
    CRect extra = bodyMaskRect_;
    PrepareFor(true, affine, insideShadow_, insideShadow_ && bodyMask_ ? &extra : nullptr);
    // Must come before the copy, so that the caller receives the shade inside the body and not the
    // raw shadow.
    if (insideShadow_) ClipInsideShadowMask(bodyMask_, bodyMaskRect_, shadowMask_, shadowMaskRect_);
    if (shadow_.focus == 0 && shadow_.mbAmount == 0 && !insideShadow_)
      RenderShadowMask(shadow, atOrigin, local);
    else CopyInMask(shadowMask_, &shadowMaskRect_, shadow, rect);
  }
  return true;
}
