// The mapped stroke's per-pixel procedures: (u, v) into an opacity by the tip profile and a
// colour by the brush source, mixed into a picture pixel or a mask byte; and the depth pen.
#include <algorithm>
#include <cmath>

#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/dabs/DabSampling.h"
#include "brushengine/stores/AntiAliasedLine.h"
#include "brushes/BrushMix.h"
#include "brushes/MappedStroke.h"
#include "brushlibrary/BrushDefinition.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourMix.h"
#include "raster/math/FixedConversions.h"

namespace {

enum Source { kColour = 0, kGradient, kRepeatingGradient, kPattern, kPatternMasked, kPatternOpacity };

const BrushDefinition& Definition() {
  static const BrushDefinition none{};
  return glbTessary.bdef ? *glbTessary.bdef : none;
}

// The across profile p (1 on the centre line, 0 at the edges) shaped by the tip profile; m is the
// half-width there, which sets the one-pixel fringes.
float Profile(int32_t profile, float p, float m) {
  switch (profile) {
    case 1:  // cusp
      return p * p;
    case 2:  // cubic
      return p * p * (3 - 2 * p);
    case 4:  // rounded
      return 1 - (1 - p) * (1 - p);
    case 5:  // watercolour: a one-pixel rise at the edge, a fading middle
      return 1 / m > p ? p * m : (1 - p) * (1 - p);
    case 6:  // trapezoid: a one-pixel anti-aliased edge
      return 1 / m > p ? p * m : 1;
    default:  // linear
      return p;
  }
}

// The amount weighted by the picture's pixel under the rasteriser, by the mix mode.
long Weighted(long a, picture* p, short x, short y) {
  const BrushStateRec* s = pBSR;
  if (!p || !s || s->mix_mode == 1 || !glbFunc.load_pixel) return a;
  long k = long(glbFunc.load_pixel(p, x, y) >> 24);
  if (s->mix_mode == 3) k = 255 - k;
  return (k * a + ((k * a) >> 8)) >> 8;
}

}  // namespace

void CMappedStroke::PrepareShading() {
  const BrushDefinition& d = Definition();
  float width = 0, height = 0;
  TShading& k = shading;
  k.profile = d.profile;
  k.source = d.brush_source;
  // Without a clone source a pattern has nothing to read: it paints as plain colour.
  if (k.source >= kPattern && k.source <= kPatternOpacity && !CloneSize(width, height)) k.source = kColour;
  if (k.source < kColour || k.source > kPatternOpacity) k.source = kColour;
  k.oneColour = state.c0.v == state.c1.v;
  for (int i = 0; i < 3; ++i) {
    const int shift = 16 - 8 * i;
    k.start[i] = int32_t((state.c0.v >> shift) & 0xFF);
    k.step[i] = int32_t((state.c1.v >> shift) & 0xFF) - k.start[i];
  }
}

// The colours mixed at u as mix() mixes them (a 16.16 weight, halved, rounded), from the
// channels worked out once a segment.
CPixel CMappedStroke::ColourAt(float u) const {
  const TShading& k = shading;
  const int32_t w = int32_t(u * 65536.0f + 0.5f);
  if (k.oneColour || w <= 0) return state.c0;
  if (w > 65535) return state.c1;
  const int32_t h = w >> 1;
  uint32_t out = state.c0.v & 0xFF000000u;
  for (int i = 0; i < 3; ++i) out |= uint32_t(k.start[i] + ((k.step[i] * h + 16384) >> 15)) << (16 - 8 * i);
  return CPixel{out};
}

// Inlined into the pixel procedures: it runs once per pixel.
[[gnu::always_inline]] inline int CMappedStroke::Shade(float u, float v, long& amount, CPixel& colour,
                                                       CPixel& pattern) const {
  const TMappedStrokeState& h = state;
  const TShading& k = shading;
  u = u < 0 ? 0 : u > 1 ? 1 : u;
  v = v < 0 ? 0 : v > 1 ? 1 : v;
  const float m = h.w0 + (h.w1 - h.w0) * u;
  const float p = Profile(k.profile, 1 - std::fabs(2 * v - 1), m);
  // 16.16, rounded; a negative opacity lays nothing.
  const float f = (h.o0 + (h.o1 - h.o0) * u) * p * 65536.0f;
  amount = f > 0 ? long(f + 0.5f) : 0;
  if (k.source == kColour) {
    colour = ColourAt(u);
    return kColour;
  }
  const float g = h.u0 + (h.u1 - h.u0) * u;
  switch (k.source) {
    case kGradient:
      colour = GradientLookup(v);
      break;
    case kRepeatingGradient:
      colour = GradientLookup(g - std::floor(g));
      break;
    case kPattern:
      colour = PatternLookup(v, g, h.mip[2] + (h.mip[3] - h.mip[2]) * u);
      break;
    case kPatternMasked: {
      colour = PatternLookup(v, g);
      const long t = long(colour.v >> 24);
      amount = amount * (255 - t) >> 8;
      break;
    }
    default:  // pattern opacity
      pattern = PatternLookup(v, g, h.mip[2] + (h.mip[3] - h.mip[2]) * u);
      colour = mix(h.c0, h.c1, DoubleToFixed(u));
      break;
  }
  return k.source;
}

void CMappedStroke::WritePixel(void* context, uint32_t* pixel, float u, float v, short x, short y,
                               short offsetH, short offsetV, picture* p) {
  auto* self = static_cast<CMappedStroke*>(context);
  BrushStateRec* s = pBSR;
  if (!self || !s) return;
  long a = 0;
  CPixel colour{0}, pattern{0};
  const int source = self->Shade(u, v, a, colour, pattern);
  const short dx = short(x + offsetH), dy = short(y + offsetV);
  if (source != kPatternOpacity) {
    if (a == 0) return;  // a zero amount mixes nothing in
    a = Weighted(a, p, dx, dy);
    if (!s->depth_drawing && !s->layer_alpha_write)
      *pixel = plain_brush_mix(colour, CPixel{*pixel}, a, s->mix_mode).v;
    else *pixel = NewBrushMix(colour, CPixel{*pixel}, a).v;
    return;
  }
  uint8_t coverage = uint8_t(std::clamp<long>((a * long(255 - (pattern.v & 0xFF))) >> 16, 0, 255));
  uint8_t grain = grain_load_pixel(x, y);
  uint32_t weight = *pixel;
  VectorBrushMessage m{};
  m.flags = s->mix_mode;
  m.count = 1;
  m.dest = pixel;
  m.pen = &coverage;
  m.grain = &grain;
  m.source = &pattern.v;
  m.depth = pixel;
  m.selection = &weight;
  m.x = x, m.y = y;
  s->cur_color = colour.v;
  if (!s->depth_drawing) {
    if (self->paintColour && vectorproc) vectorproc(&m, s);
  } else if (self->paintDepth) {
    if (s->mix_mode != 1 && p && glbFunc.load_pixel) weight = glbFunc.load_pixel(p, dx, dy);
    local_vp_pen(&m, s);
  }
}

void CMappedStroke::WritePixel8(void* context, uint8_t* pixel, float u, float v, short x, short y,
                                short offsetH, short offsetV, picture* p) {
  auto* self = static_cast<CMappedStroke*>(context);
  BrushStateRec* s = pBSR;
  if (!self || !s) return;
  long a = 0;
  CPixel colour{0}, pattern{0};
  if (self->Shade(u, v, a, colour, pattern) != kPatternOpacity) {
    a = Weighted(a, p, short(x + offsetH), short(y + offsetV));
    *pixel = NewBrushMaskMix(uint8_t(colour.v & 0xFF), *pixel, a);
    return;
  }
  // The depth pen works on 32-bit pixels only: a mask byte never gets depth.
  if (s->depth_drawing || !self->paintColour || !vectorproc) return;
  uint8_t coverage = uint8_t(std::clamp<long>((a * long(255 - (pattern.v & 0xFF))) >> 16, 0, 255));
  uint8_t grain = grain_load_pixel(x, y);
  uint32_t weight = *pixel;
  VectorBrushMessage m{};
  m.flags = s->mix_mode;
  m.count = 1;
  m.dest = pixel;
  m.pen = &coverage;
  m.grain = &grain;
  m.source = &pattern.v;
  m.selection = &weight;
  m.x = x, m.y = y;
  s->cur_color = colour.v;
  vectorproc(&m, s);
}

void local_vp_pen(VectorBrushMessage* m, BrushStateRec* s) {
  if (!m || !s || !m->pen || !m->dest || m->count <= 0) return;
  const int mode = m->flags & kMaskModeBits;
  if (mode < 1 || mode > 3 || (mode > 1 && !m->selection)) return;
  auto* pixels = static_cast<uint32_t*>(m->dest);
  const int64_t D = s->depth8;
  const bool dig = (s->z_drawing_mask & 8) != 0;
  for (int i = 0; i < m->count; ++i) {
    const int64_t c = m->pen[i];
    if (c == 0) continue;
    int64_t e;
    if (mode == 1) {
      e = (c * D * 257) >> 15;
    } else {
      int64_t top = int64_t(m->selection[i] >> 24);
      if (mode == 3) top = 255 - top;
      e = ((((c * top * 257) + 128) >> 8) * D) >> 15;
    }
    int64_t depth = int64_t(pixels[i] & 0xFFFF) + (dig ? -e : e);
    depth = std::clamp<int64_t>(depth, 0, 65535);
    pixels[i] = (pixels[i] & 0xFFFF0000u) | uint32_t(depth);
  }
}
