/*
 * Sprays one elliptical dab per stroke step by intersecting a cone with the paper plane z = 0.
 * PaintVector derives the nozzle, axis, opacity and colour; PictureRenderDab repeats the dab for
 * wrap-around aliases and walks the tiles; RenderDabTileProc aims the brush at one tile and
 * RenderDab paints its pixels. Part of that hand-over goes through members, so dabColor, the
 * target pointers, maskMode and targetBounds must be set before RenderDab. SetUpStroke comes
 * first, because the footprint is clipped against fPicture.
 */
#include "brushes/PureAirbrush.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "brushengine/core/MixRoutines.h"
#include "brushengine/core/TileWalk.h"
#include "brushengine/stores/AntiAliasedLine.h"
#include "brushes/AirbrushShared.h"
#include "brushes/BrushMix.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Picture.h"
#include "raster/BrushState.h"
#include "raster/math/FixedMath.h"

using namespace airbrush;

namespace {

// Far-off footprints (a spread near a quarter turn) stay representable before the clip.
long CeilClamped(float v) { return long(std::ceil(std::clamp(v, -1.0e8f, 1.0e8f))); }

// The real roots of a t² + b t + c, sorted; false without two distinct ones.
bool Roots(double a, double b, double c, float& lo, float& hi) {
  // A negative `a` reverses the order of the two formulas, hence the swap: a = -1, b = 0, c = 4
  // gives r0 = 2 and r1 = -2, returned as -2 and 2.
  const double disc = b * b - 4 * a * c;
  if (!(disc > 0) || a == 0) return false;
  const double s = std::sqrt(disc);
  double r0 = (-b - s) / (2 * a), r1 = (-b + s) / (2 * a);
  if (r0 > r1) std::swap(r0, r1);
  lo = float(r0), hi = float(r1);
  return std::isfinite(lo) && std::isfinite(hi);
}

}  // namespace

CBrush* CPureAirbrush::Create(CBrushType type, CBrushGlobals* globals) {
  return new (std::nothrow) CPureAirbrush(type, globals);
}

void CPureAirbrush::SetUpStroke(picture* p, canvas* c, user_mask* m) {
  fPicture = p, fCanvas = c, fMask = m;
  PaintPlanes(p, doColor, doDepth);
}

CPixel CPureAirbrush::GetColor() { return globals ? globals->color : kPixelBlack; }

void CPureAirbrush::PaintVector(BrushTrackingState* previous, BrushTrackingState* current, bool first, bool,
                                bool mirror) {
  CRect dirty;
  dirty.Nullify();
  if (!first && previous && previous->point && current && current->point) {
    const BrushDefinition& d = Definition();
    CStrokeData from, now;
    ConvertTrackingState(previous, &from);
    ConvertTrackingState(current, &now);
    CVector3D axis = PenAxis(now.tilt, now.bearing, mirror);
    // Position and pressure come from the previous point, tilt and bearing from the current one,
    // so each step paints at its start.
    const float p = from.pressure;
    float height = d.radius;
    if (d.radius_animator == kAnimatorPressure) {
      const float m = d.min_radius_fraction;
      // Pressure moves the height between the minimum fraction and the full radius, and flag 0x8
      // reverses it. With m = 0.25, p = 0.5 and radius 40 the height is (0.25 + 0.375) * 40 = 25.
      height = (m + (1 - m) * ((d.behavior_flags & 0x8) ? 1 - p : p)) * d.radius;
    }
    const float opacity = d.opacity_animator == kAnimatorPressure ? d.opacity * p : d.opacity;
    CPoint3D nozzle(from.x, from.y, height);
    CPixel clone;
    dabColor = CloneColour(fPicture, fCanvas, from.x, from.y, clone) ? clone : Foreground(globals);
    if (doColor) PictureRenderDab(fPicture, nozzle, axis, d.spread, opacity, dirty);
    if (doDepth) {
      // `pass` must be in scope before the call, because PictureRenderDab picks its plane set
      // inside.
      DepthPass pass;
      PictureRenderDab(fPicture, nozzle, axis, d.spread, opacity, dirty);
    }
  }
  CBrush::Update(dirty, false);
}

void CPureAirbrush::PictureRenderDab(picture* p, CPoint3D& nozzle, CVector3D& axis, float spread,
                                     float opacity, CRect& dirty) {
  if (!p) return;
  const int16_t mode = PlaneSetFor(p, fCanvas, false);
  short alias = 0;
  float x = nozzle.x, y = nozzle.y;
  // `continue` in a do-while jumps to the condition, so an alias whose footprint misses the
  // picture does not stop the later ones.
  do {
    CPoint3D at(x, y, nozzle.z);
    CRect r;
    RenderDabRect(at, axis, spread, opacity, r);
    if (r.Null()) continue;
    dirty.Add(r);
    RenderDabContext context{this, at, axis, spread, opacity, p, mode};
    Rect walk{short(r.top), short(r.left), short(r.bottom), short(r.right)};
    BrushStateRec scratch{};
    contextinfo c;
    c.picture = p;
    c.plane_set = mode;
    c.rect = &walk;
    c.brush_state = &scratch;
    c.pen = &context;
    for_all_tiles_touching_rect(&c, RenderDabTileProc);
  } while (NextWrapAroundAlias(alias, x, y, p));
}

void CPureAirbrush::RenderDabRect(CPoint3D& nozzle, CVector3D& axis, float spread, float, CRect& r) {
  r.Nullify();
  float x0, y0, x1, y1;
  if (!fPicture || !ComputeConeIntersectionBounds(nozzle, std::cos(spread), axis, x0, y0, x1, y1)) return;
  // Rounding both edges up gives a half-open pixel range: bounds 2.3 to 5.1 become 3 to 6, that is
  // pixels 3, 4 and 5.
  CRect footprint(CeilClamped(y0), CeilClamped(x0), CeilClamped(y1), CeilClamped(x1));
  const CRect whole(0, 0, fPicture->height, fPicture->width);
  if (footprint.Outside(whole)) return;
  footprint.Intersect(whole);
  if (footprint.left >= footprint.right || footprint.top >= footprint.bottom) return;
  r = footprint;
}

// Squares V·D = c|V| for the ray V from P to (x, y, 0), with D of unit length, into Ax² + Bxy +
// Cy² + Lx + My + F = 0. For P = (0, 0, 10), D = (0, 0, -1) and c² = 0.5, A = C = -0.5 and F = 50,
// so both axes run from -10 to 10. Squaring loses the sign of V·D, which RenderDab's test against
// c restores.
bool CPureAirbrush::ComputeConeIntersectionBounds(CPoint3D& P, float c, CVector3D& D, float& xmin,
                                                  float& ymin, float& xmax, float& ymax) {
  const double c2 = double(c) * c;
  const double k = P.Dot(D);
  const double A = double(D.x) * D.x - c2, B = 2.0 * D.x * D.y, C = double(D.y) * D.y - c2;
  const double L = 2 * (c2 * P.x - k * D.x), M = 2 * (c2 * P.y - k * D.y);
  const double F = k * k - c2 * P.Dot(P);
  const double G = B * B - 4 * A * C;
  if (!(G < 0)) return false;
  // The lowest and highest y are where the equation, read as a quadratic in x, has a double root;
  // that discriminant is itself a quadratic in y. The next line swaps the roles of x and y.
  if (!Roots(G, 2 * B * L - 4 * A * M, L * L - 4 * A * F, ymin, ymax)) return false;
  if (!Roots(G, 2 * B * M - 4 * C * L, M * M - 4 * C * F, xmin, xmax)) return false;
  return true;
}

void CPureAirbrush::RenderDabTileProc(contextinfo* c, tileinfo* t) {
  auto* d = static_cast<RenderDabContext*>(c->pen);
  CPureAirbrush* brush = d->brush;
  TileTarget target;
  if (!PrepareTile(c, t, brush->fCanvas, target)) return;
  if (target.mask8) brush->SetLowLevelContext(&target.mask);
  else brush->SetLowLevelContext(&target.picture, target.maskMode);
  brush->targetBounds = target.bounds;
  // Tile pixels count from the tile's origin, so a nozzle at x = 300 over an origin of 256 becomes
  // 44.
  CPoint3D nozzle(d->nozzle.x - float(t->origin_h), d->nozzle.y - float(t->origin_v), d->nozzle.z);
  CRect dirty;
  brush->RenderDab(nozzle, d->axis, d->spread, d->opacity, dirty, target.dh, target.dv, target.selection);
  // The views die with this frame: leave no target behind.
  brush->pictureTarget = nullptr;
  brush->maskTarget = nullptr;
}

// Each overload clears the other's pointer, because RenderDab chooses its mixing by which target
// is non-null.
void CPureAirbrush::SetLowLevelContext(CPicture* p, bool mask) {
  pictureTarget = p;
  maskMode = mask;
  maskTarget = nullptr;
}

void CPureAirbrush::SetLowLevelContext(CMask8* m) {
  maskTarget = m;
  pictureTarget = nullptr;
  maskMode = false;
}

void CPureAirbrush::RenderDab(CPoint3D& P, CVector3D& D, float spread, float opacity, CRect& dirty, short dh,
                              short dv, picture* selection) {
  dirty.Nullify();
  if (!pictureTarget && !maskTarget) return;
  const float c = std::cos(spread), s = std::sin(spread);
  if (!(c < 1)) return;
  // Scales the cosine so that tau runs from 0 at the rim to 1 on the axis: c = 0.5 gives f = 2,
  // and a ray with a = 0.75 gets tau = 0.5.
  const float f = 1 / (1 - c);
  float x0, y0, x1, y1;
  if (!ComputeConeIntersectionBounds(P, c, D, x0, y0, x1, y1)) return;
  CRect r(CeilClamped(y0), CeilClamped(x0), CeilClamped(y1), CeilClamped(x1));
  if (r.Outside(targetBounds)) return;
  r.Intersect(targetBounds);
  if (r.left >= r.right || r.top >= r.bottom) return;
  CVector3D U, W;
  CrossAxes(D, s, U, W);

  const BrushDefinition& def = Definition();
  const int16_t source = def.brush_source;
  const int32_t profile = def.profile;
  const int plain = pictureTarget && !maskMode ? PlainMixMode() : 0;
  const bool limit = selection && pBSR && pBSR->selection_mode != 1;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    CPixel* row = pictureTarget ? pictureTarget->RowPointer(short(y)) : nullptr;
    unsigned char* mrow = maskTarget ? maskTarget->RowPointer(short(y)) : nullptr;
    const float vy = float(y) - P.y;
    for (int32_t x = r.left; x < r.right; ++x) {
      const CVector3D V(float(x) - P.x, vy, -P.z);
      const float l2 = V.Dot(V);
      if (!(l2 > 0)) continue;
      const float rl = fsqrtrecip(l2, 0.5f, 3.0f);
      const float a = V.Dot(D) * rl;
      if (!(a > c)) continue;
      const float tau = std::min(1.0f, (a - c) * f);
      CPixel colour = dabColor;
      float weight = ProfileDensity(profile, tau) * opacity;
      switch (source) {
        case 1:
          colour = GradientLookup(0.5f + V.Dot(U) * rl);
          break;
        case 2:
          colour = GradientLookup(0.5f + V.Dot(W) * rl);
          break;
        case 3:
        case 4:
          colour = PatternLookup(0.5f + V.Dot(W) * rl, 0.5f + V.Dot(U) * rl);
          // The pattern's top byte thins the paint: 0 keeps the full weight, 51 keeps 0.8 of it
          // and 255 leaves none.
          if (source == 4) weight *= float(255 - (colour.v >> 24)) / 255.0f;
          break;
        default:
          break;
      }
      long w = long(weight * 65536);
      if (limit) selection_multiply(selection, short(x + dh), short(y + dv), w);
      if (w <= 0) continue;
      if (mrow) {
        mrow[x] = NewBrushMaskMix(uint8_t(colour.v), mrow[x], w);
      } else if (maskMode) {
        const uint8_t old = uint8_t(row[x].v >> 24);
        // The mask lives in the pixel's top byte, so only that byte is mixed and the lower 24 bits
        // go back unchanged.
        row[x].v = (row[x].v & 0x00FFFFFFu) | uint32_t(NewBrushMaskMix(uint8_t(colour.v), old, w)) << 24;
      } else if (plain) {
        row[x] = plain_brush_mix(colour, row[x], w, plain);
      } else {
        row[x] = NewBrushMix(colour, row[x], w);
      }
    }
  }
  dirty = r;
}
