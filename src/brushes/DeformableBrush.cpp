/*
 * Turns each tracked pen point into one step of the simulated head and writes the tips back, into
 * the point itself for the bitmap brush and into the speckles for the bristle brush. The media
 * must be initialized before a stroke; without them the updates do nothing. A bristle stroke runs
 * first point, next points, end, and pointCounter links these calls: it sets the pressure ramp,
 * decides which paint method runs and tells the end whether the pen ever moved. The offset and
 * splay left by one step feed the next.
 */
#include "brushes/DeformableBrush.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "brushengine/Animation.h"
#include "brushengine/core/BrushTracking.h"
#include "brushengine/core/HostRecords.h"
#include "brushes/BristleBrush.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"

namespace {
constexpr double kFixedOne = 65536;
constexpr int kJoints = 3;
constexpr int kBristleSpines = 5, kBitmapSpines = 1;
// The handle's height with the pen lifted, in bristle lengths: the bristles hang free.
constexpr double kLiftedHeight = 1.1;

// The current variant, as the brush objects read it.
const BrushDefinition& Definition() { return glbTessary.bdef ? *glbTessary.bdef : bdef; }

// A media coordinate as a 16.16 picture coordinate (rounded half up as the point expects); a
// value the point cannot hold leaves it as it was.
bool ToFixed(double v, int32_t& out) {
  const double f = v * kFixedOne + 0.5;
  // Written as a negated comparison so that NaN is refused too. A coordinate of 32768 is already
  // too large, as 32768 * 65536 is 2^31.
  if (!(std::fabs(f) < double(std::numeric_limits<int32_t>::max()))) return false;
  out = int32_t(f);
  return true;
}
}  // namespace

// The two formulas for q meet at pressure 0.75, so contact doesn't jump there. With length 40,
// profile 1, tip height 5 and pressure 0.8, the tip is halfway up the quarter length of 10 and the
// contact is 0.4. A zero length gives 0 without dividing, since h is never below 0.
double deformable_contact(double tipHeight, double profile, double bristleLength, double pressure) {
  const double q = pressure >= 0.75 ? pressure : 0.33333 * pressure + 0.5;
  const double h = std::max(0.0, tipHeight + (1 - profile) * bristleLength * (1 - 0.8 * q));
  const double quarter = bristleLength / 4;
  return h < quarter ? (quarter - h) / quarter * pressure : 0;
}

// The two parabolas meet at 0.5: a splay of 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives 0.875.
double deformable_spread(double splay) {
  return splay < 0.5 ? 2 * splay * splay : 1 - 2 * (1 - splay) * (1 - splay);
}

// Not virtual: each derived class has its own version that calls this one and then frees its
// arrays, so call it on the derived type.
void CDeformableBrush::TerminateDeformableMedia() {
  media.reset();
  savedState.reset();
  savedPoint.reset();
}

// On true the old media are gone and the new settings already recorded, so the caller must build
// the media straight away. Inputs of 0..1 map to 0.1..0.45 for fanness, 0.1..1 for roundness and
// 0.35..1 for the pressed height.
bool CDeformableBrush::PrepareMedia(int32_t bristleCount, int spines, long mediaKind, long profile,
                                    double fanness, double roundness, double profileAmount, double length,
                                    double rigidity, double friction, double heightMin, Settings& mapped) {
  mapped.bristleCount = bristleCount;
  mapped.mediaKind = mediaKind;
  mapped.profile = profile;
  mapped.fanness = fanness * 0.35 + 0.1;
  mapped.roundness = roundness * 0.9 + 0.1;
  mapped.profileAmount = profileAmount;
  mapped.length = length;
  mapped.rigidity = rigidity;
  mapped.friction = friction;
  mapped.pressedHeight = heightMin * 0.65 + 0.35;
  if (media && mapped == built) return false;
  media.reset();
  spineCount = spines;
  jointCount = kJoints;
  pressedHeight = mapped.pressedHeight;
  // Chosen so that zero pressure puts the handle at 1.1 bristle lengths, the same height as a
  // lifted pen.
  liftRange = 1.1 - pressedHeight;
  built = mapped;
  return true;
}

// Grows with the square of the count: point 10 of a ramp of 20 gives 0.25. Point 0 gives 0, and a
// ramp of no length gives 1.
double CDeformableBrush::RampFactor() const {
  if (rampLength <= 0 || pointCounter > rampLength) return 1;
  return double(pointCounter) * pointCounter / (double(rampLength) * rampLength);
}

CDeformableBrush::PenStep CDeformableBrush::PenFor(const BrushTrackingState* ts, double dx, double dy) const {
  PenStep step;
  const double L = media ? media->BristleLength() : 0;
  if (!ts || !ts->point) {
    step.position[0] = -dx;
    step.position[1] = -dy;
    step.position[2] = kLiftedHeight * L;
    step.rotation = rotationOffset;
    return step;
  }
  const BrushSavePnt& p = *ts->point;
  step.pressure = p.pressure / kFixedOne;
  // The centre offset is taken off so that the head's centre, not its handle, comes under the pen.
  // Picture y runs down and media y up, hence the sign change.
  step.position[0] = p.x / kFixedOne - dx;
  step.position[1] = -(p.y / kFixedOne) - dy;
  // More pressure lowers the handle: with a pressed height of 0.35 it stands at 1.1 lengths for
  // pressure 0, 0.725 for 0.5 and 0.35 for 1. A knife stays at height 0.
  step.position[2] = media && media->IsKnife() ? 0 : L * (pressedHeight + (1 - step.pressure) * liftRange);
  step.bearing = p.bearing / kFixedOne;
  step.tilt = p.tilt / kFixedOne;
  step.rotation = p.rotation / kFixedOne + rotationOffset;
  return step;
}

// The bitmap brush.

CDeformableBitmapBrush::~CDeformableBitmapBrush() { TerminateDeformableMedia(); }

void CDeformableBitmapBrush::TerminateDeformableMedia() {
  CDeformableBrush::TerminateDeformableMedia();
  tips_.reset();
}

void CDeformableBitmapBrush::InitializeDeformableMedia(long mediaKind, long profile, double fanness,
                                                       double roundness, double profileAmount, double length,
                                                       double rigidity, double friction, double heightMin) {
  Settings mapped;
  if (!PrepareMedia(0, kBitmapSpines, mediaKind, profile, fanness, roundness, profileAmount, length, rigidity,
                    friction, heightMin, mapped))
    return;
  tips_.reset();
  media = std::make_unique<CDeformableMedia>();
  media->Initialize(nullptr, nullptr, 0, nullptr, Definition().radius, mapped.fanness, mapped.roundness,
                    mapped.profileAmount, mapped.length, mapped.rigidity, mapped.friction, spineCount,
                    jointCount, mediaKind, profile);
  tips_ = std::make_unique<double[]>(size_t(4 * spineCount));
}

// The media are stepped even without a point, with the head hanging lifted; only the write-back
// needs one.
void CDeformableBitmapBrush::UpdateDeformableMedia(BrushTrackingState* ts, bool immediate) {
  if (!media) return;
  PenStep pen = PenFor(ts, 0, 0);
  media->Update(pen.position, pen.bearing, pen.tilt, pen.rotation, 1, immediate);
  if (!ts || !ts->point || media->SpineCount() == 0) return;
  media->GetSpineTipPos(0, tips_.get());
  int32_t x, y;
  // Both coordinates are converted before either is stored, so a value out of range leaves the
  // whole point as it was.
  if (ToFixed(tips_[0], x) && ToFixed(-tips_[1], y)) ts->point->x = x, ts->point->y = y;
}

// The bristle brush.

CDeformableBristleBrush::CDeformableBristleBrush() { rotationOffset = 0.125; }

CDeformableBristleBrush::~CDeformableBristleBrush() { TerminateDeformableMedia(); }

void CDeformableBristleBrush::TerminateDeformableMedia() {
  CDeformableBrush::TerminateDeformableMedia();
  tips_.reset();
  profiles_.reset();
  bristleCount_ = 0;
}

void CDeformableBristleBrush::InitializeDeformableMedia(TSpeckleDef& speckles, long mediaKind, long profile,
                                                        double fanness, double roundness,
                                                        double profileAmount, double length, double rigidity,
                                                        double friction, double heightMin) {
  Settings mapped;
  // Without a bristle array the count is 0, whatever the speckles say, so nothing is read through
  // the null pointer.
  const int32_t count = speckles.bristles ? speckles.bristleCount : 0;
  if (!PrepareMedia(count, kBristleSpines, mediaKind, profile, fanness, roundness, profileAmount, length,
                    rigidity, friction, heightMin, mapped))
    return;
  tips_.reset();
  profiles_.reset();
  bristleCount_ = count;
  media = std::make_unique<CDeformableMedia>();
  media->Initialize(nullptr, nullptr, count, speckles.bristles.get(), Definition().radius, mapped.fanness,
                    mapped.roundness, mapped.profileAmount, mapped.length, mapped.rigidity, mapped.friction,
                    spineCount, jointCount, mediaKind, profile);
  // Four values for each bristle, the stride at which the update step writes and reads the tips.
  tips_ = std::make_unique<double[]>(size_t(4 * count));
  profiles_ = std::make_unique<double[]>(size_t(count));
}

// Copies the state and point before the pressure is cleared, so that a click without movement can
// still be painted at its real pressure. The copied state is pointed at the copied point because
// the caller's is changed below.
void CDeformableBristleBrush::DeformableMediaFirstPoint(TSpeckleDef& speckles, BrushTrackingState* ts) {
  if (!media || !ts || !ts->point) return;
  savedPoint = std::make_unique<BrushSavePnt>(*ts->point);
  savedState = std::make_unique<BrushTrackingState>(*ts);
  savedState->point = savedPoint.get();
  media->Reset();
  dx_ = dy_ = 0;
  // A variant file may hold any boost: the ramp keeps between its two lengths.
  const float b = Definition().boost;
  // The negated test sends NaN to 0 along with negative values.
  const double boost = !(b >= 0) ? 0 : b > 1 ? 1 : b;
  // Boost 0 gives a ramp of 50 points, 0.5 gives 30 and 1 gives 10.
  rampLength = int(std::floor(double(rampAtFullBoost - rampAtZeroBoost) * boost + rampAtZeroBoost));
  ts->point->pressure = 0;
  UpdateDeformableMedia(speckles, ts, true);
  // Cleared after the settling step, not before: that step's handle movement can alter splay_, and
  // the stroke must begin with none.
  pointCounter = 0;
  splay_ = 0;
}

// The first call only moves the media, its ramp being 0; the second paints a first point and later
// ones paint next points. The count rises after the update, so each step uses the ramp of the
// points before it.
void CDeformableBristleBrush::DeformableMediaNextPoint(TSpeckleDef& speckles, BrushTrackingState* prev,
                                                       BrushTrackingState* cur, bool pickUpOnly,
                                                       CRect& dirty) {
  if (!media) return;
  UpdateDeformableMedia(speckles, cur, false);
  if (pointCounter == 1) PaintFirstPoint(prev, cur);
  else if (pointCounter >= 2) PaintNextPoint(prev, cur, pickUpOnly, dirty);
  ++pointCounter;
}

void CDeformableBristleBrush::DeformableMediaEndStroke(TSpeckleDef& speckles, CRect& dirty) {
  // A count of 0 with a saved state means that no next point came.
  if (media && pointCounter == 0 && savedState) {
    dirty.Nullify();
    BrushTrackingState* saved = savedState.get();
    UpdateDeformableMedia(speckles, saved, false);
    PaintFirstPoint(saved, saved);
    // Jumping to the end of the ramp makes the factor 1, so the second update gives the saved
    // point's full pressure; the first one ran at 0.
    pointCounter = rampLength;
    UpdateDeformableMedia(speckles, saved, false);
    PaintNextPoint(saved, saved, false, dirty);
  }
  savedState.reset();
  savedPoint.reset();
}

void CDeformableBristleBrush::UpdateDeformableMedia(TSpeckleDef& speckles, BrushTrackingState* ts,
                                                    bool immediate) {
  if (!media) return;
  const bool pen = ts && ts->point;
  const double ramp = RampFactor();
  const double P = pen ? ts->point->pressure / kFixedOne * ramp : 0;
  double tipSpread = 1;
  if (pen) {
    const BrushDefinition& d = Definition();
    const double f = get_animation_fraction(BrushAnimators(d.radius_animator), (d.behavior_flags & 0x8) != 0,
                                            d.direction_size, kAngleAlignment, ts, kControllerSize) /
                     kFixedOne;
    // The expression runs from the smallest fraction up to 1: with a minimum of 0.2, f = 0.5 gives
    // 0.6.
    tipSpread = d.min_radius_fraction + f * (1 - d.min_radius_fraction);
  }
  PenStep step = PenFor(pen ? ts : nullptr, dx_, dy_);
  media->Update(step.position, step.bearing, step.tilt, step.rotation, tipSpread, immediate);

  // The tip arrays were sized by bristleCount_, so the media's count may not carry the loop past
  // them.
  const int count = std::min(bristleCount_, media->BristleCount());
  for (int k = 0; k < count; ++k) {
    media->GetInterpolatedSpineTipPos(k, tips_.get() + 4 * k);
    profiles_[k] = media->GetInterpolatedSpineProfile(k);
  }

  // Moving against its own axis pushes the bristles out; moving with it lets them close.
  const CJoint& handle = media->Handle();
  Transfo T;
  CDeformableMedia::GetTransfo(T, 0, handle.angle[0], handle.angle[1], handle.angle[2]);
  double v[3];
  for (int c = 0; c < 3; ++c) v[c] = handle.position[c] - handle.previous[c];
  const double speed = std::hypot(v[0], v[1]) * ramp;
  // Stiff or low-friction bristles splay less: rigidity 0.25 and friction 0.8 allow at most 0.6.
  const double limit = (1 - media->Rigidity()) * media->Friction();
  // The sign of the handle's movement along its own axis decides. A handle at rest takes the
  // closing branch, where a speed of 0 changes nothing.
  if (v[0] * T[2][0] + v[1] * T[2][1] + v[2] * T[2][2] < 0) {
    if (splay_ < limit) splay_ += 0.005 * speed;
    splay_ = std::min(splay_, limit);
  } else {
    if (splay_ > 0) splay_ -= 0.005 * speed;
    splay_ = std::max(splay_, 0.0);
  }

  const double e = deformable_spread(splay_);
  const double L = media->BristleLength();
  const double mx = handle.position[0], my = handle.position[1];
  // Bounded by the speckles' present count as well, which may differ from the one the media were
  // built with.
  const int written = speckles.bristles ? std::min<int>(count, speckles.bristleCount) : 0;
  for (int k = 0; k < written; ++k) {
    const double* tip = tips_.get() + 4 * k;
    TBristlePoint& b = speckles.bristles[size_t(k)];
    // Pushes the tip away from the handle by the share e: handle at 100, tip at 110 and e = 0.5
    // give 115. The y line does the same and flips the sign back to picture coordinates.
    b.x = float(tip[0] + (tip[0] - mx) * e);
    b.y = float(-tip[1] - (tip[1] - my) * e);
    b.contact = float(deformable_contact(tip[2], profiles_[k], L, P));
  }

  // Read after the step, so the offset corrects the pen position of the next one.
  media->GetCenterSpineTrans(dx_, dy_);
  SetGhostConvexHull(speckles);
}

void CDeformableBristleBrush::SetGhostConvexHull(TSpeckleDef&) {
  if (glbFunc.SetDeformableBristleGhost) glbFunc.SetDeformableBristleGhost(0, 0, 0, 0, nullptr, 0, 0);
}
