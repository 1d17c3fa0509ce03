/*
 * Scatters random particles along each stroke segment, each one a ray drawn inside the spray cone
 * and followed down to the paper. RenderAirbrushLine finds the landing point, colour and opacity,
 * and PaintParticle turns them into a soft disc, a single pixel, a streak or a call to the
 * liquid-ink hook, depending on the brush type. Discs and pixels go through a tile walk whose
 * procedures set targetBounds before rendering; streaks reach GradientProc through the shared
 * `streak` member. SetUpStroke must run first, since it sets the picture, the planes and the line.
 */
#include "brushes/SpatterBrush.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "brushengine/ColourJitter.h"
#include "brushengine/StrokeOutputHooks.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/MixRoutines.h"
#include "brushengine/core/TileWalk.h"
#include "brushengine/stores/AntiAliasedLine.h"
#include "brushes/AirbrushShared.h"
#include "brushes/BrushMix.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourMix.h"
#include "raster/math/FixedConversions.h"

using namespace airbrush;

namespace {

// The brush types PaintParticle knows; any other type falls to its default case and paints
// nothing.
constexpr CBrushType kSoftParticles = 2, kPixels = 3, kStreaks = 8, kInk = 13, kColourParticles = 18;

long CeilClamped(float v) { return long(std::ceil(std::clamp(v, -1.0e8f, 1.0e8f))); }

float AsFloat(uint32_t v) {
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}
uint32_t FloatBits(float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  return v;
}

// `d2` is the squared distance as a fraction of the radius and should lie below 1; `r` is the
// radius in pixels and matters only to kind 6, a ramp one pixel wide at the rim. At d = 0.5 kinds
// 1 to 4 give 0.75, 0.5, 0.5 and 0.25, kind 6 gives 1 for r = 8, and the default, which rises
// outwards, gives 0.5.
float Falloff(short kind, float d2, float r) {
  const float d = std::sqrt(d2);
  switch (kind) {
    case 1:
      return 1 - d2;
    case 2:
      return 1 - 3 * d2 + 2 * d2 * d;
    case 3:
      return 1 - d;
    case 4:
      return (1 - d) * (1 - d);
    case 6:
      return std::min(1.0f, (1 - d) * r);
    default:
      return d;
  }
}

// What a particle's or a pixel's tile walk hands its tile procedure.
struct ParticleRecord {
  CSpatterBrush* brush;
  canvas* doc;
  float x, y;
  CPixel colour;
  // A diameter, not a radius: PictureRenderParticle doubles the radius it is given before filling
  // this in.
  float size;
  float opacity;
  short falloff;
};

// A 16.16 amount limited by the selection under (x, y) of the target.
long Limited(long w, picture* selection, int32_t x, int32_t y, short dh, short dv) {
  if (selection && pBSR && pBSR->selection_mode != 1)
    selection_multiply(selection, short(x + dh), short(y + dv), w);
  return w;
}

}  // namespace

CBrush* CSpatterBrush::Create(CBrushType type, CBrushGlobals* globals) {
  return new (std::nothrow) CSpatterBrush(type, globals);
}

CSpatterBrush::CSpatterBrush(CBrushType type, CBrushGlobals* globals) : CBrush(type, globals) {}
CSpatterBrush::~CSpatterBrush() = default;

void CSpatterBrush::SetUpStroke(picture* p, canvas* c, user_mask* m) {
  fPicture = p, fCanvas = c, fMask = m;
  line.reset();
  if (type == kStreaks) {
    // If this allocation fails, `line` stays null and PaintParticle skips every streak.
    line.reset(new (std::nothrow) CAntiAliasedLine);
    if (line) {
      CRect bounds(0, 0, p ? p->height : 0, p ? p->width : 0);
      // The line reads the stroke's drawing mask from the engine itself.
      line->SetContext(p, c, nullptr, bounds);
      // The line is given the address of `streak`, so values written there for each particle reach
      // GradientProc without registering it again.
      line->SetProc(&streak, GradientProc);
    }
  }
  // Null on any other medium, which makes the ink case of PaintParticle paint nothing.
  if (type == kInk) liquidInkLayer = p && kind_of(p).medium == LayerMedium::kLiquidInk ? p : nullptr;
  PaintPlanes(p, doColor, doDepth);
  // Has to follow PaintPlanes, whose choice it replaces for these two types.
  if (type == kColourParticles || type == kInk) doColor = true, doDepth = false;
}

void CSpatterBrush::EndStroke(CRect& changed) {
  changed.Nullify();
  line.reset();
}

CPixel CSpatterBrush::GetColor() { return globals ? globals->color : kPixelBlack; }

void CSpatterBrush::PaintVector(BrushTrackingState* previous, BrushTrackingState* current, bool first, bool,
                                bool mirror) {
  CRect dirty;
  dirty.Nullify();
  if (!first && previous && previous->point && current && current->point)
    RenderAirbrushLine(previous, current, mirror, dirty);
  CBrush::Update(dirty, false);
}

// Rounds to the nearest whole count, ties to even in the default rounding mode: flow 20, minimum
// 0.25 and fraction 0.5 give 12.5, hence 12. Negative and NaN results become 0, and the cap at ten
// million keeps the cast in range.
long CSpatterBrush::ParticleCount(float flow, float minFlow, float fraction) {
  const double n =
      std::nearbyint(double(flow) * (double(minFlow) + double(fraction) * (1.0 - double(minFlow))));
  return n > 0 ? long(std::min(n, 1.0e7)) : 0;
}

// `rho` runs from 0 on the cone's axis to 1 at its rim. At rho = 0.25 profiles 1, 2, 4 and 5 give
// 0.5625, 0.84375, 0.9375 and 0.0625, and the default gives 0.75; profile 5 alone favours the rim.
float CSpatterBrush::ParticleWeight(int32_t profile, float rho) {
  const float q = 1 - rho;
  switch (profile) {
    case 1:
      return q * q;
    case 2:
      return q * q * (3 - 2 * q);
    case 4:
      return 1 - rho * rho;
    case 5:
      return rho * rho;
    case 6:
      return 1;
    default:  // 3, and the profiles without a law of their own
      return q;
  }
}

void CSpatterBrush::RenderAirbrushLine(BrushTrackingState* previous, BrushTrackingState* current, bool mirror,
                                       CRect& dirty) {
  if (!globals || !globals->random || !fPicture) return;
  CRandom& random = *globals->random;
  const BrushDefinition& d = Definition();
  CStrokeData from, now;
  ConvertTrackingState(previous, &from);
  ConvertTrackingState(current, &now);
  const CVector3D D = PenAxis(now.tilt, now.bearing, mirror);
  const float T = std::tan(std::max(d.spread, kMinSpread));

  const long N = ParticleCount(
      d.flow, d.min_flow, Fraction(d.flow_animator, 0x8000, d.direction_flow, previous, kControllerFlow));
  if (N == 0) return;
  const float oP =
      Fraction(d.opacity_animator, 0x100, d.direction_opacity, previous, kControllerOpacity) * d.opacity;
  const float oC =
      Fraction(d.opacity_animator, 0x100, d.direction_opacity, current, kControllerOpacity) * d.opacity;
  // Dividing by N + 1 starts the particles on the previous point and stops short of the current
  // one: N = 3 places them at 0, 0.25 and 0.5 of the segment.
  const float step = 1.0f / float(N + 1);
  const float dO = (oC - oP) * step;
  auto height = [&](BrushTrackingState* s) {
    const float m = d.min_radius_fraction;
    const float f = Fraction(d.radius_animator, 0x8, d.direction_size, s, kControllerSize);
    // An upright cone of tangent T covers the wanted radius from a height of radius / T, so T =
    // 0.5 and radius 10 give 20. Streaks start at half that height because PaintParticle draws
    // them on to twice the landing offset, which brings their far end back to the full radius.
    const float h = (1 / T) * d.radius * (m + f * (1 - m));
    return type == kStreaks ? h / 2 : h;
  };
  const float hP = height(previous), hC = height(current);
  CPoint3D nozzle(from.x, from.y, hP);
  const CVector3D advance((now.x - from.x) * step, (now.y - from.y) * step, (hC - hP) * step);
  const float J =
      Fraction(d.jitter_animator, 0x80, d.direction_jitter, previous, kControllerJitter) * d.jitter;
  CVector3D U, W;
  CrossAxes(D, T, U, W);

  float o = oP;
  // The nozzle and opacity advance in the loop header, so a `continue` leaves a gap and does not
  // shift the particles after it.
  for (long i = 0; i < N; ++i, nozzle += advance, o += dO) {
    // A direction inside the cone that meets the paper; given up after too many draws.
    CVector3D R(0, 0, 0);
    float u = 0, v = 0;
    bool found = false;
    for (int draw = 0; draw < kMaxDirectionDraws && !found; ++draw) {
      u = 2 * random.URandom() - 1;
      v = 2 * random.URandom() - 1;
      if (!(u * u + v * v < 1)) continue;
      R = D + U * u + W * v;
      // Only rays that fall towards the paper count, and the margin keeps the later division by
      // R.z away from zero.
      found = R.z < -1e-6f;
    }
    if (!found) continue;
    lastU = u, lastV = v;
    const float weight = ParticleWeight(d.profile, std::sqrt(u * u + v * v));
    // Follows the ray to z = 0: a height of 20 with R = (0.5, 0, -1) lands 10 further along x than
    // the nozzle.
    float lx = nozzle.x - nozzle.z * R.x / R.z;
    float ly = nozzle.y - nozzle.z * R.y / R.z;
    if (J > 0) {
      for (int draw = 0; draw < kMaxDirectionDraws; ++draw) {
        const float ju = random.URandom() - 0.5f, jv = random.URandom() - 0.5f;
        // (ju, jv) lies in a disc of radius 0.5, so radius 10 and J = 0.4 move the particle by
        // less than 2 pixels. If no draw succeeds, the particle keeps its place.
        if (!(ju * ju + jv * jv < 0.25f)) continue;
        lastU = ju, lastV = jv;
        lx += ju * d.radius * J;
        ly += jv * d.radius * J;
        break;
      }
    }
    if (!std::isfinite(lx) || !std::isfinite(ly)) continue;

    CPixel colour;
    const float cx = type == kStreaks ? lx + lastU / 2 : lx, cy = type == kStreaks ? ly + lastV / 2 : ly;
    if (!CloneColour(fPicture, fCanvas, cx, cy, colour)) colour = Foreground(globals);
    colour = GetRandomColor(colour);
    if (type == kStreaks && d.bleed != 0 && glbFunc.pb_get_tmap) {
      // Landing points beyond the picture read the nearest edge pixel, and the added half
      // addresses the pixel's centre: lx = -3 becomes 0.5, or 32768 in 16.16.
      const float bx = std::clamp(lx, 0.0f, float(fPicture->width - 1)) + 0.5f;
      const float by = std::clamp(ly, 0.0f, float(fPicture->height - 1)) + 0.5f;
      streak.bleedColor = CPixel{glbFunc.pb_get_tmap(fPicture, long(bx * 65536), long(by * 65536))};
      colour = mix_float(colour, streak.bleedColor, d.bleed);
    }
    if (doDepth) SetDepthAmount(current);
    PaintParticle(lx, ly, nozzle, colour, o * weight, previous, dirty);
  }
}

void CSpatterBrush::PaintParticle(float lx, float ly, const CPoint3D& nozzle, CPixel colour, float opacity,
                                  BrushTrackingState* previous, CRect& dirty) {
  const BrushDefinition& d = Definition();
  auto size = [&] {
    const float s = d.feature_size == 0 ? 0.1f : d.feature_size;
    if (d.feature_size_animator == kAnimatorNone) return s;
    return s *
           Fraction(d.feature_size_animator, 0x4000, d.direction_feature, previous, kControllerFeatureSize);
  };
  switch (type) {
    case kSoftParticles:
    case kColourParticles: {
      const float s = size();
      if (doColor) PictureRenderParticle(lx, ly, colour, s, opacity, 2, dirty);
      if (doDepth) {
        DepthPass pass;
        PictureRenderParticle(lx, ly, colour, s, opacity, 2, dirty);
      }
      break;
    }
    case kPixels:
      if (doColor) PictureRenderPixel(lx, ly, colour, opacity, dirty);
      if (doDepth) {
        DepthPass pass;
        PictureRenderPixel(lx, ly, colour, opacity, dirty);
      }
      break;
    case kStreaks: {
      if (!line) break;
      streak.particleColor = colour;
      streak.lineOpacity = int32_t(std::trunc(double(opacity) * 65536));
      // Carries the line as far past the landing point as that lies from the nozzle: a nozzle at x
      // = 100 and a landing at 104 put the far end at 108.
      const float ex = lx + (lx - nozzle.x), ey = ly + (ly - nozzle.y);
      CRect r;
      if (doColor) {
        line->SetColor(&streak.particleColor);
        line->PictureLineTo(lx, ly, 0, CPixel{0}, ex, ey, 0, CPixel{0}, r, false);
        if (!r.Null()) dirty.Add(r);
      }
      if (doDepth) {
        DepthPass pass;
        // `v` is handed over by address and copied to particleColor after the first call, so
        // GradientProc can give it out during the drawing call that follows.
        CPixel v{0};
        line->SetColor(&v);
        if (pBSR && pBSR->depth_mix_weight > 0) {
          line->PictureLineTo(lx, ly, 0, CPixel{0}, ex, ey, 0, CPixel{0}, r, true);
          streak.particleColor = v;
        }
        line->PictureLineTo(lx, ly, 0, v, ex, ey, 0, v, r, false);
        if (!r.Null()) dirty.Add(r);
      }
      break;
    }
    case kInk: {
      auto ink = stroke_output_hooks().liquid_ink_particle;
      Rect r;
      // `r` is used only when the layer and the hook exist and the hook returns true; the colour
      // goes over without its top byte.
      if (liquidInkLayer && ink && ink(liquidInkLayer, lx, ly, size(), colour.v & 0x00FFFFFFu, opacity, r))
        dirty.Add(CRect(r.top, r.left, r.bottom, r.right));
      break;
    }
    default:
      break;
  }
}

// The record, rectangle and scratch state are locals or belong to the caller's stack, so the tile
// procedures must not keep pointers to them past the walk. The casts to short rely on `r` being
// clipped to the picture already.
void CSpatterBrush::WalkTiles(picture* p, const CRect& r, int16_t mode, void* record,
                              void (*proc)(contextinfo*, tileinfo*)) {
  Rect walk{short(r.top), short(r.left), short(r.bottom), short(r.right)};
  BrushStateRec scratch{};
  contextinfo c;
  c.picture = p;
  c.plane_set = mode;
  c.rect = &walk;
  c.brush_state = &scratch;
  c.pen = record;
  for_all_tiles_touching_rect(&c, proc);
}

void CSpatterBrush::PictureRenderParticle(float x, float y, CPixel colour, float radius, float opacity,
                                          short falloff, CRect& dirty) {
  picture* p = fPicture;
  if (!p) return;
  const int16_t mode = PlaneSetFor(p, fCanvas, true);
  const float size = 2 * radius;
  short alias = 0;
  do {
    CRect r;
    ParticleRect(p, x, y, size, r);
    if (r.Null()) continue;
    dirty.Add(r);
    ParticleRecord record{this, fCanvas, x, y, colour, size, opacity, falloff};
    WalkTiles(p, r, mode, &record, ParticleTileProc);
  } while (NextWrapAroundAlias(alias, x, y, p));
}

void CSpatterBrush::ParticleRect(picture* p, float x, float y, float size, CRect& r) const {
  r.Nullify();
  if (!p || !std::isfinite(x) || !std::isfinite(y)) return;
  const float h = size / 2;
  // Rounds both edges up to a half-open range: a centre of 10.5 and size 4 give 8.5 to 12.5, so
  // pixels 9 to 12.
  CRect particle(CeilClamped(y - h), CeilClamped(x - h), CeilClamped(y + h), CeilClamped(x + h));
  const CRect whole(0, 0, p->height, p->width);
  if (particle.Outside(whole)) return;
  particle.Intersect(whole);
  if (particle.left >= particle.right || particle.top >= particle.bottom) return;
  r = particle;
}

void CSpatterBrush::ParticleTileProc(contextinfo* c, tileinfo* t) {
  auto* d = static_cast<ParticleRecord*>(c->pen);
  CSpatterBrush* brush = d->brush;
  TileTarget target;
  if (!PrepareTile(c, t, d->doc, target)) return;
  // EachParticlePixel clips to targetBounds, so it must describe this tile before either
  // RenderParticle overload runs.
  brush->targetBounds = target.bounds;
  const float x = d->x - float(t->origin_h), y = d->y - float(t->origin_v);
  CRect r;
  // Watercolour takes two passes over the same pixels: dye into the picture, then water into its
  // own plane. `r` is not passed on, as PictureRenderParticle has already recorded the area.
  if (target.watercolour) {
    brush->RenderParticle(&target.picture, false, true, false, x, y, d->colour, d->size, d->opacity,
                          d->falloff, r, target.dh, target.dv, target.selection);
    brush->RenderParticle(&target.water, false, false, true, x, y, d->colour, d->size, d->opacity, d->falloff,
                          r, target.dh, target.dv, target.selection);
  } else if (target.mask8) {
    brush->RenderParticle(&target.mask, x, y, d->colour, d->size, d->opacity, d->falloff, r, target.dh,
                          target.dv, target.selection);
  } else {
    brush->RenderParticle(&target.picture, target.maskMode, false, false, x, y, d->colour, d->size,
                          d->opacity, d->falloff, r, target.dh, target.dv, target.selection);
  }
}

namespace {

// Visits the pixels of a particle of the given size at (px, py) inside `bounds`, with their
// 16.16 weight; the rectangle visited goes to `dirty`.
template <typename Visit>
void EachParticlePixel(float px, float py, float size, float opacity, short falloff, const CRect& bounds,
                       CRect& dirty, Visit&& visit) {
  dirty.Nullify();
  const float r = size / 2;
  if (!(r > 0)) return;
  CRect rect(CeilClamped(py - r), CeilClamped(px - r), CeilClamped(py + r), CeilClamped(px + r));
  if (rect.Outside(bounds)) return;
  rect.Intersect(bounds);
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  const float k = 1 / r;
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    const float dy = (float(y) - py) * k;
    for (int32_t x = rect.left; x < rect.right; ++x) {
      const float dx = (float(x) - px) * k;
      const float d2 = dx * dx + dy * dy;
      if (!(d2 < 1)) continue;
      const long w = long(Falloff(falloff, d2, r) * opacity * 65536);
      visit(x, y, w);
    }
  }
  dirty = rect;
}

}  // namespace

void CSpatterBrush::RenderParticle(CPicture* p, bool maskMode, bool dye, bool water, float x, float y,
                                   CPixel colour, float size, float opacity, short falloff, CRect& dirty,
                                   short dh, short dv, picture* selection) {
  // The plain mix applies only to ordinary colour and is looked up once, as it holds for the whole
  // particle.
  const int plain = !maskMode && !dye && !water ? PlainMixMode() : 0;
  EachParticlePixel(x, y, size, opacity, falloff, targetBounds, dirty, [&](int32_t px, int32_t py, long w) {
    w = Limited(w, selection, px, py, dh, dv);
    if (w <= 0) return;
    CPixel& pixel = p->RowPointer(short(py))[px];
    if (maskMode) {
      const uint8_t old = uint8_t(pixel.v >> 24);
      pixel.v = (pixel.v & 0x00FFFFFFu) | uint32_t(NewBrushMaskMix(uint8_t(colour.v), old, w)) << 24;
    } else if (dye) {
      pixel.v = WCDyeAdd(colour.v, dyePixel(pixel.v), int32_t(w)).Get();
    } else if (water) {
      // A water pixel's 32 bits are the bits of a float, so the sum is done on the decoded value
      // and stored back as bits.
      pixel.v = FloatBits(WCWaterAdd(AsFloat(pixel.v), int32_t(w)));
    } else if (plain) {
      pixel = plain_brush_mix(colour, pixel, w, plain);
    } else {
      pixel = NewBrushMix(colour, pixel, w);
    }
  });
}

void CSpatterBrush::RenderParticle(CMask8* m, float x, float y, CPixel colour, float size, float opacity,
                                   short falloff, CRect& dirty, short dh, short dv, picture* selection) {
  EachParticlePixel(x, y, size, opacity, falloff, targetBounds, dirty, [&](int32_t px, int32_t py, long w) {
    w = Limited(w, selection, px, py, dh, dv);
    if (w <= 0) return;
    unsigned char& b = m->RowPointer(short(py))[px];
    b = NewBrushMaskMix(uint8_t(colour.v), b, w);
  });
}

void CSpatterBrush::PictureRenderPixel(float x, float y, CPixel colour, float opacity, CRect& dirty) {
  picture* p = fPicture;
  if (!p) return;
  const int16_t mode = PlaneSetFor(p, fCanvas, false);
  short alias = 0;
  do {
    CRect r;
    PixelRect(p, x, y, r);
    if (r.Null()) continue;
    dirty.Add(r);
    // PixelTileProc does not read the size and falloff given here.
    ParticleRecord record{this, fCanvas, x, y, colour, 1, opacity, 0};
    WalkTiles(p, r, mode, &record, PixelTileProc);
  } while (NextWrapAroundAlias(alias, x, y, p));
}

void CSpatterBrush::PixelRect(picture* p, float x, float y, CRect& r) const {
  r.Nullify();
  if (!p || !std::isfinite(x) || !std::isfinite(y)) return;
  // Rounds to the nearest pixel, so 4.4 picks 4 and 4.5 picks 5, and the range test is made on
  // floats before any cast.
  const float h = std::floor(std::clamp(x + 0.5f, -1.0e8f, 1.0e8f));
  const float v = std::floor(std::clamp(y + 0.5f, -1.0e8f, 1.0e8f));
  if (h < 0 || v < 0 || h >= float(p->width) || v >= float(p->height)) return;
  r = CRect(long(v), long(h), long(v) + 1, long(h) + 1);
}

void CSpatterBrush::PixelTileProc(contextinfo* c, tileinfo* t) {
  auto* d = static_cast<ParticleRecord*>(c->pen);
  CSpatterBrush* brush = d->brush;
  TileTarget target;
  if (!PrepareTile(c, t, d->doc, target)) return;
  brush->targetBounds = target.bounds;
  const float x = d->x - float(t->origin_h), y = d->y - float(t->origin_v);
  CRect r;
  if (target.mask8)
    brush->RenderPixel(&target.mask, x, y, d->colour, d->opacity, r, target.dh, target.dv, target.selection);
  else
    brush->RenderPixel(&target.picture, target.maskMode, x, y, d->colour, d->opacity, r, target.dh, target.dv,
                       target.selection);
}

void CSpatterBrush::RenderPixel(CPicture* p, bool maskMode, float x, float y, CPixel colour, float opacity,
                                CRect& dirty, short dh, short dv, picture* selection) {
  dirty.Nullify();
  // Repeats PixelRect's rounding in tile coordinates; a pixel beyond this tile's bounds is
  // skipped, leaving `dirty` null.
  const int32_t h = int32_t(std::floor(x + 0.5f)), v = int32_t(std::floor(y + 0.5f));
  if (h < targetBounds.left || h >= targetBounds.right || v < targetBounds.top || v >= targetBounds.bottom)
    return;
  const long w = Limited(long(opacity * 65536), selection, h, v, dh, dv);
  if (w <= 0) return;
  CPixel& pixel = p->RowPointer(short(v))[h];
  if (maskMode)
    pixel.v = (pixel.v & 0x00FFFFFFu) |
              uint32_t(NewBrushMaskMix(uint8_t(colour.v), uint8_t(pixel.v >> 24), w)) << 24;
  else pixel = NewBrushMix(colour, pixel, w);
  dirty = CRect(v, h, v + 1, h + 1);
}

void CSpatterBrush::RenderPixel(CMask8* m, float x, float y, CPixel colour, float opacity, CRect& dirty,
                                short dh, short dv, picture* selection) {
  dirty.Nullify();
  const int32_t h = int32_t(std::floor(x + 0.5f)), v = int32_t(std::floor(y + 0.5f));
  if (h < targetBounds.left || h >= targetBounds.right || v < targetBounds.top || v >= targetBounds.bottom)
    return;
  const long w = Limited(long(opacity * 65536), selection, h, v, dh, dv);
  if (w <= 0) return;
  unsigned char& b = m->RowPointer(short(v))[h];
  b = NewBrushMaskMix(uint8_t(colour.v), b, w);
  dirty = CRect(v, h, v + 1, h + 1);
}

// Answers the line's request for colour and alpha at position t, 0 to 65536. A `brush_source`
// other than 0 or 1 leaves `colour` as it came in, unless override_depth is set.
void CSpatterBrush::GradientProc(void* context, int32_t t, CPixel& colour, int32_t& alpha) {
  const auto* s = static_cast<const StreakContext*>(context);
  const BrushDefinition& d = Definition();
  if (override_depth) {
    colour = s->particleColor;
  } else if (d.brush_source == 0) {
    colour = s->particleColor;
  } else if (d.brush_source == 1) {
    colour = GradientLookup(float(t) / 65536.0f);
    if (d.bleed > 0) colour = mix_float(colour, s->bleedColor, d.bleed);
  }
  // A tent that is 0 at both ends and 65536 in the middle: t = 16384 and t = 49152 both give
  // 32768. Values of t outside the range turn negative and are held at 0 below.
  const int32_t tent = t < 32768 ? 2 * t : 131072 - 2 * t;
  alpha = ZFixMul(std::max(tent, 0), s->lineOpacity);
}
