/*
 * Turns one point of a stroke into a 16.16 fraction for a brush setting. variant_expression looks
 * up the setting's animator, invert bit and direction angle in kControllers and hands them to
 * get_animation_fraction, which reads the raw value, holds it to 0 to 1.0 and inverts it last.
 * Velocity alone has memory: it eases last_velocity a little on each call, so animation_start has
 * to run before a stroke's first point.
 */
#include "brushengine/Animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/HostRecords.h"
#include "raster/math/FixedMath.h"
#include "raster/RandomStreams.h"

int32_t last_velocity = 0x10000;

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int32_t kHalfTurn = 205888;  // pi in 16.16
constexpr int32_t kFullTurn = 411776;  // 2 pi in 16.16
// The most the velocity fraction may move in one call, 1/64 of the range, so a swing from 1.0 to 0
// takes 64 calls.
constexpr int32_t kVelocityEase = 1024;

// Faster means smaller: the target is 1.0 less the speed raised to vpower. At half of vscale with
// a power of 1.0 the target is 32768, and a fresh stroke goes 65536, 64512, 63488 and so on
// towards it. Each call takes a step, so asking twice for one point eases twice.
int32_t Velocity(const BrushTrackingState* bts) {
  const int32_t scale = glbTessary.vscale ? *glbTessary.vscale : kOne;
  const int32_t power = glbTessary.vpower ? *glbTessary.vpower : kOne;
  // A scale of zero or less counts as full speed, which also keeps the division from a zero
  // divisor.
  int64_t s = scale > 0 ? int64_t(bts->velocity) * kOne / scale : kOne;
  s = std::clamp<int64_t>(s, 0, kOne);
  const int32_t target = kOne - FixedPower(int32_t(s), power);
  last_velocity += std::clamp(target - last_velocity, -kVelocityEase, kVelocityEase);
  return last_velocity;
}

int32_t Angle(const BrushTrackingState* bts, float direction_angle, BrushAngleTreatment treatment) {
  if (treatment == kAngleAlignment) {
    const int64_t c = std::lround(std::cos(direction_angle) * 65536);
    const int64_t s = std::lround(std::sin(direction_angle) * 65536);
    // The dot product of the stroke direction and the setting's direction. Squaring it drops the
    // sign, so a stroke and its reverse give the same fraction; for a unit direction 45 degrees
    // off, d is about 46341 and the result about 32768.
    const int64_t d = bts->dir_x * c / kOne + bts->dir_y * s / kOne;
    return int32_t(d * d / kOne);
  }
  const int32_t turn = treatment == kAngleHalfTurn ? kHalfTurn : kFullTurn;
  const int32_t a = int32_t(int64_t(FixATan2(bts->dir_x, bts->dir_y)) * kOne / turn);
  int32_t v = kOne - a;
  // Folds the value back into 0 to 1.0 by whole ranges. For a half turn, an angle of -102944
  // (-pi/2) gives a = -32768 and v = 98304, which folds to 32768.
  if (v < 0) v += v + kOne < 0 ? 2 * kOne : kOne;
  else if (v > kOne) v -= v - kOne > kOne ? 2 * kOne : kOne;
  return v;
}

int32_t TurnValue(int32_t b, BrushAngleTreatment treatment, BrushController controller) {
  if (treatment == kAngleViewRelative && glbTessary.main_buffer && *glbTessary.main_buffer)
    b -= int32_t(std::lround((*glbTessary.main_buffer)->rotation / (2 * std::numbers::pi)));
  else if (treatment == kAngleHalfTurn) b *= 2;
  // Keeps the part within one turn, also for a negative b. Doubled for a half turn, 0x9000 becomes
  // 0x12000 and then 0x2000, the same as 0x1000 gives.
  int32_t v = b & 0xFFFF;
  // Size follows a curve that is 1.0 at both ends of the turn and 0 in the middle, so it doesn't
  // jump where the value wraps; a quarter turn, 16384, gives 19195.
  if (controller == kControllerSize)
    v = int32_t(std::lround((1 + std::sin(-std::numbers::pi * v / 65536.0)) * 65536));
  return v;
}

}  // namespace

int32_t clone_luminance(const BrushTrackingState* bts) {
  picture* source = glbTessary.clone_source ? *glbTessary.clone_source : nullptr;
  // Checked ahead of the read because clone_source_average answers 0 for a source it cannot read,
  // which would pass for black.
  const bool readable = clone_source_composited(source) ? glbFunc.load_averaged_pixel_composited != nullptr
                                                        : glbFunc.load_averaged_pixel != nullptr;
  if (!source || !readable) return -1;
  const Point origin = drawing_layer_origin();
  // Point takes v before h. The layer's origin is added because the source is mapped from document
  // coordinates.
  Point p{short((bts->point->y >> 16) + origin.v), short((bts->point->x >> 16) + origin.h)};
  map_clone_point(&p, &p);
  const uint32_t c = clone_source_average(source, p);
  const int32_t l =
      (30 * int32_t((c >> 16) & 255) + 59 * int32_t((c >> 8) & 255) + 11 * int32_t(c & 255) + 50) / 100;
  // Spreads 0 to 255 over 0 to 65535, so white stays one below 1.0; a mid grey of 128 gives 32896.
  return l * 257;
}

int32_t get_animation_fraction(BrushAnimators animator, bool invert, float direction_angle,
                               BrushAngleTreatment treatment, BrushTrackingState* bts,
                               BrushController controller) {
  // The answer when nothing drives the setting: no animator, or a clone source that cannot be
  // read. The invert flag still counts, and turns it into 0.
  const int32_t whole = invert ? 0 : kOne;
  int32_t v = kOne;
  switch (animator) {
    case kAnimatorNone:
      return whole;
    case kAnimatorVelocity:
      v = Velocity(bts);
      break;
    case kAnimatorAngle:
      v = Angle(bts, direction_angle, treatment);
      break;
    case kAnimatorPressure:
      v = bts->point->pressure;
      break;
    case kAnimatorWheel:
      v = bts->point->wheel;
      break;
    case kAnimatorTilt:
      v = bts->point->tilt;
      break;
    case kAnimatorBearing:
      v = TurnValue(bts->point->bearing, treatment, controller);
      break;
    case kAnimatorRotation:
      v = TurnValue(bts->point->rotation, treatment, controller);
      break;
    case kAnimatorClone:
      v = clone_luminance(bts);
      if (v < 0) return whole;
      break;
    case kAnimatorRandom:
      v = FixRand();
      break;
    default:  // unset, sequential and unknown values
      v = kOne;
      break;
  }
  // Clamping comes before the inversion, so an out-of-range reading ends at 0 or 1.0 in both
  // forms.
  if (v < 0) return invert ? kOne : 0;
  if (v > kOne) return invert ? 0 : kOne;
  return invert ? kOne - v : v;
}

int animation_start() {
  last_velocity = kOne;
  return 0;
}

namespace {

// Pointers to members rather than values, so one constant table serves whichever variant is
// current.
struct ControllerRow {
  int8_t BrushDefinition::*animator;
  uint32_t invert_flag;
  float BrushDefinition::*direction;
};

// Indexed by BrushController - 2; the fixed pressure query (1) has no row.
constexpr ControllerRow kControllers[] = {
    {&BrushDefinition::radius_animator, kSizeInvert, &BrushDefinition::direction_size},
    {&BrushDefinition::angle_animator, kAngleInvert, &BrushDefinition::direction_angle},
    {&BrushDefinition::feature_size_animator, kFeatureSizeInvert, &BrushDefinition::direction_feature},
    {&BrushDefinition::flow_animator, kFlowInvert, &BrushDefinition::direction_flow},
    {&BrushDefinition::jitter_animator, kJitterInvert, &BrushDefinition::direction_jitter},
    {&BrushDefinition::opacity_animator, kOpacityInvert, &BrushDefinition::direction_opacity},
    {&BrushDefinition::grain_animator, kGrainInvert, &BrushDefinition::direction_grain},
    {&BrushDefinition::graduation_animator, kColorInvert, &BrushDefinition::direction_color},
    {&BrushDefinition::bleed_animator, kBleedInvert, &BrushDefinition::direction_bleed},
    {&BrushDefinition::resat_animator, kResaturationInvert, &BrushDefinition::direction_resaturation},
    {&BrushDefinition::depth_animator, kDepthInvert, &BrushDefinition::direction_depth},
    {&BrushDefinition::rank1_animator, kRank1Invert, &BrushDefinition::direction_rank},
    {&BrushDefinition::rank2_animator, kRank2Invert, &BrushDefinition::direction_rank},
    {&BrushDefinition::rank3_animator, kRank3Invert, &BrushDefinition::direction_rank},
    {&BrushDefinition::volume_animator, kVolumeInvert, &BrushDefinition::direction_volume},
};

}  // namespace

int32_t variant_expression(BrushController controller, BrushAngleTreatment treatment,
                           BrushTrackingState* bts) {
  const BrushDefinition* d = glbTessary.bdef;
  // Without a variant, each controller falls back to plain pressure, not inverted.
  if (controller == kControllerPressure || !d)
    return get_animation_fraction(kAnimatorPressure, false, 0, treatment, bts, controller);
  // Rows must stay in the order of the enum from kControllerSize to kControllerVolume:
  // kControllerFlow is 5, so it reads row 3.
  const ControllerRow& row = kControllers[controller - kControllerSize];
  return get_animation_fraction(BrushAnimators(d->*row.animator), (d->behavior_flags & row.invert_flag) != 0,
                                d->*row.direction, treatment, bts, controller);
}
