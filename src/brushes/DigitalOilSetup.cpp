// The digital oil tool's object: construction, set-up from the variant, the bristle profiles and
// their noise, the wells and how they are loaded, and the stroke's entry points with the smoothing
// of the pen path.
#include <algorithm>
#include <cmath>
#include <new>

#include "brushengine/Animation.h"
#include "brushengine/core/HostRecords.h"
#include "brushes/DigitalOilTool.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/records/UserMask.h"

namespace {

constexpr CBrushType kDigitalOilSlot = 21;
constexpr float kPi = 3.14159265f;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

const BrushDefinition& Definition() {
  static const BrushDefinition none{};
  return glbTessary.bdef ? *glbTessary.bdef : none;
}

// Converts the 16.16 fixed-point result to a float, so 32768 becomes 0.5 and 65536 becomes 1.
// Callers pass the behavior_flags bit that inverts their own expression.
float Fraction(int8_t animator, uint32_t invert_bit, float direction, BrushTrackingState* state,
               BrushController controller) {
  const BrushDefinition& d = Definition();
  return float(get_animation_fraction(BrushAnimators(animator), (d.behavior_flags & invert_bit) != 0,
                                      direction, kAngleAlignment, state, controller)) /
         65536.0f;
}

CColorMixTabletPoint PenPoint(BrushTrackingState* state) {
  CStrokeData s;
  CBrush::ConvertTrackingState(state, &s);
  return {s.x, s.y, s.pressure, s.tilt, s.bearing};
}

// The oil blend's piecewise pick-up strength before the viscosity and wetness scale it.
float BlendCurve(float b) {
  if (b <= 0) return 0;
  // The pieces meet at their joints, giving 0.5 at 0.25, 2.25 at 0.5 and 7.5 at 0.75, and reach 20
  // at 1. The start does jump, from 0 to just above 0.25.
  if (b <= 0.25f) return b + 0.25f;
  if (b <= 0.5f) return 7 * b - 1.25f;
  if (b <= 0.75f) return 21 * b - 8.25f;
  return 50 * b - 30;
}

// For mirrored profiles i counts inward from an edge and h is half the row, so t climbs from 0
// towards 1 at the middle. For the others i runs over all n bristles.
float ToolProfileValue(int profile, int i, int n, float w, int h) {
  const float t = h > 0 ? float(i) / float(h) : 0;
  auto ramp = [](float x) { return 3 * x * x - 2 * x * x * x; };
  // Repeats every nine bristles: 0 at k = 0, 4/6 at k = 4, -4/6 at k = 5 and 0 again at k = 9. Its
  // users square it, so the sign drops out.
  auto clump = [](int k) { return float(((k + 4) % 9) - 4) / 6.0f; };
  switch (profile) {
    case 1:
      return 0.65f * t * t + 0.35f;
    case 2:
      return 0.65f * ramp(t) + 0.35f;
    case 3:
      return 0.35f + 0.65f * t;
    case 4:
      return 0.65f * (1 - (1 - t) * (1 - t)) + 0.35f;
    case 5: {
      // With w = 100, a is 12 and b is 6: the value climbs from 0.7 to 1 over 12 bristles, holds
      // to bristle 18 and sinks back to 0.7 at bristle 30.
      const int a = int(std::lround(0.12f * w)), b = int(std::lround(0.06f * w));
      auto sq = [](float x) { return x * x; };
      if (i < a) return 0.7f + 0.3f * sq(float(i) / float(a));
      if (i < a + b) return 1;
      if (i < 2 * a + b) return 0.7f + 0.3f * sq(float(2 * a + b - i) / float(a));
      return 0.7f;
    }
    case 6: {
      const int c = std::max(int(std::lround(0.18f * w)), 0);
      return i < c ? 0.35f + 0.65f * float(i) / float(c) : 1.0f;
    }
    case 8: {
      const float k = clump(i);
      const float v = 0.25f * k * k + 0.5f * ramp(t) + 0.4f;
      return v > 1 ? 1.0f : std::max(0.35f, v);
    }
    case 9: {
      const float k = clump(i);
      return std::min(1.0f, 0.3f * k * k + 0.87f);
    }
    case 10:
      return 1;
    case 11: {
      const int m = int(0.65f * float(n));
      return i < m ? 0.35f + 0.65f * float(i) / float(m - 1) : 0.35f + 0.65f * float(n - i) / float(n - m);
    }
    case 12:
      return 0.35f + 0.65f * float(i) / float(n);
    default: {
      const int c = std::max(int(std::lround(0.18f * w)), 0);
      // Returning first also keeps c = 0 out of the division below. With w = 100, c is 18 and
      // bristle 9 gives 0.8375, against 0.675 on case 6's straight ramp.
      if (i >= c) return 1;
      const float u = 1 - float(i) / float(c);
      return 0.35f + 0.65f * (1 - u * u);
    }
  }
}

// Profiles 9, 11 and 12 run across the whole brush; the others are mirrored about its middle.
bool Mirrored(int profile) { return profile != 9 && profile != 11 && profile != 12; }

}  // namespace

CBrush* CDigitalOilTool::Create(CBrushType type, CBrushGlobals* globals) {
  if (type != kDigitalOilSlot) return nullptr;
  auto* tool = new (std::nothrow) CDigitalOilTool(type, globals);
  if (tool) tool->SetupToolProfiles();
  return tool;
}

// The density tables are built by their first reader (ColorConverter's getters), not here.
CDigitalOilTool::CDigitalOilTool(CBrushType type, CBrushGlobals* globals) : CBitmapBrush(type, globals) {}

void CDigitalOilTool::Reset(int offset) {
  wellsReversed = 0;
  noiseOffset = offset;
}

// Computes the moved offset, held at zero or above, without storing it; the caller must assign the
// result.
long CDigitalOilTool::ShiftNoise(long d) const { return std::max(0L, noiseOffset + d); }

float CDigitalOilTool::GetTiltFactor(float tilt) {
  return tilt <= 0.3142f ? 1.0f : std::min(2.0f, 1.6852f * tilt + 0.4706f);
}

// Arguments and result are diameters. A change above 3 percent is cut to a 3 percent step: from
// 100 towards 150 gives 103, while 102 is taken as it is. While the first point is pending, or
// with no old diameter, the new size applies at once.
float CDigitalOilTool::GetProtectedRadius(float old_diameter, float new_diameter) const {
  if (old_diameter <= 0 || firstPointPending ||
      std::fabs(new_diameter - old_diameter) <= 0.03f * old_diameter)
    return new_diameter;
  return new_diameter > old_diameter ? old_diameter * 1.03f : old_diameter * 0.97f;
}

CPixel CDigitalOilTool::GetColor() { return globals ? globals->color : CPixel{0}; }

void CDigitalOilTool::SetupOilParams() {
  const BrushDefinition& d = Definition();
  trailoff = d.oil_trailoff;
  wetness = d.oil_wetness;
  wetnessAmount = int32_t(wetness * 100 * 10000);
  if (d.oil_load > 0) {
    // The added 10000 keeps a tiny positive oil_load from truncating to zero, which LoadBrush
    // treats as an empty brush. An oil_load of 0.5 gives 510000.
    loadAmount = int32_t(d.oil_load * 100 * 10000 + 10000);
    load = float(loadAmount);
    trailoffThreshold = load * trailoff * 0.5f;
  } else {
    loadAmount = 0;
    load = 0;
    trailoffThreshold = 1000000 * trailoff * 0.25f;
  }
  trailoffThreshold = std::max(trailoffThreshold, 10000.0f);
  viscosityAmount = 10000 * d.oil_viscosity;
  // More viscosity lowers the factor and more wetness raises it, each by at most an eighth for
  // settings in 0..1. With both at 0.5, a blend of 0.5 gives 2.25 * 0.5 = 1.125.
  blendFactor = BlendCurve(d.oil_blend) * (1 + 0.25f * (0.5f - d.oil_viscosity)) *
                ((1 + 0.25f * (d.oil_wetness - 0.5f)) * 0.5f);
  bristling = d.oil_bristling;
  clumpiness = d.oil_clumpiness;
}

void CDigitalOilTool::SetupGrain() {
  const BrushDefinition& d = Definition();
  grainExpression = 1.0f;
  inverseGrain = 1 - d.grain;
  const float g = inverseGrain;
  float factor = g <= 0 ? 0 : g < 0.25f ? std::sqrt(g) : 2 * g;
  const float m = glbTessary.gGrainMin ? float(*glbTessary.gGrainMin) : 0;
  const float M = glbTessary.gGrainMax ? float(*glbTessary.gGrainMax) : 255;
  // When M is above m this is true for factors above 1, that is for g above 0.5: g = 1 gives 2,
  // which is then squared to 4.
  if (!(M >= m + (M - m) * factor)) factor *= factor;
  grainFactor = factor;
}

void CDigitalOilTool::SetupImpasto() {
  if (!doDepth) return;
  depthScale = 255 * Definition().depth;
  inverseDepthScale = depthScale != 0 ? 1 / depthScale : 0;
}

float CDigitalOilTool::AddNoiseToProfile(int i) {
  // Bristles read the noise at steps that shrink as clumpiness grows: clumpiness 0.25 and diameter
  // 25 give a step of 25000. Double arithmetic keeps low digits a float would lose at large
  // positions.
  const double x = double(noiseOffset + 250000) + double(i) * (1250 - 1000 * double(clumpiness)) * diameter;
  const float s = float(noise.SNoise((unsigned long)(long(std::trunc(x))))) / 65535.0f - 0.5f;
  return doDepth ? s * (0.25f * bristling + 0.75f) : s * bristling * 0.75f;
}

// Reads the bristle count, diameter, noise offset, doDepth, bristling and clumpiness, so all of
// these must be set before the call.
void CDigitalOilTool::SetupToolProfiles() {
  const int n = bristleCount;
  const float w = bristleCountF;
  const int h = n / 2;
  // Pick-up damping: 0.7 at the edges easing to 0.05 over the inner part of the brush.
  pickupDamping.fill(0.05f);
  float v = 0.7f;
  // With 100 bristles the easing spans the outer 30 on either side: 0.7, 0.44, 0.284 and so on,
  // each step closing 40 percent of the gap to 0.05.
  const int ease_until = std::max(h - int(std::lround(0.2f * w)), 0);
  for (int i = 0; i < h; ++i) {
    pickupDamping[size_t(i)] = pickupDamping[size_t(n - 1 - i)] = v;
    if (i < ease_until) v += 0.4f * (0.05f - v);
    else v = 0.05f;
  }
  const int profile = Definition().oil_profile;
  if (Mirrored(profile)) {
    toolProfile.fill(1.0f);
    for (int i = 0; i < h; ++i)
      toolProfile[size_t(i)] = toolProfile[size_t(n - 1 - i)] = ToolProfileValue(profile, i, n, w, h);
  } else {
    for (int i = 0; i < n; ++i) toolProfile[size_t(i)] = ToolProfileValue(profile, i, n, w, h);
  }
  for (int i = 0; i < n; ++i) {
    float& p = toolProfile[size_t(i)];
    // The cap at 1 lets noise lower a bristle but not raise it: -0.2 on a profile of 0.5 gives
    // 0.9, +0.2 gives 1.
    bristleNoise[size_t(i)] = std::min(1 + AddNoiseToProfile(i) * p, 1.0f);
    p = std::clamp(p, 0.0f, 1.0f);
  }
  edgeFalloff.fill(1.0f);
  for (int i = 0; i < n / 2; ++i)
    edgeFalloff[size_t(i)] = edgeFalloff[size_t(n - 1 - i)] = i <= 9 ? Gauss(1 - float(i) / 10) : 1.0f;
}

void CDigitalOilTool::DoSetUp() {
  SetupOilParams();
  dirtyWellsPresent = false;
  const float r = std::clamp(Definition().radius, 1.0f, 750.0f);
  int32_t n = 100;
  // Below a radius of 50 the row keeps 100 bristles. From there it grows with the radius: 50 gives
  // 110, and the upper bound of 750 gives 1650, exactly the size of the well arrays.
  if (r >= 50) n = std::min<int32_t>(2 * int32_t(std::lround(1.1f * r)), kMaxBristles);
  bristleCount = n;
  bristleCountF = float(n);
}

void CDigitalOilTool::SetUpStroke(picture* p, canvas* c, user_mask* m) {
  const BrushDefinition& d = Definition();
  dabCount = 0;
  firstPointPending = true;
  fPicture = p;
  fCanvas = c;
  fMask = m;  // the mask of the painted mask list row, if any
  historyStarted = false;
  diameter = 2 * d.radius;
  radius = d.radius;
  angle = 0;
  dirtyMode = d.oil_dirty_mode != 0;
  // Colour unless the variant paints height alone; height when it asks and the picture keeps it.
  // A mask has no height: into a mask entry the stroke paints the mask values alone.
  doDepth = !fMask && (d.z_drawing_mask & 0x02) && p && p->depth_db.valid();
  doColor = !doDepth || (d.z_drawing_mask & 0x01);
  SetupGrain();
  SetupImpasto();
  // Must come before SetupToolProfiles, whose noise uses the bristling and clumpiness set here.
  // The noise offset moves on only after the profiles have been built from its old value.
  SetupOilParams();
  SetupToolProfiles();
  noiseOffset = ShiftNoise(std::lround(100 * radius));
  recentQuads.Reset();
  skipRendered = d.radius > 5;
}

void CDigitalOilTool::ComputeBristles(BrushTrackingState*, BrushTrackingState* current, bool) {
  const BrushDefinition& d = Definition();
  if (d.angle_animator != kAnimatorNone)
    angle =
        Fraction(d.angle_animator, 0x800, d.direction_angle, current, kControllerAngle) * 2 * kPi + kPi / 2;
  const float size = Fraction(d.radius_animator, 0x8, d.direction_size, current, kControllerSize);
  // With min_radius_fraction 0.2 and a size of 0.5 the target is 0.6 of the full diameter. Once
  // the first dab is done, the diameter approaches it by at most 3 percent a call.
  diameter = GetProtectedRadius(diameter,
                                (d.min_radius_fraction + size * (1 - d.min_radius_fraction)) * 2 * d.radius);
  radius = diameter / 2;
  if (doDepth)
    depthFraction = Fraction(d.depth_animator, 0x10000, d.direction_depth, current, kControllerDepth);
  pressureFraction = float(get_animation_fraction(kAnimatorPressure, false, 0, kAngleAlignment, current,
                                                  kControllerPressure)) /
                     65536.0f;
  // Replaces the wetness from SetupOilParams: half of oil_wetness at no pressure, all of it at
  // full pressure.
  wetness = (pressureFraction * 0.5f + 0.5f) * d.oil_wetness;
  wetnessAmount = int32_t(wetness * 100 * 10000);
  viscosityAmount = 10000 * d.oil_viscosity;
  opacityFraction = Fraction(d.opacity_animator, 0x100, d.direction_opacity, current, kControllerOpacity);
  if (d.grain_animator != kAnimatorNone)
    grainExpression =
        Fraction(d.grain_animator, 0x200, d.direction_grain, current, kControllerGrain) * 0.5f + 0.5f;
}

void CDigitalOilTool::PaintFirstPoint(BrushTrackingState*, BrushTrackingState* current) {
  firstPoint = currentPoint = PenPoint(current);
}

void CDigitalOilTool::PaintNextPoint(BrushTrackingState*, BrushTrackingState* current, bool, CRect& changed) {
  currentPoint = PenPoint(current);
  // DoFirstDab's result decides whether the next point is again tried as a first dab. The
  // segmented path does not clear the flag in this method, and firstPoint stays the fixed start of
  // its lines.
  if (firstPointPending) {
    const bool segmented = glbFunc.get_draw_style_brush_value && glbFunc.get_draw_style_brush_value() != 0;
    // A segmented stroke draws every point as a line from the stroke's first point.
    if (segmented) DoLinetoDab(firstPoint, currentPoint, changed);
    else firstPointPending = DoFirstDab(firstPoint, currentPoint, changed);
  } else {
    DoNextDabs(currentPoint, changed);
  }
}

void CDigitalOilTool::EndStroke(CRect& changed) {
  changed.Nullify();
  skipRendered = false;
  DoLastDab(currentPoint, changed);
  noiseOffset = ShiftNoise(2500000);
  recentQuads.Reset();
  CBitmapBrush::EndStroke(changed);
}

// Fills the wells to the full load, or empties them when the load is zero. Dirty wells from
// earlier win over any other colour source. Otherwise a given p asks for a clone sample, with
// opaque white if that fails; without p the mixer's wells are tried, then the current colour.
void CDigitalOilTool::LoadBrush(const CColorMixTabletPoint* p) {
  const int n = bristleCount;
  const int32_t L = loadAmount;
  const bool dirty = dirtyMode && dirtyWellsPresent;
  if (L == 0) {
    std::fill_n(colorWells.begin(), n, 0u);
    std::fill_n(amountWells.begin(), n, 0u);
    savedColorWells = colorWells;
    savedAmountWells = amountWells;
    return;
  }
  if (doDepth) {
    std::fill_n(heightWells.begin(), n, 0u);
    std::fill_n(savedHeightWells.begin(), n, 0u);
  }
  bool cloned = false;
  uint32_t fallback = kOpaqueWhite;
  if (p) {
    cloned = CloneSampleAroundPoint(*p, Definition().radius);
  } else {
    bool reversed = wellsReversed != 0;
    if (!dirty && glbFunc.GetMixerBrushWells &&
        glbFunc.GetMixerBrushWells(colorWells.data(), savedColorWells.data(), &reversed)) {
      wellsReversed = reversed ? 1 : 0;
      if (n > kMixerWells) UpsampleWellsFromMixer();
      std::fill_n(amountWells.begin(), n, uint32_t(L));
      savedAmountWells = amountWells;
      return;
    }
    if (globals) fallback = 0xFF000000u | (globals->color.v & 0x00FFFFFFu);
  }
  std::fill_n(amountWells.begin(), n, uint32_t(L));
  if (dirty) colorWells = dirtyColorWells;
  else if (!cloned) std::fill_n(colorWells.begin(), n, fallback);
  savedColorWells = colorWells;
  savedAmountWells = amountWells;
}

void CDigitalOilTool::UpsampleWellsFromMixer() {
  // With 1650 bristles s is 17 and the groups would run to 1700, hence the bound on i. The loop
  // reads savedColorWells because it overwrites colorWells as it goes.
  const int s = int(std::ceil(bristleCountF / kMixerWells));
  for (int j = 0; j < kMixerWells; ++j)
    for (int i = j * s; i < (j + 1) * s && i < kMaxBristles; ++i)
      colorWells[size_t(i)] = savedColorWells[size_t(j)];
  savedColorWells = colorWells;
}

void CDigitalOilTool::DownsampleWellsForMixer() {
  const float step = bristleCountF / kMixerWells;
  float x = 0;
  for (int j = 0; j < kMixerWells; ++j) {
    mixerWells[size_t(j)] = colorWells[size_t(std::min<long>(std::lround(x), kMaxBristles - 1))];
    x = std::min(x + step, bristleCountF);
  }
}

// Smooths in place with weights 1, 2, 1 over 4, an end bristle also serving as its own outer
// neighbour: a row of 0, 400, 0 becomes 100, 200, 100. Colours are left alone.
void CDigitalOilTool::FilterWells() {
  const int n = bristleCount;
  auto filter = [n](Wells& a) {
    uint32_t before = a[0];  // a[i - 1] as it was before its own update
    for (int i = 0; i < n; ++i) {
      const uint32_t here = a[size_t(i)];
      const uint32_t after = i + 1 < n ? a[size_t(i + 1)] : here;
      // The sum is taken in 64 bits because four full 32-bit amounts would overflow before the
      // shift.
      a[size_t(i)] = uint32_t((uint64_t(before) + 2 * uint64_t(here) + after) >> 2);
      before = here;
    }
  };
  filter(amountWells);
  if (doDepth) filter(heightWells);
}

// Samples the source at steps of one pixel along a line through p, r to either side, and spreads
// the colours over the wells. The false returns come before any well is written, so LoadBrush can
// still fill them all.
bool CDigitalOilTool::CloneSampleAroundPoint(const CColorMixTabletPoint& p, float r) {
  picture* source = glbTessary.clone_source ? *glbTessary.clone_source : nullptr;
  if (!Definition().clone_sample || !source || !fPicture) return false;
  const float theta = 2 * kPi * p.bearing;
  const gCRPoint offset(r * std::sin(theta), r * std::cos(theta));
  const gCRPoint from = gCRPoint(p) - offset, to = gCRPoint(p) + offset;
  const float length = (to - from).Length();
  if (length <= 0) return false;
  short org_x = 0, org_y = 0;
  if (fPicture != fCanvas && glbFunc.GetOrgX && glbFunc.GetOrgY)
    org_x = glbFunc.GetOrgX(nullptr), org_y = glbFunc.GetOrgY(nullptr);
  int previous = 0;
  for (float t = 0; t <= 1; t += 1 / length) {
    const gCRPoint q = from + (to - from) * t;
    const long x = std::lround(q.x), y = std::lround(q.y);
    // One past the last well this sample fills. With length 50 and 100 bristles, t = 0 fills none
    // and t = 0.02 fills wells 0 and 1.
    const int j = std::min(int(std::lround(t * bristleCountF)), kMaxBristles);
    if (x >= 0 && y >= 0 && x < fPicture->width && y < fPicture->height) {
      uint32_t c = 0;
      const short sx = short(x + org_x), sy = short(y + org_y);
      if (source->is_document && glbFunc.load_averaged_pixel_composited)
        c = glbFunc.load_averaged_pixel_composited(static_cast<canvas*>(source), sx, sy, 1);
      else if (glbFunc.load_averaged_pixel) c = glbFunc.load_averaged_pixel(source, sx, sy, 1);
      for (int i = previous; i < j; ++i) colorWells[size_t(i)] = 0xFF000000u | (c & 0x00FFFFFFu);
    }
    previous = j;
  }
  return true;
}

void CDigitalOilTool::SimulateMouseMove(const CColorMixTabletPoint& p) {
  // Filling every entry with the first point keeps points of an earlier stroke out of the
  // smoothing.
  if (!historyStarted) {
    history.fill(p);
    historyStarted = true;
  }
  gCRPoint d = gCRPoint(p) - gCRPoint(smoothed);
  if (d.Length() > 0.901f) {
    previousSmoothed = smoothed;
    previousDirection = motionDirection;
    for (int i = 3; i > 0; --i) history[size_t(i)] = history[size_t(i - 1)];
    history[0] = CColorMixTabletPoint(p.x, p.y, 0, 0, 0);
    const gCRPoint h0 = history[0], h1 = history[1], h2 = history[2];
    // The limit lies just above a diagonal pixel step of 1.414. For (0,0), (1,0), (1,1) the middle
    // point becomes (0.5,0.5) and the direction runs diagonally, so pixel stairs become a slope.
    if ((h1 - h2).Length() < 1.42f && (h0 - h1).Length() < 1.42f) {
      history[1] = (h0 + h2) / 2;
      d = h0 - h2;
    }
    smoothed = history[1];
    const float length = d.Length();
    motionDirection = length != 0 ? d / length : d;
  }
  brushDirection = motionDirection;
  // An angle expression overrides the direction of travel for the brush, while motionDirection
  // goes on following the pen.
  if (Definition().angle_animator != kAnimatorNone)
    brushDirection = CColorMixTabletPoint(std::cos(angle), -std::sin(angle), 0, 0, 0);
}
