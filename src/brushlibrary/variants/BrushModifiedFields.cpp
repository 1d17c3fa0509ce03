// The settings of a changed variant as script parameter changes: the fields are compared in one
// fixed order (the order playback needs: size and shape before the single rebuild, then the rest)
// and each difference goes to one of three callbacks.
#include <cmath>

#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushMethods.h"

namespace {

// Bits of clone-flags.
constexpr uint32_t kCloneObeySourceSelection = 0x1;
constexpr uint32_t kCloneCopySourceSelection = 0x2;
constexpr uint32_t kClone4PtTiling = 0x4;

// The two radius numbers are also compared in encode_modified_fields to recognise the size rows,
// so the table must go on using these constants for them.
constexpr short kParamRadius = 105, kParamMinRadiusFraction = 106, kParamBuild = 33, kParamMethod = 3;
constexpr short kTokenPluginMethod = 287;
// Sent as the method when the pen type is a plug-in's but no current plug-in brush can be named.
constexpr short kNoPluginPenType = 2;

// How a row compares and sends its field.
enum class Kind : uint8_t {
  kFloat,     // long: trunc(value * 65536 + 0.5)
  kWhole,     // a 16-bit count, long: value << 16
  kShort,     // short: the low 16 bits
  kTruth,     // short: 1 for any non-zero byte
  kBehavior,  // short: a bit of behavior-flags as 0 or 1
  kClone,     // short: a bit of clone-flags as 0 or 1
  kAnimator,  // short: an expression whose base counts as None outside 1 .. limit
  kBuild,     // rule: a rebuild after the dab's shape
  kMethod,    // rule: the pen type as a method or a plug-in
};

using D = BrushDefinition;

// One line of the table. A field row sets exactly one member pointer, a flag row sets `bit`
// instead, and the two rule rows set neither. value_of takes the first pointer that is not null,
// so a row with two of them would silently ignore the second.
struct Row {
  Kind kind;
  short number;
  float D::*f = nullptr;
  int16_t D::*i16 = nullptr;
  int32_t D::*i32 = nullptr;
  uint16_t D::*u16 = nullptr;
  uint8_t D::*u8 = nullptr;
  int8_t D::*i8 = nullptr;
  bool D::*b = nullptr;
  uint32_t bit = 0;
  int8_t limit = 0;  // kAnimator: 0 compares as stored
};

constexpr Row F(float D::*f, short n) { return {.kind = Kind::kFloat, .number = n, .f = f}; }
constexpr Row W(int16_t D::*f, short n) { return {.kind = Kind::kWhole, .number = n, .i16 = f}; }
// The overloads of S choose the member pointer from the field's own type, so the type of a field
// can change among these without touching its row. All of them send the stored value, cut to 16
// bits.
constexpr Row S(int16_t D::*f, short n) { return {.kind = Kind::kShort, .number = n, .i16 = f}; }
constexpr Row S(int32_t D::*f, short n) { return {.kind = Kind::kShort, .number = n, .i32 = f}; }
constexpr Row S(uint16_t D::*f, short n) { return {.kind = Kind::kShort, .number = n, .u16 = f}; }
constexpr Row S(uint8_t D::*f, short n) { return {.kind = Kind::kShort, .number = n, .u8 = f}; }
constexpr Row S(bool D::*f, short n) { return {.kind = Kind::kShort, .number = n, .b = f}; }
// Unlike S, a byte field sent through T loses its exact value: a stored 5 goes out as 1. The
// comparison still uses the stored bytes.
constexpr Row T(uint8_t D::*f, short n) { return {.kind = Kind::kTruth, .number = n, .u8 = f}; }
constexpr Row T(bool D::*f, short n) { return {.kind = Kind::kTruth, .number = n, .b = f}; }
constexpr Row B(uint32_t bit, short n) { return {.kind = Kind::kBehavior, .number = n, .bit = bit}; }
constexpr Row C(uint32_t bit, short n) { return {.kind = Kind::kClone, .number = n, .bit = bit}; }
// Without a limit, the stored numbers are compared directly, as for the radius, jitter, grain and
// opacity expressions.
constexpr Row A(int8_t D::*f, short n, int8_t limit = 0) {
  return {.kind = Kind::kAnimator, .number = n, .i8 = f, .limit = limit};
}

// Rows 1 and 2 (size) go together; row 13 is the rebuild.
constexpr Row kRows[] = {
    F(&D::radius, kParamRadius),
    F(&D::min_radius_fraction, kParamMinRadiusFraction),
    F(&D::base_angle, 28),
    F(&D::thinness, 31),
    S(&D::profile, 32),
    S(&D::oil_profile, 178),
    F(&D::delta_angle, 29),
    F(&D::min_angle, 30),
    F(&D::rand_rad, 60),
    F(&D::factor, 59),
    F(&D::speckle_scale, 61),
    F(&D::scale_size, 62),
    {.kind = Kind::kBuild, .number = kParamBuild},
    F(&D::spread, 95),
    F(&D::flow, 97),
    F(&D::min_flow, 98),
    F(&D::mouse_pressure, 99),
    F(&D::mouse_tilt, 100),
    F(&D::mouse_bearing, 101),
    F(&D::mouse_wheel, 102),
    F(&D::feature_size, 103),
    F(&D::damping, 104),
    {.kind = Kind::kMethod, .number = kParamMethod},
    S(&D::stroke_type, 58),
    S(&D::dab_type, 57),
    S(&D::brush_source, 107),
    S(&D::color_variability_type, 108),
    S(&D::clone_type, 78),
    C(kCloneObeySourceSelection, 79),
    C(kCloneCopySourceSelection, 80),
    C(kClone4PtTiling, 81),
    B(kRandomCloneLookup, 46),
    B(kRandomGrainLookup, 45),
    B(kSoftenEdge, 39),
    F(&D::grain, 1),
    F(&D::advance, 9),
    F(&D::min_advance, 10),
    S(&D::continuous_time_deposition, 109),
    F(&D::jitter, 8),
    F(&D::h_jitter, 35),
    F(&D::s_jitter, 36),
    F(&D::v_jitter, 34),
    S(&D::clone_sample, 18),
    W(&D::njitter, 11),
    F(&D::resat, 12),
    F(&D::bleed, 13),
    F(&D::resat_taper_dist, 44),
    B(kMultiColorBrush, 166),
    B(kTwoDimensionalWell, 84),
    F(&D::opacity, 2),
    S(&D::pressure_radius, 38),
    F(&D::wet_fringe, 16),
    F(&D::contact_angle, 41),
    F(&D::bristle_scale, 42),
    F(&D::turn, 43),
    W(&D::post_diffuse, 49),
    F(&D::direction_angle, 152),
    F(&D::direction_bleed, 153),
    F(&D::direction_color, 154),
    F(&D::direction_depth, 155),
    F(&D::direction_feature, 156),
    F(&D::direction_flow, 157),
    F(&D::direction_grain, 158),
    F(&D::direction_jitter, 159),
    F(&D::direction_opacity, 160),
    F(&D::direction_rank, 161),
    F(&D::direction_resaturation, 162),
    F(&D::direction_size, 163),
    F(&D::direction_volume, 164),
    F(&D::smoothing, 113),
    F(&D::depth, 112),
    F(&D::plow, 123),
    W(&D::ncubicintermediates, 111),
    S(&D::z_drawing_type, 120),
    S(&D::z_drawing_mask, 119),
    F(&D::wetness, 142),
    F(&D::pickup, 143),
    F(&D::dry_rate, 144),
    F(&D::evaporation_threshold, 145),
    F(&D::diffusion_amount, 146),
    F(&D::capillary_factor, 147),
    F(&D::grain_soak_in, 148),
    F(&D::diffuse_direction_amount, 149),
    S(&D::diffuse_accurate, 150),
    S(&D::delayed_diffuse, 167),
    F(&D::boost, 175),
    F(&D::oil_load, 168),
    F(&D::oil_viscosity, 169),
    F(&D::oil_blend, 170),
    F(&D::oil_bristling, 171),
    F(&D::oil_clumpiness, 172),
    F(&D::oil_trailoff, 173),
    F(&D::oil_wetness, 174),
    T(&D::oil_dirty_mode, 177),
    T(&D::oil_subtractive, 176),
    A(&D::radius_animator, 19),
    B(kSizeInvert, 85),
    A(&D::jitter_animator, 20),
    B(kJitterInvert, 86),
    W(&D::clone_jitter_amount, 14),
    W(&D::clone_jitter_time_threshold, 15),
    A(&D::grain_animator, 21),
    B(kGrainInvert, 88),
    A(&D::graduation_animator, 23, 10),
    B(kColorInvert, 89),
    A(&D::opacity_animator, 22),
    B(kOpacityInvert, 87),
    A(&D::angle_animator, 24, 10),
    B(kAngleInvert, 90),
    A(&D::resat_animator, 47, 10),
    B(kResaturationInvert, 91),
    A(&D::bleed_animator, 48, 10),
    B(kBleedInvert, 92),
    A(&D::feature_size_animator, 82, 10),
    B(kFeatureSizeInvert, 93),
    A(&D::flow_animator, 83, 10),
    B(kFlowInvert, 94),
    A(&D::depth_animator, 114, 10),
    B(kDepthInvert, 115),
    A(&D::rank1_animator, 52, 11),
    B(kRank1Invert, 116),
    A(&D::rank2_animator, 53, 11),
    B(kRank2Invert, 117),
    A(&D::rank3_animator, 54, 11),
    B(kRank3Invert, 118),
    B(kDeformableBrush, 179),
    F(&D::dm_fanness, 180),
    F(&D::dm_roundness, 181),
    F(&D::dm_profile, 182),
    F(&D::dm_length, 183),
    F(&D::dm_rigidity, 184),
    F(&D::dm_friction, 185),
    F(&D::dm_height_min, 186),
};

// 16.16 fixed point: 1.5 gives 98304 and 0.25 gives 16384. The product is taken in double, so no
// bits of the float are lost before the half is added. The value must stay below 32768 in size, or
// the result does not fit 32 bits.
int32_t fixed_of(float v) { return int32_t(std::trunc(double(v) * 65536.0 + 0.5)); }

// The value a row compares and sends (the float rows compare their floats, not this).
int32_t value_of(const Row& r, const D& d) {
  // Every field type is widened to int32_t, which holds all their values, so one comparison serves
  // them all.
  if (r.i16) return d.*r.i16;
  if (r.i32) return d.*r.i32;
  if (r.u16) return d.*r.u16;
  if (r.u8) return d.*r.u8;
  if (r.i8) return d.*r.i8;
  if (r.b) return d.*r.b ? 1 : 0;
  // Comparing with zero gives 0 or 1 whatever the bit's position; a set clone bit 0x4 yields 1,
  // not 4.
  if (r.kind == Kind::kBehavior) return (d.behavior_flags & r.bit) != 0;
  if (r.kind == Kind::kClone) return (d.clone_flags & r.bit) != 0;
  // Float and rule rows have no value here. Float rows are read directly by differs and
  // encode_modified_fields, and rule rows never get this far.
  return 0;
}

bool differs(const Row& r, const D& now, const D& base) {
  // Floats are compared exactly, not after rounding to fixed point, so a change smaller than
  // 1/65536 is still sent even if the number sent is the same as the base's.
  if (r.kind == Kind::kFloat) return now.*r.f != base.*r.f;
  // An expression outside its range counts as None on both sides, so that two identical
  // definitions with an unset expression emit nothing.
  auto seen = [&r](int32_t v) {
    // With limit 10, a stored 0 and a stored 12 both count as None and do not differ, while 3
    // against 12 does. With limit 11, the value 11 is still an expression. The mapping serves the
    // comparison alone; what is sent later is the stored value.
    return r.kind == Kind::kAnimator && r.limit && (v < 1 || v > r.limit) ? int32_t(kAnimatorNone) : v;
  };
  return seen(value_of(r, now)) != seen(value_of(r, base));
}

}  // namespace

// Walks kRows once, comparing this definition with `base` and reporting this definition's values,
// so table order is the order of the callbacks. `context` is passed through untouched. The
// callbacks are called without a null test, so all three must be given.
void BrushDefinition::encode_modified_fields(void* context, const BrushDefinition& base,
                                             ShortFieldProc short_proc, LongFieldProc long_proc,
                                             StringFieldProc string_proc) const {
  // Worked out before the loop because the radius row comes first and must already know whether
  // the fraction changed. If only the fraction differs, both 105 and 106 are still sent.
  const bool size_changed = radius != base.radius || min_radius_fraction != base.min_radius_fraction;
  bool shape_changed = false;
  for (const Row& r : kRows) {
    switch (r.kind) {
      case Kind::kBuild:
        // Sent with the value 0, and only if one of the rows before it was sent; a change to grain
        // or opacity alone causes no rebuild.
        if (shape_changed) short_proc(context, r.number, 0);
        continue;
      case Kind::kMethod:
        // `continue` here moves on to the next row of the loop, so the rule rows never reach the
        // general comparison below, for which they have no field.
        if (pen_type == base.pen_type) continue;
        // Pen types up to 99 are sent as method numbers. Above that the number is not sent; the
        // plug-in brush is named by a string instead.
        if (pen_type > 99) {
          const PluginMethodHooks& plugins = plugin_method_hooks();
          // Runs before the current plug-in brush is asked for, so that the answer comes from the
          // updated list. Either hook may be absent.
          if (plugins.update_plugin_brushes) plugins.update_plugin_brushes();
          const unsigned char* current =
              plugins.current_plugin_brush ? plugins.current_plugin_brush() : nullptr;
          if (current) string_proc(context, kTokenPluginMethod, current);
          else short_proc(context, r.number, kNoPluginPenType);
        } else {
          short_proc(context, r.number, pen_type);
        }
        continue;
      default:
        break;
    }
    // The size rows follow the shared flag and skip differs, since one of the pair may be
    // unchanged and must go out all the same.
    const bool size_row = r.number == kParamRadius || r.number == kParamMinRadiusFraction;
    if (size_row ? !size_changed : !differs(r, *this, base)) continue;
    // The row's index, found from its address, which works only while `r` is a reference into
    // kRows. Indexes 0 to 11, radius to scale_size, precede the rebuild at 12; a row added or
    // removed before the rebuild needs this 12 changed with it.
    if (&r - kRows < 12) shape_changed = true;
    switch (r.kind) {
      case Kind::kFloat:
        long_proc(context, r.number, fixed_of(this->*r.f));
        break;
      case Kind::kWhole:
        // The count fills the upper half of the long: 3 gives 196608. Going through unsigned types
        // keeps the shift well defined for negative counts, so -1 becomes 0xFFFF0000, which is
        // -65536.
        long_proc(context, r.number, int32_t(uint32_t(uint16_t(value_of(r, *this))) << 16));
        break;
      case Kind::kTruth:
        short_proc(context, r.number, value_of(r, *this) != 0 ? 1 : 0);
        break;
      default:
        // Serves plain shorts, both kinds of flag bit and the expressions. Wider fields keep their
        // low 16 bits: 70000 would go out as 4464.
        short_proc(context, r.number, int16_t(value_of(r, *this)));
        break;
    }
  }
}
