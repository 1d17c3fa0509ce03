/*
 * Paints with bristles that trade paint with the canvas. PaintFirstPoint fixes the stroke's values
 * and charges each bristle; PaintNextPoint then sends a short move straight to PaintStep, and a
 * long one through PaintSegment, which places the bristles anew for each sub-step. PaintStep moves
 * a bristle, draws its line and samples the canvas afterwards, and the colour and amount it stores
 * feed the next step. EndStroke gives the colours to the mixer before SetUp rebuilds the bristles.
 */
#include "brushes/BristleBlendBrush.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "brushengine/ColourJitter.h"
#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/BrushUsePredicates.h"
#include "brushengine/core/HostRecords.h"
#include "brushes/NearestBristle.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourMix.h"
#include "raster/RandomStreams.h"
#include "raster/tiles/PictureDatabase.h"

namespace {

constexpr double kSubStepSpacing = 0.5;    // of the radius
constexpr double kShortestSubStep = 0.25;  // pixels
constexpr uint32_t kStrokeNoiseAdvance = 1000000;
constexpr double kGradientProbe = 0.01;
constexpr double kEmpty = 1e-6;
constexpr uint32_t kMidDepth = 0x8000;

int32_t Fixed(float v) { return int32_t(v * 65536); }

double TopByte(CPixel p) { return double(p.v >> 24) / 255; }

// A place in the noise field, 16.16 at four cells a radius; a place no long holds (a bristle
// impossibly far from a vanishing radius) counts as the field's origin.
long NoiseCoordinate(double x) {
  // The brush's -1 ... 1 becomes 0 ... 8 cells, so the centre x = 0 lands on 4 cells, 262144. The
  // range test comes before the cast because converting a double that long cannot hold is
  // undefined; a NaN fails it too and gives 0.
  const double t = (x + 1) * 4 * 65536 + 0.5;
  return t > -1e15 && t < 1e15 ? long(t) : 0;
}

// Worked in double, so that the products cannot overflow 32 bits; t = 1 gives b exactly, and
// fractions are cut toward zero.
int32_t Blend(int32_t a, int32_t b, double t) { return int32_t(double(a) * (1 - t) + double(b) * t); }

}  // namespace

double blend_sub_step(double radius) {
  // Radius 10 gives steps of 5 pixels; radius 0.2 would give 0.1 and is raised to 0.25.
  const double s = radius * kSubStepSpacing;
  return s >= kShortestSubStep ? s : kShortestSubStep;  // also a radius that is not a number
}

long blend_sub_step_count(double length, double radius) {
  if (!(length > 0)) return 1;
  // The added 1 keeps each sub-step shorter than the threshold: 12 pixels at radius 10 is 2.4
  // steps, which makes 3 sub-steps of 4 pixels.
  return long(length / blend_sub_step(radius) + 0.5) + 1;
}

BlendStrokeValues blend_stroke_values(const BrushDefinition& d) {
  BlendStrokeValues v;
  v.dirty = d.oil_dirty_mode != 0;
  v.capacity = 3.0 * d.oil_load;
  v.viscosity = 0.01 * d.oil_viscosity;
  v.blend = 0.2 * d.oil_blend;
  v.wetness = 0.1 * d.oil_wetness;
  // The fifth power makes the drain fall quickly as the setting rises: 0 gives 0.1005, 0.5 gives
  // about 0.0036 and 1 leaves 0.0005, so a nearly empty bristle still runs dry.
  v.trailOff = std::pow(1.0 - d.oil_trailoff, 5) * 0.1 + 0.0005;
  return v;
}

CBrush* CBristleBlendBrush::Create(CBrushType type, CBrushGlobals* globals) {
  auto* b = new (std::nothrow) CBristleBlendBrush(type, globals);
  // A brush whose speckles could not be loaded is deleted here, so the caller gets either a usable
  // brush or null.
  if (b && !b->Init()) {
    delete b;
    return nullptr;
  }
  return b;
}

CBristleBlendBrush::CBristleBlendBrush(CBrushType type, CBrushGlobals* globals)
    : CBristleBrush(type, globals) {}

double CBristleBlendBrush::GetClumpNoise(double x, double y, double) const {
  // One offset shifts both axes, so a new stroke moves diagonally to another part of the same
  // field.
  const long nx = long(noiseOffset) + NoiseCoordinate(x);
  const long ny = long(noiseOffset) + NoiseCoordinate(y);
  return double(uint32_t(noise.SNoise(nx, ny))) / 65535;
}

double CBristleBlendBrush::RandomMix(double a, double w) {
  // Without a generator the draw counts as 0.5. With u = 0.4, a = 0.8 and w = 0.75 the result is
  // 0.1 + 0.6 = 0.7.
  const double u = globals && globals->random ? double(globals->random->URandom()) : 0.5;
  return u * (1 - w) + w * a;
}

void CBristleBlendBrush::InterpolateBrushTrackingState(BrushTrackingState* a, BrushTrackingState* b,
                                                       BrushTrackingState* out, double t) {
  // The caller must have given out a point of its own to write to; fields not named here keep the
  // values they had there.
  const BrushSavePnt &p = *a->point, &q = *b->point;
  BrushSavePnt& o = *out->point;
  o.x = Blend(p.x, q.x, t);
  o.y = Blend(p.y, q.y, t);
  o.ticks = Blend(p.ticks, q.ticks, t);
  o.pressure = Blend(p.pressure, q.pressure, t);
  o.tilt = Blend(p.tilt, q.tilt, t);
  o.bearing = Blend(p.bearing, q.bearing, t);  // as plain numbers: no wrap
  o.wheel = Blend(p.wheel, q.wheel, t);
  o.rotation = Blend(p.rotation, q.rotation, t);
  out->velocity = Blend(a->velocity, b->velocity, t);
  out->dir_x = Blend(a->dir_x, b->dir_x, t);
  out->dir_y = Blend(a->dir_y, b->dir_y, t);
}

CPixel CBristleBlendBrush::SampleCanvasPaint(BrushSavePnt* point, bool cloneSample) const {
  picture* p = fPicture;
  if (!p || !point) return CPixel{0};
  const long h = point->x >> 16, v = point->y >> 16;
  // Tested before any lookup, because the clone and mask reads below narrow the position to short.
  if (h < 0 || v < 0 || h >= p->width || v >= p->height) return CPixel{0};
  const bool floating = !p->is_document;
  picture* clone = glbTessary.clone_source ? *glbTessary.clone_source : nullptr;
  if (cloneSample && clone) {
    short ch = short(h), cv = short(v);
    if (floating) {
      const Point o = drawing_layer_origin();
      ch = short(ch + o.h), cv = short(cv + o.v);
    }
    uint32_t value = 0;
    if (clone_source_composited(clone)) {
      if (glbFunc.load_pixel_composited)
        value = glbFunc.load_pixel_composited(static_cast<canvas*>(clone), ch, cv);
    } else if (glbFunc.load_pixel) {
      value = glbFunc.load_pixel(clone, ch, cv);
    }
    // A clone sample counts as full coverage whatever its own top byte says.
    return CPixel{value | 0xFF000000u};
  }
  uint32_t value = 0;
  if (p->color_db) p->color_db->pb_get(int(v), int(h), 1, &value);
  const BrushStateRec* state = pBSR;
  if (state && state->pick_up_underlying && floating && fCanvas) {
    // The layer's paint over what lies below it, all of it paint.
    uint32_t below = 0;
    if (glbFunc.load_pixel_composited_below_floater && glbFunc.pixel_combine) {
      long uh = h + p->origin_h, uv = v + p->origin_v;
      if (uh < 0 || uv < 0 || uh >= fCanvas->width || uv >= fCanvas->height) uh = h, uv = v;
      below = glbFunc.load_pixel_composited_below_floater(fCanvas, p, short(uh), short(uv));
      glbFunc.pixel_combine(p, &below, &value);
    }
    return CPixel{(below & 0x00FFFFFFu) | 0xFF000000u};
  }
  if (fMask) {
    const uint32_t m =
        glbFunc.load_pixel_mask ? glbFunc.load_pixel_mask(p, fMask, short(h), short(v)) >> 24 : 0;
    // The mask value becomes an opaque grey: 0x80 gives 0xFF808080.
    return CPixel{0xFF000000u | m << 16 | m << 8 | m};
  }
  // A layer's top byte holds its transparency: turned over it is the paint's coverage.
  if (floating) return ToggleAlpha(CPixel{value});
  return CPixel{value | 0xFF000000u};
}

void CBristleBlendBrush::PaintFirstPoint(BrushTrackingState*, BrushTrackingState* current) {
  if (!speckleDef.speckles || !speckleDef.bristles || !speckleDef.states || !current || !current->point)
    return;
  const BrushDefinition& d = Settings();
  // PaintStep and EndStroke read these values, so they are fixed here, before the bristles are
  // charged.
  values = blend_stroke_values(d);
  noiseOffset += kStrokeNoiseAdvance;  // a fresh area of noise per stroke
  CRandom* random = globals && globals->random ? globals->random.get() : nullptr;
  auto draw = [random] { return random ? double(random->URandom()) : 0.5; };
  // The mixer is asked last, so it is charged once a stroke, and only in dirty mode with both
  // hooks present.
  const bool fromMixer =
      values.dirty && glbFunc.ChargeWellFromMixer && glbFunc.MixerWellColor && glbFunc.ChargeWellFromMixer();
  for (int32_t i = 0; i < speckleDef.bristleCount; ++i) {
    TBristlePoint& b = speckleDef.bristles[size_t(i)];
    // The first segment has to start where the bristle now stands, not where the last stroke left
    // it.
    b.prevX = b.x, b.prevY = b.y;
    b.hasLineState = false;
    b.randomness = float(0.1 + 0.9 * draw());
    // Bristling spreads the charge around the capacity: capacity 3 and bristling 0.5 give 2.25 ...
    // 3.75, times the bristle's load.
    const double L = (values.capacity + (draw() - 0.5) * d.oil_bristling * values.capacity) * b.load;
    b.paintAmount = float(L);
    if (!bristle_on_paper(b.x, b.y)) {
      b.wellColor = b.color = b.chargeColor;
      continue;
    }
    BrushSavePnt copy = *current->point;
    copy.x = Fixed(b.x), copy.y = Fixed(b.y);
    if (fromMixer) {
      const uint32_t c = glbFunc.MixerWellColor(b.unitX, b.unitY);
      b.chargeColor = b.color = CPixel{c & 0x00FFFFFFu};
      // The well's top byte says how full it is; a half-full well halves the charge.
      b.paintAmount = float(double(c >> 24) / 255 * L);
    }
    const CPixel s = SampleCanvasPaint(&copy, d.clone_sample);
    // When cloning, the sampled colour is the charge itself. Otherwise the canvas only fills the
    // well, and the charge stays as it was.
    if (d.clone_sample) b.wellColor = b.chargeColor = b.color = GetRandomColor(s);
    else b.wellColor = s;
    if (doDepth && glbFunc.pb_get_tmap_dd) b.depth = glbFunc.pb_get_tmap_dd(fPicture, copy.x, copy.y);
  }
}

void CBristleBlendBrush::PaintNextPoint(BrushTrackingState* previous, BrushTrackingState* current,
                                        bool pickUpOnly, CRect& changed) {
  changed.Nullify();
  if (!line || !previous || !previous->point || !current || !current->point) return;
  CStrokeData was, now;
  ConvertTrackingState(previous, &was);
  ConvertTrackingState(current, &now);
  const double radius = Settings().radius;
  const double length = std::hypot(double(now.x) - was.x, double(now.y) - was.y);
  // The same threshold sets the sub-step count, so a move that is cut always becomes at least two
  // sub-steps.
  if (length > blend_sub_step(radius)) {
    PaintSegment(previous, current, length, pickUpOnly, changed);
    return;
  }
  PaintStep(previous, current, pickUpOnly, changed);
}

void CBristleBlendBrush::PaintSegment(BrushTrackingState* previous, BrushTrackingState* current,
                                      double length, bool pickUpOnly, CRect& changed) {
  const long n = blend_sub_step_count(length, Settings().radius);
  // The start is copied because the loop overwrites it, and the caller's previous state must stay
  // as it was.
  BrushSavePnt beforePoint = *previous->point;
  BrushTrackingState before = *previous;
  before.point = &beforePoint;
  for (long k = 1; k <= n; ++k) {
    BrushSavePnt point;
    BrushTrackingState state{&point};
    // Measured from the two ends of the whole move rather than from the last sub-step, so rounding
    // does not build up and k = n lands on current.
    InterpolateBrushTrackingState(previous, current, &state, double(k) / double(n));
    ComputeBristles(&before, &state, false);
    // The deformable media follow each sub-step and place the bristles.
    if (Deformable()) UpdateDeformableMedia(speckleDef, &state, false);
    CRect rect;
    rect.Nullify();
    // Each sub-step is shorter than the threshold by construction: painted without cutting again.
    PaintStep(&before, &state, pickUpOnly, rect);
    if (!rect.Null()) changed.Add(rect);
    beforePoint = point;
    before = state;
    // The copied state still points at this turn's local point, which is gone on the next turn; it
    // is aimed at the lasting copy instead.
    before.point = &beforePoint;
  }
}

void CBristleBlendBrush::PaintStep(BrushTrackingState* previous, BrushTrackingState* current, bool pickUpOnly,
                                   CRect& changed) {
  const BrushDefinition& d = Settings();
  CRandom* random = globals && globals->random ? globals->random.get() : nullptr;
  CStrokeData now;
  ConvertTrackingState(current, &now);
  const bool segmented = glbFunc.get_draw_style_brush_value && glbFunc.get_draw_style_brush_value() != 0;
  const float k = bristle_trailing(d.damping);
  const float size = SizeFraction(current) * d.radius;
  const float jitter = d.jitter > 0 ? size * JitterFraction(current) * d.jitter : 0;
  const float o0 = OpacityFraction(previous), o1 = OpacityFraction(current);
  picture* clone = glbTessary.clone_source ? *glbTessary.clone_source : nullptr;
  const double radius = d.radius;
  const double clump = d.oil_clumpiness;
  const bool clumping = clump > 0 && radius > 0;  // no radius: nothing to drift over
  const bool deformable = use_deformable_brush();
  const double bristling = d.oil_bristling;

  for (int32_t i = 0; i < speckleDef.bristleCount; ++i) {
    TBristlePoint& b = speckleDef.bristles[size_t(i)];
    const bool wasOnPaper = move_bristle(b, segmented, k, jitter, random);
    if (clumping && bristle_on_paper(b.x, b.y)) {
      // The bristles slide down the noise field into clumps.
      const double ox = (double(now.x) - b.x) / radius, oy = (double(now.y) - b.y) / radius;
      // Four probes, 0.01 of a radius to each side, give the slope of the field. The offsets run
      // from bristle to pen, so moving the bristle by +gx lowers ox and takes it downhill. With
      // clumpiness 0.75 and radius 20, a slope term of 0.01 moves it 0.2 pixels.
      const double e1 = GetClumpNoise(ox - kGradientProbe, oy, clump);
      const double e2 = GetClumpNoise(ox + kGradientProbe, oy, clump);
      const double e3 = GetClumpNoise(ox, oy + kGradientProbe, clump);
      const double e4 = GetClumpNoise(ox, oy - kGradientProbe, clump);
      const double gx = std::min(kGradientProbe, e2 - e1), gy = std::min(kGradientProbe, e3 - e4);
      b.x = float(b.x + gx * (clump + 0.25) * radius);
      b.y = float(b.y + gy * (clump + 0.25) * radius);
    }
    // Tested again after the drift, which may have carried the bristle off. Moving prevX along
    // lets it start afresh once it is back.
    if (!wasOnPaper || !bristle_on_paper(b.x, b.y)) {
      b.hasLineState = false;
      b.prevX = b.x, b.prevY = b.y;
      continue;
    }
    // The amount may exceed 1 with a large capacity; the bristle then paints at full strength
    // until it has drained below 1.
    const double a = std::min(double(b.paintAmount), 1.0);
    const float o = float(d.opacity * a) * (deformable ? b.contact : 1.0f);
    const float w0 = o * o0, w1 = o * o1;
    CRect rect;
    rect.Nullify();

    // The line runs from the colour laid last to the new one, so the old colour is kept before
    // b.color changes.
    const CPixel c0 = b.color;
    CPixel depth{kMidDepth};
    if (doDepth) depth = PickUpDepth(b, w0, w1, c0, current, rect);
    const CPixel source = d.clone_sample && clone ? CloneColourAt(clone, b.x, b.y) : b.chargeColor;
    // With bristling 0 this is the bristle's own fixed randomness, with 1 a fresh draw at each
    // step. It varies the blend by up to an eighth: blend 0.4 over a fully covered well gives 0.35
    // ... 0.45.
    const double m = RandomMix(b.randomness, 1 - bristling);
    const double f = (values.blend + (m - 0.5) * values.blend * 0.25) * TopByte(b.wellColor);
    // The paint laid is the charge moved toward what the bristle has taken up.
    if (f > 0) b.color = CPixel{mix_colors_float(source.v, b.wellColor.v, float(f))};

    line->SetLineState(b.hasLineState ? &b.lastSegment : nullptr);
    // This value is not read afterwards: what the bristle takes up comes from the canvas sample
    // below.
    CPixel picked{0};
    line->SetColor(&picked);
    if (doColor) line->PictureLineTo(b.prevX, b.prevY, w0, c0, b.x, b.y, w1, b.color, rect, pickUpOnly);
    if (doDepth) DrawDepth(b, w0, w1, depth, current, rect, pickUpOnly);
    if (doColor || doDepth) {
      b.lastSegment = {b.prevX, b.prevY, b.x, b.y};
      b.hasLineState = true;
    }

    // The paint exchange with the canvas under the bristle.
    BrushSavePnt copy = *current->point;
    copy.x = Fixed(b.x), copy.y = Fixed(b.y);
    // Sampled after drawing, so the exchange sees the paint this step has just laid.
    const CPixel s2 = SampleCanvasPaint(&copy, d.clone_sample);
    const double alpha = TopByte(s2);
    const double load = b.load;
    const double q = alpha * load;
    // The share of its load the bristle still holds. A load of 0 gives 1, which avoids the
    // division and rules out pickup, as alpha never exceeds 1.
    const double r = load > 0 ? a / load : 1;
    // Paint flows toward whichever side holds less. With load 0.8 and amount 0.2, r is 0.25;
    // canvas coverage 0.5 gives q = 0.4, so the bristle picks up, but never beyond 0.4.
    if (alpha > r && q > a) {
      // The coverage byte is the well's business, not the colour laid.
      if (a < kEmpty) b.color = CPixel{s2.v & 0x00FFFFFFu};
      b.paintAmount =
          float(std::min(b.paintAmount + RandomMix(b.randomness, bristling) * q * values.wetness, q));
    } else if (alpha < 1 && a > 0 && r > alpha) {
      // Bare canvas draws the most paint: coverage 0.5 doubles the rate, and 0.1 or less takes it
      // ten times. Below a quarter of the load, trailOff replaces viscosity as the rate.
      const double drain = alpha > 0.1 ? 1 / alpha : 10;
      const double rate = r < 0.25 ? values.trailOff : values.viscosity;
      b.paintAmount = float(std::max(0.0, b.paintAmount - drain * RandomMix(b.randomness, bristling) * rate));
    }
    b.wellColor = s2;
    if (doDepth) b.depth = depth.v;

    if (!rect.Null()) changed.Add(rect);
    b.prevX = b.x, b.prevY = b.y;
  }
}

CPixel CBristleBlendBrush::GetBrushColor(double u, double v) const {
  if (!speckleDef.bristles || speckleDef.bristleCount <= 0) return CPixel{0};
  const int32_t i = nearest_bristle(speckleDef.bristles.get(), speckleDef.bristleCount, 2 * u - 1, 2 * v - 1);
  return speckleDef.bristles[size_t(i)].color;
}

void CBristleBlendBrush::GiveGridToMixer() const {
  if (!glbFunc.CopyTo2DMixerBrushWells || !speckleDef.bristles || speckleDef.bristleCount <= 0) return;
  // Ten thousand places among up to ten thousand bristles: searched through buckets, which find
  // the bristle GetBrushColor finds.
  const BristleBuckets buckets(speckleDef.bristles.get(), speckleDef.bristleCount);
  std::vector<uint32_t> grid(size_t(kBlendGridSide) * kBlendGridSide);
  for (int i = 0; i < kBlendGridSide; ++i)
    for (int j = 0; j < kBlendGridSide; ++j) {
      // Grid places map onto the disc as in GetBrushColor: i = 25 gives u = 0.25 and disc place
      // -0.5. The last, 99, stops at 0.98.
      const double u = double(i) / kBlendGridSide, v = double(j) / kBlendGridSide;
      grid[size_t(i) * kBlendGridSide + size_t(j)] =
          speckleDef.bristles[size_t(buckets.Nearest(2 * u - 1, 2 * v - 1))].color.v;
    }
  glbFunc.CopyTo2DMixerBrushWells(grid.data());
}

void CBristleBlendBrush::EndStroke(CRect& changed) {
  if (Deformable()) {
    DeformableMediaEndStroke(speckleDef, changed);
    CBrush::Update(changed, false);
    UpdateDeformableMedia(speckleDef, nullptr, false);
  }
  // This must come before SetUp, which replaces the bristles and with them the colours they ended
  // on.
  if (values.dirty) GiveGridToMixer();
  values.dirty = false;  // a stroke that never starts hands the mixer nothing
  SetUp();
  changed.Nullify();
  line.reset();
}
