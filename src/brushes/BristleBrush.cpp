/*
 * Builds a brush's bristles from a repeating speckle pattern and draws each one as an anti-aliased
 * line that follows the pen. Init loads the pattern once, DoSetUp lays it over the brush's disc,
 * and SetUpStroke makes the line object that lives until EndStroke. In a stroke PaintVector places
 * the bristles first and then paints them, directly or through the deformable media. Each bristle
 * carries its last position, colour, well and depth from step to step; EndStroke rebuilds the
 * table, which discards what the stroke changed.
 */
#include "brushes/BristleBrush.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "brushengine/StrokeOutputHooks.h"
#include "brushengine/Animation.h"
#include "brushengine/core/BrushStateSetters.h"
#include "brushengine/core/BrushUsePredicates.h"
#include "brushengine/clone/CloneMapping.h"
#include "brushengine/dabs/BristlePointSet.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/MixRoutines.h"
#include "brushes/BrushMix.h"
#include "brushes/BrushSettingsAccess.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "picture/records/TransparencyWord.h"
#include "raster/BrushState.h"
#include "raster/RandomStreams.h"

namespace {

using brushsettings::Definition;
using brushsettings::DepthPass;
using brushsettings::Foreground;
using brushsettings::Fraction;
using brushsettings::SetDepthAmount;

constexpr double kPi = 3.14159265358979323846;
constexpr float kMaxBristles = 10000;
constexpr short kAlertNoBristleMemory = 11;
constexpr uint32_t kMidDepth = 0x8000;

// Converts to 16.16, so 1.5 becomes 98304. The value must fit 32 bits, which is why callers test
// bristle_on_paper first.
int32_t Fixed(float v) { return int32_t(v * 65536); }

// The picture's colour at a 16.16 point, made plain as the line's pickup makes it.
CPixel SampleUnder(picture* p, canvas* c, int32_t x, int32_t y) {
  // Without the hook or a picture the sample is 0, which reads as black.
  if (!glbFunc.pb_get_cubic_tmap_alpha || !p) return CPixel{0};
  uint32_t value = glbFunc.pb_get_cubic_tmap_alpha(p, x, y);
  const BrushStateRec* s = pBSR;
  if (s && s->pick_up_underlying && (value >> 24) != 0) {
    if (glbFunc.pb_get_tmap_composited_below_floater && glbFunc.pixel_combine) {
      // The lookup below the layer wants canvas coordinates, so the layer's origin is added in
      // 16.16.
      uint32_t below = glbFunc.pb_get_tmap_composited_below_floater(c, p, x + (int32_t(p->origin_h) << 16),
                                                                    y + (int32_t(p->origin_v) << 16));
      glbFunc.pixel_combine(p, &below, &value);
      value = below;
    }
  } else if (s && s->layer_alpha_write) {
    // The transparency is decoded and dropped, leaving a plain colour with a top byte of 0.
    short alpha, red, green, blue;
    trans_mask_decode(value, alpha, red, green, blue);
    value = uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
  }
  return CPixel{value};
}

}  // namespace

float bristle_trailing(float damping) {
  // At 1 a bristle would be pulled the whole way back to its last place and never move, so 0.99 is
  // the most allowed.
  if (damping == 1.0f) return 0.99f;
  if (!(damping >= 0)) return 0;  // below 0, or not a number
  return std::min(damping, 0.99f);
}

bool bristle_on_paper(float x, float y) {
  // 32767 * 65536 still fits a signed 32-bit number, while 32768 * 65536 does not.
  constexpr float kLimit = 32767;                         // the largest 16.16 coordinate
  return std::fabs(x) < kLimit && std::fabs(y) < kLimit;  // false for NaN too
}

bool move_bristle(TBristlePoint& b, bool segmented, float trailing, float jitter, CRandom* random) {
  const bool wasOnPaper = bristle_on_paper(b.prevX, b.prevY);
  // The new place is drawn back toward the old one: from 10 to 20 with trailing 0.25 the bristle
  // stops at 17.5. From an old place off the paper there is nothing sensible to trail.
  if (!segmented && wasOnPaper) {
    b.x += trailing * (b.prevX - b.x);
    b.y += trailing * (b.prevY - b.y);
  }
  if (jitter > 0 && random) {
    // The draw is centred, so a jitter of 4 shifts the bristle by up to 2 pixels either way on
    // each axis.
    b.x += (random->URandom() - 0.5f) * jitter;
    b.y += (random->URandom() - 0.5f) * jitter;
  }
  return wasOnPaper;
}

void TSpeckleDef::Init() {
  speckles.reset();
  bristles.reset();
  states.reset();
  speckleCount = 0;
  bristleCount = 0;
  meanSpeckleRadius = 0;
  rootSpeckleCount = 0;
}

CBrush* CBristleBrush::Create(CBrushType type, CBrushGlobals* globals) {
  auto* b = new (std::nothrow) CBristleBrush(type, globals);
  if (b && !b->Init()) {
    delete b;
    return nullptr;
  }
  return b;
}

CBristleBrush::CBristleBrush(CBrushType type, CBrushGlobals* globals) : CBrush(type, globals) {
  speckleDef.Init();
  stepRect.Nullify();
}

// The tables are dropped before the deformable media are shut down.
CBristleBrush::~CBristleBrush() {
  speckleDef.Init();
  TerminateDeformableMedia();
}

bool CBristleBrush::Init() {
  speckleDef.Init();
  BristlePointSet set;
  // The pattern is needed by each later DoSetUp, so a brush that cannot load it fails here instead
  // of painting without bristles.
  if (!load_bristle_point_set(set)) return false;
  std::unique_ptr<TSpeckle[]> table(new (std::nothrow) TSpeckle[size_t(set.count)]);
  if (!table) return false;
  // The set holds its coordinates in pairs, x then y; speckle 3 reads entries 6 and 7.
  for (size_t k = 0; k < size_t(set.count); ++k) table[k] = {float(set.xy[2 * k]), float(set.xy[2 * k + 1])};
  speckleDef.speckles = std::move(table);
  speckleDef.speckleCount = set.count;
  speckleDef.meanSpeckleRadius = float(set.mean_distance);
  speckleDef.rootSpeckleCount = std::sqrt(float(set.count));
  return true;
}

// The speckles stay, because DoSetUp builds the next bristles from them.
void CBristleBrush::FreeTables() {
  speckleDef.bristles.reset();
  speckleDef.states.reset();
  speckleDef.bristleCount = 0;
}

void CBristleBrush::SetUp() {
  // The bristle table has to exist first, since the media are initialised from speckleDef.
  DoSetUp();
  if (!use_deformable_brush()) return;
  const BrushDefinition& d = Definition();
  InitializeDeformableMedia(speckleDef, d.dab_type, d.oil_profile, d.dm_fanness, d.dm_roundness, d.dm_profile,
                            d.dm_length, d.dm_rigidity, d.dm_friction, d.dm_height_min);
}

bool CBristleBrush::Deformable() const { return use_deformable_brush() && HasDeformableMedia(); }

void CBristleBrush::DoSetUp() {
  if (!speckleDef.speckles || !globals || !globals->random) return;
  const BrushDefinition& d = Definition();
  CRandom& random = *globals->random;
  // Both generators are put back at the end, so a rebuild does not shift the random numbers that
  // later painting draws.
  const long saved_seed = random.GetSeed();
  const int32_t saved_engine = eng_rnd_seed();

  float F = d.feature_size;
  if (d.use_feature_map) {
    // Feature size follows the radius linearly: radius 30 between 10 and 50 is halfway, so a map
    // of 1 ... 3 gives 2. An empty radius range gives the minimum instead of dividing by zero, and
    // the result never falls below the minimum.
    const float t = d.max_feature_rad > d.min_feature_rad
                        ? (d.radius - d.min_feature_rad) / (d.max_feature_rad - d.min_feature_rad)
                        : 0;
    F = std::max(d.min_feature_map, d.min_feature_map + (d.max_feature_map - d.min_feature_map) * t);
  }
  // A feature size of 0 would make the scale s zero, and the radius is divided by s just below.
  if (F == 0) F = 0.1f;
  // s is the size of a pattern cell in pixels and R the disc's radius in cells: feature size 2
  // over a mean distance of 0.1 gives s = 20, and radius 100 then spans 5 cells.
  const float s = F / speckleDef.meanSpeckleRadius;
  float R = d.radius / s;
  float q = 1 / d.radius;
  const float n = speckleDef.speckleCount;
  // The expected count is the disc's area times the speckles in a cell. With 100 speckles and R =
  // 10 that is about 31416, so R shrinks to about 5.64, which gives 10000. q is then taken from
  // the shrunk disc, so that unit offsets still reach 1 at its rim.
  if (std::round(kPi * R * R * n) > kMaxBristles) {
    const float R2 = kMaxBristles / (n * float(kPi));
    R = std::sqrt(R2);
    q = 1 / (s * R);
  }
  const float R2 = R * R;
  // Cell 0 is centred on the pen and reaches half a cell each way, so R = 5.64 needs cells -6 ...
  // 6 and R = 0.3 only cell 0.
  const int K = int(std::ceil(R - 0.5f));

  // Visits the speckles inside the disc, rows outer, in the same order on both passes.
  auto each_inside = [&](auto&& visit) {
    for (int j = -K; j <= K; ++j)
      for (int i = -K; i <= K; ++i)
        for (int k = 0; k < speckleDef.speckleCount; ++k) {
          const float px = float(i) + speckleDef.speckles[size_t(k)].x - 0.5f;
          const float py = float(j) + speckleDef.speckles[size_t(k)].y - 0.5f;
          const float p2 = px * px + py * py;
          if (p2 < R2 && !visit(px, py, p2)) return;
        }
  };
  // The first pass only counts, so that the tables can be allocated at their exact size before the
  // second pass fills them.
  int32_t count = 0;
  each_inside([&](float, float, float) {
    ++count;
    return true;
  });
  // A disc too small to hold a speckle still gets one bristle.
  count = std::max<int32_t>(count, 1);

  // The old tables go before the new are allocated, so both are not held at once.
  FreeTables();
  if (glbFunc.RIP_memory_prep)
    glbFunc.RIP_memory_prep((unsigned long long)count *
                            (sizeof(TBristlePoint) + sizeof(TVectorizationState)));
  // Either allocation may yield null; PaintVector and SetUpStroke test both tables before the
  // stroke relies on them.
  speckleDef.bristles.reset(new (std::nothrow) TBristlePoint[size_t(count)]);
  speckleDef.states.reset(new (std::nothrow) TVectorizationState[size_t(count)]());
  if (speckleDef.bristles) {
    const CPixel fore = Foreground(globals);
    const float v = d.random_volume, z = d.random_size;
    auto factors = [&](TBristlePoint& b) {
      // For draws in 0 ... 1, a random volume of 0.4 gives factors of 0.6 ... 1; the size factor
      // is also held at 0.1 or more, so no bristle vanishes.
      b.volumeFactor = (1 - v) + v * urand();
      b.sizeFactor = std::max(0.1f, (1 - z) + z * urand());
    };
    const bool spray_units = IsBristleSpray() && !use_deformable_brush();
    int32_t filled = 0;
    each_inside([&](float px, float py, float p2) {
      if (filled >= count) return false;
      TBristlePoint& b = speckleDef.bristles[size_t(filled++)];
      const float r = std::sqrt(p2 / R2);
      // Full weight out to 0.8 of the radius, then a straight fall to 0 at the rim: r = 0.9 gives
      // 0.5. The load takes up to a further 0.5 off at random and stops at 0.
      const float w = std::min(1.0f, 5 * (1 - r));
      b.offsetX = s * px, b.offsetY = s * py;
      if (spray_units) b.offsetX *= q, b.offsetY *= q;
      // The centre and a vanishing disc get unit place 0, which avoids dividing by an R near 0.
      if ((px == 0 && py == 0) || R <= 1e-6f) b.unitX = b.unitY = 0;
      else b.unitX = px / R, b.unitY = py / R;
      b.load = std::max(0.0f, w - 0.5f * random.URandom());
      b.radial = r;
      b.chargeColor = b.color = GetRandomColor(fore);
      factors(b);
      return true;
    });
    if (filled == 0) {
      // The lone bristle sits at the pen with no offset and, being at the centre, takes its load
      // from the full weight of 1.
      TBristlePoint& b = speckleDef.bristles[0];
      b = TBristlePoint{};
      b.load = std::max(0.0f, 1 - 0.5f * random.URandom());
      b.chargeColor = b.color = GetRandomColor(fore);
      factors(b);
    }
    speckleDef.bristleCount = count;
  }
  random.SetSeed(saved_seed);
  eng_rnd_seed() = saved_engine;
}

void CBristleBrush::SetUpStroke(picture* p, canvas* c, user_mask* m) {
  fPicture = p, fCanvas = c, fMask = m;
  line = std::make_unique<CAntiAliasedLine>();
  // CRect takes top, left, bottom, right, so the height comes before the width. Without a picture
  // the clip is empty.
  CRect clip(0, 0, p ? p->height : 0, p ? p->width : 0);
  // The line reads the stroke's drawing mask from the engine itself.
  line->SetContext(p, c, nullptr, clip);
  // Null on other kinds of layer, and PaintNextPoint then lays no ink.
  if (IsLiquidInkBristleBrush())
    liquidInkLayer = p && kind_of(p).medium == LayerMedium::kLiquidInk ? p : nullptr;
  if ((!speckleDef.bristles || !speckleDef.states) && glbFunc.stop_alert)
    glbFunc.stop_alert(kAlertNoBristleMemory);
  const BrushDefinition& d = Definition();
  // Colour unless the variant paints depth alone; depth when it asks for it and the picture keeps depth.
  doDepth = (d.z_drawing_mask & 0x02) && p && p->depth_db.valid();
  // Mask 2 on a picture that keeps depth paints depth alone; without a depth plane the same brush
  // paints colour.
  doColor = !doDepth || (d.z_drawing_mask & 0x01);
  // Opacity goes to the brush state as 16.16, rounded: 0.5 becomes 32768.
  if (pBSR) set_brush_state_opacity(int32_t(long(d.opacity * 65536 + 0.5)));
}

void CBristleBrush::PaintVector(BrushTrackingState* previous, BrushTrackingState* current, bool first,
                                bool pickUpOnly, bool mirror) {
  if (!speckleDef.bristles || !speckleDef.states || !current || !current->point) return;
  stepRect.Nullify();
  // Placement comes first, because both the media and the plain painting start from the b.x and
  // b.y set here.
  ComputeBristles(previous, current, mirror);
  if (Deformable()) {
    // The media place the bristles and choose when to paint.
    if (first) DeformableMediaFirstPoint(speckleDef, current);
    else DeformableMediaNextPoint(speckleDef, previous, current, pickUpOnly, stepRect);
  } else if (first) {
    PaintFirstPoint(previous, current);
  } else {
    PaintNextPoint(previous, current, pickUpOnly, stepRect);
  }
  CBrush::Update(stepRect, false);
}

float CBristleBrush::SizeFraction(BrushTrackingState* state) const {
  const BrushDefinition& d = Definition();
  const float f = Fraction(d.radius_animator, 0x8, d.direction_size, state, kControllerSize);
  // The animator works between the minimum and the full size: a minimum of 0.2 and a fraction of
  // 0.5 give 0.6.
  return d.min_radius_fraction + f * (1 - d.min_radius_fraction);
}

const BrushDefinition& CBristleBrush::Settings() { return Definition(); }

float CBristleBrush::JitterFraction(BrushTrackingState* state) const {
  const BrushDefinition& d = Definition();
  return Fraction(d.jitter_animator, 0x80, d.direction_jitter, state, kControllerJitter);
}

float CBristleBrush::OpacityFraction(BrushTrackingState* state) const {
  const BrushDefinition& d = Definition();
  return Fraction(d.opacity_animator, 0x100, d.direction_opacity, state, kControllerOpacity);
}

CPixel CBristleBrush::ForegroundColor() const { return Foreground(globals); }

float CBristleBrush::RotationAngle(BrushTrackingState* state) const {
  const BrushDefinition& d = Definition();
  if (d.angle_animator == kAnimatorNone) return 0;
  // The fraction is a share of a full turn, so 0.25 turns the brush by π/2.
  return 2 * float(kPi) * Fraction(d.angle_animator, 0x800, d.direction_angle, state, kControllerAngle);
}

void CBristleBrush::ComputeBristles(BrushTrackingState*, BrushTrackingState* current, bool) {
  const BrushDefinition& d = Definition();
  CStrokeData now;
  ConvertTrackingState(current, &now);
  const float theta = RotationAngle(current);
  const float m = SizeFraction(current);
  const float cs = std::cos(theta), sn = std::sin(theta);
  for (int32_t i = 0; i < speckleDef.bristleCount; ++i) {
    TBristlePoint& b = speckleDef.bristles[size_t(i)];
    // A flat brush holds its x extent at the minimum fraction, so only its y extent follows the
    // size control.
    const float bx = (IsFlat() ? d.min_radius_fraction : m) * b.offsetX;
    const float by = m * b.offsetY;
    // Turns the offset about the pen: at angle 0 the bristle lies at (-bx, +by) from it, at π/2 at
    // (+by, +bx).
    b.x = now.x - bx * cs + by * sn;
    b.y = now.y + bx * sn + by * cs;
  }
}

void CBristleBrush::PaintFirstPoint(BrushTrackingState*, BrushTrackingState* current) {
  FirstPoint(current, MixerCharge::InDirtyMode);
}

void CBristleBrush::FirstPoint(BrushTrackingState* current, MixerCharge charge) {
  const BrushDefinition& d = Definition();
  const float size = SizeFraction(current);
  // Asking the mixer to charge comes last in the chain, so it happens only when the mode wants it
  // and both hooks exist. InDirtyMode leaves the choice to the variant; Always and Never override
  // it.
  const bool fromMixer = charge != MixerCharge::Never &&
                         (charge == MixerCharge::Always || d.oil_dirty_mode) && glbFunc.ChargeWellFromMixer &&
                         glbFunc.MixerWellColor && glbFunc.ChargeWellFromMixer();
  for (int32_t i = 0; i < speckleDef.bristleCount; ++i) {
    TBristlePoint& b = speckleDef.bristles[size_t(i)];
    // Start and end coincide at the first point, so the next step's line begins here and not at
    // the end of the last stroke.
    b.prevX = b.x, b.prevY = b.y;
    b.hasLineState = false;
    if (!bristle_on_paper(b.x, b.y)) {
      // Off the paper: nothing to sample there; the bristle keeps its charge.
      b.wellColor = b.color = b.chargeColor;
      continue;
    }
    BrushSavePnt copy = *current->point;
    copy.x = Fixed(b.x), copy.y = Fixed(b.y);
    if (IsLiquidInkBristleBrush()) {
      constexpr float k = 1.0f / 65536;
      // Liquid ink keeps a per-bristle state in plain units, where a 16.16 pressure of 32768
      // becomes 0.5. PaintNextPoint hands this state to the ink hook, and the wells below are not
      // used.
      speckleDef.states[size_t(i)] = {b.x,
                                      b.y,
                                      copy.pressure * k,
                                      copy.tilt * k,
                                      copy.bearing * k,
                                      copy.wheel * k,
                                      size * d.radius * b.sizeFactor * d.advance};
      continue;
    }
    if (fromMixer) {
      const uint32_t w = glbFunc.MixerWellColor(b.unitX, b.unitY);
      b.chargeColor = CPixel{w & 0x00FFFFFFu};
      // The well's fill scales the load for the whole stroke; the SetUp in EndStroke draws a new
      // one.
      b.load *= float(w >> 24) / 255;
    }
    const CPixel w = WellStrokeInitialize(&copy, b.chargeColor, d.clone_sample, false);
    // When cloning, the sampled colour with its jitter becomes the charge as well; otherwise only
    // the well takes the sample.
    if (d.clone_sample) b.wellColor = b.chargeColor = GetRandomColor(w);
    else b.wellColor = w;
    b.color = b.wellColor;
    if (doDepth && glbFunc.pb_get_tmap_dd) b.depth = glbFunc.pb_get_tmap_dd(fPicture, copy.x, copy.y);
  }
}

void CBristleBrush::PaintNextPoint(BrushTrackingState* previous, BrushTrackingState* current, bool pickUpOnly,
                                   CRect& changed) {
  // The line exists only between SetUpStroke and EndStroke.
  if (!line) return;
  const BrushDefinition& d = Definition();
  CRandom* random = globals && globals->random ? globals->random.get() : nullptr;
  const bool segmented = glbFunc.get_draw_style_brush_value && glbFunc.get_draw_style_brush_value() != 0;
  const float k = bristle_trailing(d.damping);
  const float size = SizeFraction(current) * d.radius;
  const float jitter = d.jitter > 0 ? size * JitterFraction(current) * d.jitter : 0;
  // Opacity is taken at both ends of the step, so the line can ramp between them without a visible
  // jump.
  const float o0 = OpacityFraction(previous), o1 = OpacityFraction(current);
  picture* clone = glbTessary.clone_source ? *glbTessary.clone_source : nullptr;

  for (int32_t i = 0; i < speckleDef.bristleCount; ++i) {
    TBristlePoint& b = speckleDef.bristles[size_t(i)];
    // A bristle off the paper at either end of the step draws nothing for it, and trails from
    // nowhere: it comes back where it is placed.
    const bool wasOnPaper = move_bristle(b, segmented, k, jitter, random);
    if (!wasOnPaper || !bristle_on_paper(b.x, b.y)) {
      b.hasLineState = false;
      b.prevX = b.x, b.prevY = b.y;
      continue;
    }
    const float o = d.opacity * b.load;
    // A deformable bristle lays paint by how hard it touches the paper.
    const float touch = use_deformable_brush() ? b.contact : 1.0f;
    const float w0 = o * o0 * touch, w1 = o * o1 * touch;
    CRect rect;
    rect.Nullify();

    if (IsLiquidInkBristleBrush()) {
      // The liquid-ink layer renders the bristle's path; without it the bristle lays nothing.
      if (auto ink = stroke_output_hooks().liquid_ink_bristle; ink && liquidInkLayer) {
        // The hook gets a copy of the pen state moved to the bristle, so the pen's own point stays
        // put for the bristles that follow.
        BrushSavePnt copy = *current->point;
        copy.x = Fixed(b.x), copy.y = Fixed(b.y);
        BrushTrackingState at = *current;
        at.point = &copy;
        // The feature animator's 16.16 result becomes a plain factor, 1 when there is no animator.
        const float g =
            d.feature_size_animator == kAnimatorNone
                ? 1.0f
                : float(get_animation_fraction(
                      BrushAnimators(d.feature_size_animator), (d.behavior_flags & kFeatureSizeInvert) != 0,
                      d.direction_feature, kAngleAlignment, current, kControllerFeatureSize)) /
                      65536;
        const float feature = (d.feature_size != 0 ? d.feature_size : 0.1f) * g;
        Rect laid;
        ink(liquidInkLayer, &speckleDef.states[size_t(i)], &at, &b, w0, w1, feature, b.chargeColor.Get(),
            laid);
        if (laid.right > laid.left && laid.bottom > laid.top)
          rect = CRect(laid.top, laid.left, laid.bottom, laid.right);
      }
    } else {
      const CPixel c0 = b.color;
      // A colour-only bristle picks up and draws in one walk; the colour it lays does not depend
      // on what it picks up.
      const bool oneWalk = doColor && !doDepth && !pickUpOnly && line->CanPickUpAndDraw();
      line->SetLineState(b.hasLineState ? &b.lastSegment : nullptr);
      CPixel picked{0};
      line->SetColor(&picked);
      // A first walk with pickUpOnly set only gathers colour. If it picks up nothing, the single
      // point under the bristle stands in.
      if (!oneWalk && !line->PictureLineTo(b.prevX, b.prevY, w0, c0, b.x, b.y, w1, c0, rect, true))
        picked = SampleUnder(fPicture, fCanvas, Fixed(b.x), Fixed(b.y));

      CPixel depth{kMidDepth};
      // Depth is read before anything is drawn, like the colour.
      if (doDepth) depth = PickUpDepth(b, w0, w1, c0, current, rect);

      const CPixel source = d.clone_sample && clone ? CloneColourAt(clone, b.x, b.y) : b.chargeColor;
      // Uses the well as the previous step left it; what this step picks up enters the well only
      // further down. That is why one walk can both pick up and draw.
      const CPixel colour = WellPreprocess(source, b.wellColor, d.resat, current);
      b.color = colour;

      // The state is set again because the pickup walk has already used the line, and the drawing
      // has to join the same last segment.
      line->SetLineState(b.hasLineState ? &b.lastSegment : nullptr);
      if (oneWalk) {
        // Nothing picked up means nothing painted: the point's sample still sees the old pixels.
        line->SetColor(&picked);
        if (!line->PickUpAndDraw(b.prevX, b.prevY, w0, c0, b.x, b.y, w1, colour, rect))
          picked = SampleUnder(fPicture, fCanvas, Fixed(b.x), Fixed(b.y));
      } else if (doColor) {
        line->PictureLineTo(b.prevX, b.prevY, w0, c0, b.x, b.y, w1, colour, rect, pickUpOnly);
      }
      if (doDepth) DrawDepth(b, w0, w1, depth, current, rect, pickUpOnly);
      if (doColor || doDepth) {
        // Kept for the next step, whose line is joined to this segment. A bristle that leaves the
        // paper drops it.
        b.lastSegment = {b.prevX, b.prevY, b.x, b.y};
        b.hasLineState = true;
      }
      // The well takes in the picked-up colour last, ready for the next step.
      b.wellColor = WellPostprocess(colour, picked, current);
      if (doDepth) b.depth = depth.v;
    }
    if (!rect.Null()) changed.Add(rect);
    b.prevX = b.x, b.prevY = b.y;
  }
}

CPixel CBristleBrush::PickUpDepth(const TBristlePoint& b, float w0, float w1, CPixel c0,
                                  BrushTrackingState* current, CRect& rect) {
  // Mid depth is the answer when the walk picks up nothing.
  CPixel depth{kMidDepth};
  SetDepthAmount(current);
  line->SetColor(&depth);
  // The pass lasts to the end of the function, so only this walk treats pixels as depths.
  DepthPass pass;
  line->PictureLineTo(b.prevX, b.prevY, w0, c0, b.x, b.y, w1, c0, rect, true);
  return depth;
}

void CBristleBrush::DrawDepth(const TBristlePoint& b, float w0, float w1, CPixel depth,
                              BrushTrackingState* current, CRect& rect, bool pickUpOnly) {
  SetDepthAmount(current);
  DepthPass pass;
  // The line ramps from the depth the bristle held after the last step to the one just picked up.
  line->PictureLineTo(b.prevX, b.prevY, w0, CPixel{b.depth}, b.x, b.y, w1, depth, rect, pickUpOnly);
}

CPixel CBristleBrush::CloneColourAt(picture* clone, float x, float y) const {
  int32_t at[2] = {Fixed(x), Fixed(y)};
  // The clone mapping starts from canvas coordinates, so a layer's point is shifted by the origin
  // first.
  if (fPicture != fCanvas && glbFunc.GetOrgX && glbFunc.GetOrgY) {
    at[0] += int32_t(glbFunc.GetOrgX(nullptr)) << 16;
    at[1] += int32_t(glbFunc.GetOrgY(nullptr)) << 16;
  }
  int32_t mapped[2];
  map_clone_fixed(at, mapped);
  uint32_t value = 0;
  if (clone->is_document && glbFunc.pb_get_tmap_composited)
    value = glbFunc.pb_get_tmap_composited(static_cast<canvas*>(clone), mapped[0], mapped[1]);
  else if (glbFunc.pb_get_tmap) value = glbFunc.pb_get_tmap(clone, mapped[0], mapped[1]);
  // Colour jitter is applied to each sample, so neighbouring bristles may differ even over an even
  // source.
  return GetRandomColor(CPixel{value});
}

void CBristleBrush::EndStroke(CRect& changed) {
  if (Deformable()) {
    // The media may still paint as they finish, so this comes before the line is released, and the
    // area is reported before it is cleared.
    DeformableMediaEndStroke(speckleDef, changed);
    CBrush::Update(changed, false);
    // The brush lifted off the paper: its bristles hang free under the pen.
    UpdateDeformableMedia(speckleDef, nullptr, false);
  }
  // Fresh bristles for the next stroke: loads scaled by the mixer and colours taken from the
  // canvas are dropped.
  SetUp();
  changed.Nullify();
  line.reset();
}

CPixel CBristleBrush::GetColor() {
  if (!speckleDef.bristles) return CPixel{0};
  double r = 0, g = 0, bl = 0, total = 0;
  for (int32_t i = 0; i < speckleDef.bristleCount; ++i) {
    const TBristlePoint& b = speckleDef.bristles[size_t(i)];
    // The mean is weighted by load: red 200 at load 1 and red 100 at load 0.5 give 250 / 1.5,
    // rounded to 167.
    r += pixel_red(b.color.v) * double(b.load);
    g += pixel_green(b.color.v) * double(b.load);
    bl += pixel_blue(b.color.v) * double(b.load);
    total += b.load;
  }
  // Bristles that are all without load have no mean colour, and the division below would fail.
  if (total == 0) return CPixel{0};
  auto channel = [total](double sum) { return uint32_t(std::lround(sum / total)); };
  return CPixel{channel(r) << 16 | channel(g) << 8 | channel(bl)};
}

void CBristleBrush::SetColor(CPixel) {
  if (!speckleDef.bristles) return;
  // The colour comes from the foreground, not from the argument. Each bristle gets its own
  // jittered copy, while the wells stay as they are.
  const CPixel fore = Foreground(globals);
  for (int32_t i = 0; i < speckleDef.bristleCount; ++i) {
    TBristlePoint& b = speckleDef.bristles[size_t(i)];
    b.chargeColor = b.color = GetRandomColor(fore);
  }
}
