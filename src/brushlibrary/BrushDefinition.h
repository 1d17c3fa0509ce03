// One brush variant's settings: a flat value record, copied whole. Fields are named after the
// variant file's attributes (BrushAttributes.def) and kept in the record's order.
#pragma once

#include <cstdint>

#include "brushlibrary/BrushDabTypes.h"

struct XML_ParserStruct;  // the variant file's reader while a read is under way

// Animator values of the expression settings (radius-animator and the others).
enum BrushAnimators : int8_t {
  kAnimatorUnset = 0,
  kAnimatorNone = 1,
  kAnimatorVelocity = 2,
  kAnimatorAngle = 3,
  kAnimatorPressure = 4,
  kAnimatorWheel = 5,
  kAnimatorTilt = 6,
  kAnimatorBearing = 7,
  kAnimatorRotation = 8,
  kAnimatorClone = 9,
  kAnimatorRandom = 10,
  kAnimatorSequential = 11,
};

// Bits of behavior_flags that the engine reads.
constexpr uint32_t kRandomGrainLookup = 0x4;
constexpr uint32_t kSizeInvert = 0x8;
constexpr uint32_t kRandomCloneLookup = 0x10;
constexpr uint32_t kSoftenEdge = 0x20;
constexpr uint32_t kTwoDimensionalWell = 0x40;
constexpr uint32_t kJitterInvert = 0x80;
constexpr uint32_t kOpacityInvert = 0x100;
constexpr uint32_t kGrainInvert = 0x200;
constexpr uint32_t kColorInvert = 0x400;
constexpr uint32_t kAngleInvert = 0x800;
constexpr uint32_t kResaturationInvert = 0x1000;
constexpr uint32_t kBleedInvert = 0x2000;
constexpr uint32_t kFeatureSizeInvert = 0x4000;
constexpr uint32_t kFlowInvert = 0x8000;
constexpr uint32_t kDepthInvert = 0x10000;
constexpr uint32_t kRank1Invert = 0x20000;
constexpr uint32_t kRank2Invert = 0x40000;
constexpr uint32_t kRank3Invert = 0x80000;
constexpr uint32_t kVolumeInvert = 0x100000;
constexpr uint32_t kMultiColorBrush = 0x200000;
constexpr uint32_t kDeformableBrush = 0x400000;

// Bits of pen_control_flags.
constexpr uint32_t kPenCurrentVariant = 0x1;
constexpr uint32_t kPenSaveColors = 0x2;
constexpr uint32_t kPenPluginBrush = 0x100;
constexpr uint32_t kPenPluginFloater = 0x200;

constexpr int16_t kStrokeImageHose = 3;
constexpr int32_t kProfilePencil = 13;

struct BrushDefinition {
  int16_t version_number = 0;
  unsigned char variant_name[64] = {};  // length-prefixed, at most 63 characters
  int32_t dab_type = 0;
  uint32_t dab_flags = 0;
  int16_t brush_source = 0;
  int16_t stroke_type = 0;
  int16_t pen_type = 0;
  int16_t liquid_ink_type = 0;
  uint32_t behavior_flags = 0;
  uint32_t pen_control_flags = 0;
  // Physical brush. Angles in radians.
  float radius = 0;  // 0: an unset record
  float min_radius_fraction = 0;
  float radius_log = 0;
  float base_angle = 0;
  float delta_angle = 0;
  float min_angle = 0;
  float thinness = 0;
  float min_x_squeeze = 0;
  float min_y_squeeze = 0;
  float max_x_squeeze = 0;
  float max_y_squeeze = 0;
  float squeeze_log = 0;
  float spread = 0;
  float feature_size = 0;
  float min_feature_size = 0;
  bool use_feature_map = false;
  float min_feature_map = 0;
  float max_feature_map = 0;
  float min_feature_rad = 0;
  float max_feature_rad = 0;
  int32_t profile = 0;
  int32_t oil_profile = 0;
  float wet_fringe = 0;
  float factor = 0;
  float rand_rad = 0;
  float speckle_scale = 0;
  float scale_size = 0;
  float bristle_fraction = 0;
  float random_size = 0;
  float bristle_random_size = 0;
  // Dab application.
  float opacity = 0;
  float grain = 0;
  float min_grain = 0;
  float max_grain = 0;
  int16_t z_drawing_type = 0;
  uint16_t z_drawing_mask = 0;
  float depth = 0;
  float smoothing = 0;
  float plow = 0;
  uint8_t wet = 0;  // written by the procedure choice
  uint8_t diffuse_accurate = 0;
  int16_t post_diffuse = 0;
  float smoothness = 0;
  float volume = 0;
  float min_volume = 0;
  float random_volume = 0;
  float bristle_random_volume = 0;
  float wetness = 0;
  // Watercolour.
  float pickup = 0;
  float dry_rate = 0;
  float evaporation_threshold = 0;
  float diffusion_amount = 0;
  float capillary_factor = 0;
  float grain_soak_in = 0;
  float diffuse_direction = 0;  // radians
  float diffuse_direction_amount = 0;
  bool delayed_diffuse = false;
  // Digital oil.
  float oil_load = 0;
  float oil_viscosity = 0;
  float oil_blend = 0;
  float oil_bristling = 0;
  float oil_clumpiness = 0;
  float oil_wetness = 0;
  float oil_trailoff = 0;
  bool oil_subtractive = false;  // read from files, never written
  uint8_t oil_dirty_mode = 0;
  float boost = 0;
  // Stroke path.
  float advance = 0;
  float min_advance = 0;
  float direction = 0;  // older files only
  bool continuous_time_deposition = false;
  float flow = 0;
  float min_flow = 0;
  float jitter = 0;
  float damping = 0;
  int16_t ncubicintermediates = 0;
  int16_t njitter = 0;
  bool jitter_strokes = false;
  bool pressure_radius = false;
  float contact_angle = 0;
  float bristle_scale = 0;
  float turn = 0;
  // Colour variability.
  int16_t color_variability_type = 0;
  float h_jitter = 0;
  float s_jitter = 0;
  float v_jitter = 0;
  uint32_t foreground_color = 0;  // 0x00RRGGBB
  uint32_t background_color = 0;
  // Cloning.
  bool clone_sample = false;
  int16_t clone_jitter_amount = 0;
  int16_t clone_jitter_time_threshold = 0;
  uint8_t clone_type = 0;
  uint8_t clone_flags = 0;
  // Paint well.
  float resat = 0;
  float bleed = 0;
  float resat_taper_dist = 0;
  bool tapering_resat = false;
  // Expressions.
  int8_t radius_animator = 0;
  int8_t angle_animator = 0;
  int8_t feature_size_animator = 0;
  int8_t flow_animator = 0;
  int8_t jitter_animator = 0;
  int8_t opacity_animator = 0;
  int8_t grain_animator = 0;
  int8_t graduation_animator = 0;
  int8_t bleed_animator = 0;
  int8_t resat_animator = 0;
  int8_t depth_animator = 0;
  int8_t rank1_animator = 0;
  int8_t rank2_animator = 0;
  int8_t rank3_animator = 0;
  int8_t volume_animator = 0;
  float mouse_pressure = 0;
  float mouse_tilt = 0;
  float mouse_bearing = 0;
  float mouse_wheel = 0;
  // Plug-in blocks: meaningful only under kPenPluginFloater or kPenPluginBrush.
  unsigned char pf_identifier[32] = {};  // the plug-in floater, length-prefixed
  uint32_t pf_res_type = 0;              // four-character code
  unsigned char pf_private_data[44] = {};
  unsigned char identifier[32] = {};  // the plug-in brush, length-prefixed
  uint32_t res_type = 0;
  unsigned char private_data[44] = {};
  // Which controls the variant offers.
  uint32_t brush_control_flags = 0;
  uint32_t brush_control_flags2 = 0;
  // Deformable media.
  float dm_fanness = 0;
  float dm_roundness = 0;
  float dm_profile = 0;
  float dm_length = 0;
  float dm_rigidity = 0;
  float dm_friction = 0;
  float dm_height_min = 0;
  // Direction angles of the expressions, radians.
  float direction_angle = 0;
  float direction_bleed = 0;
  float direction_color = 0;
  float direction_depth = 0;
  float direction_feature = 0;
  float direction_flow = 0;
  float direction_grain = 0;
  float direction_jitter = 0;
  float direction_opacity = 0;
  float direction_rank = 0;
  float direction_resaturation = 0;
  float direction_size = 0;
  float direction_volume = 0;
  // The substitute brush tool's table and entry; -1 none.
  int16_t substitution_table = -1;
  int16_t substitution_index = -1;
  XML_ParserStruct* reader = nullptr;  // set only while a variant file is being read

  // Unset: radius exactly 0.
  bool operator!() const { return radius == 0; }
  // Field by field, floats within 0.00001; the version and the plug-in blocks are not compared.
  bool operator!=(const BrushDefinition& other) const;

  bool uses_grain() const;
  // Clear the plug-in floater or brush block unless a non-computed dab has it switched on.
  void zero_pcf_plugin_floater();
  void zero_pcf_plugin_brush();

  // Dab-type sets: BrushDabTypes.def.
  bool is_computed_brush() const { return brush_dab_type_in(dab_type, kDabComputed); }
  bool is_eraser() const { return dab_type == 4; }
  bool is_liquid_ink_brush() const { return brush_dab_type_in(dab_type, kDabLiquidInk); }
  bool is_liquid_ink_bristle_brush() const { return brush_dab_type_in(dab_type, kDabLiquidInkBristle); }
  bool is_water_color_brush() const { return brush_dab_type_in(dab_type, kDabWaterColor); }
  bool is_water_color_bristle_brush() const { return brush_dab_type_in(dab_type, kDabWaterColorBristle); }
  bool is_computed_bristle_brush() const { return brush_dab_type_in(dab_type, kDabComputedBristle); }
  bool is_deformable_bristle_brush() const { return brush_dab_type_in(dab_type, kDabDeformableBristle); }
  bool use_deformable_media() const { return is_deformable_bristle_brush(); }
  bool is_flat_brush() const { return brush_dab_type_in(dab_type, kDabFlat); }
  bool is_palette_knife_brush() const { return brush_dab_type_in(dab_type, kDabPaletteKnife); }
  bool is_digital_oil_brush() const { return brush_dab_type_in(dab_type, kDabDigitalOil); }
  bool is_bristle_spray_brush() const { return dab_type == 8 || dab_type == 17 || dab_type == 22; }
  bool uses_airbrush_controls() const { return brush_dab_type_in(dab_type, kDabAirbrushControls); }
  bool uses_head_rotation() const { return brush_dab_type_in(dab_type, kDabHeadRotation); }
  bool uses_feature_size() const { return brush_dab_type_in(dab_type, kDabFeatureSize); }
  bool uses_jitter() const { return brush_dab_type_in(dab_type, kDabJitter); }
  bool uses_resat() const {
    return stroke_type != kStrokeImageHose && brush_dab_type_in(dab_type, kDabResaturation);
  }
  bool uses_angle_variance() const { return brush_dab_type_in(dab_type, kDabAngleVariance); }
  // Method sets.
  bool is_deformable_brush() const { return (behavior_flags & kDeformableBrush) != 0; }
  // GrainWetSubtractive, WetRemoveDensity and WetDiffuseSubtractive on a plain dab, or watercolour.
  bool is_wet_brush() const { return (dab_type <= 3 && InRange(pen_type, 22, 24)) || is_water_color_brush(); }
  bool is_digital_wet_brush() const { return InRange(pen_type, 35, 39); }
  bool is_marker_brush() const { return pen_type == 38 || pen_type == 39; }

  // Hands every setting in which this definition differs from `base` to the callbacks as a script
  // parameter change (BrushModifiedFields.cpp): short and long values by parameter number, a
  // string by token number. `context` is passed through.
  using ShortFieldProc = void (*)(void* context, short parameter, int16_t value);
  using LongFieldProc = void (*)(void* context, short parameter, int32_t value);
  using StringFieldProc = void (*)(void* context, short token, const unsigned char* text);
  void encode_modified_fields(void* context, const BrushDefinition& base, ShortFieldProc short_proc,
                              LongFieldProc long_proc, StringFieldProc string_proc) const;

 private:
  // a <= v <= b as one unsigned difference, so that a negative value is outside every range.
  static constexpr bool InRange(int32_t v, int32_t a, int32_t b) {
    return uint32_t(v - a) <= uint32_t(b - a);
  }
};

float fast_sqrt(float x);
