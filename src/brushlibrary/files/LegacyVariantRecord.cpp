/*
 * Decodes a packed big-endian variant record into a brush definition in two stages. A table gives
 * each plain field's offset, stored form and setter, and convert runs through it, then handles the
 * values that need arithmetic. The revision upgrade then fills in or translates settings step by
 * step. Jitter and the two resource blocks are copied after the upgrade, and the caller's
 * definition is replaced only at the very end.
 */
#include "brushlibrary/files/LegacyVariantRecord.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// How a field is stored. LOW8 is the second, low byte of a 16-bit value; A is 16.16 fixed point up
// to revision 5 and a float from 6 on; F is a float that records before revision 6 lack.
enum Form : std::uint8_t { S16, U16, S8, U8, LOW8, BITS32, A, F };

// The form decides which member is filled; the other stays 0. An integer table entry must
// therefore have an integer form and a real one A or F, or it stores 0.
struct Raw {
  std::int64_t whole;
  float real;
};

struct LegacyField {
  std::uint16_t offset;
  Form form;
  void (*store)(BrushDefinition& d, Raw raw);
};

// The lambdas capture nothing, so they convert to plain function pointers, and the integer ones
// cast to the field's own type.
constexpr LegacyField kFields[] = {
#define LEGACY_INT(offset, form, field) \
  {offset, form, [](BrushDefinition& d, Raw r) { d.field = static_cast<decltype(d.field)>(r.whole); }},
#define LEGACY_REAL(offset, form, field) {offset, form, [](BrushDefinition& d, Raw r) { d.field = r.real; }},
#include "brushlibrary/files/LegacyVariantRecord.def"
#undef LEGACY_INT
#undef LEGACY_REAL
};

constexpr std::size_t kRevisionOffset = 114;
constexpr std::size_t kHueOffset = 230;
constexpr std::size_t kResatOffset = 176, kBleedOffset = 178, kInvertBitsOffset = 200;
constexpr std::size_t kFloaterIdOffset = 242, kFloaterTypeOffset = 274, kFloaterDataOffset = 278;
constexpr std::size_t kBrushIdOffset = 322, kBrushTypeOffset = 354, kBrushDataOffset = 358;
// The definition's private data has 44 bytes; the last 12 keep what they held before.
constexpr std::size_t kCopiedPrivateData = 32;

// Offsets are not checked here: the size test in open_legacy_variant_record must come first.
std::uint32_t u16(std::span<const std::uint8_t> r, std::size_t at) {
  return std::uint32_t(r[at] << 8 | r[at + 1]);
}
std::uint32_t u32(std::span<const std::uint8_t> r, std::size_t at) {
  return u16(r, at) << 16 | u16(r, at + 2);
}

Raw read(std::span<const std::uint8_t> r, const LegacyField& f, int revision) {
  switch (f.form) {
    case S16:
      return {std::int16_t(u16(r, f.offset)), 0};
    case U16:
      return {std::int64_t(u16(r, f.offset)), 0};
    case S8:
      return {std::int8_t(r[f.offset]), 0};
    case U8:
      return {r[f.offset], 0};
    case LOW8:
      return {r[f.offset + 1], 0};
    case BITS32:
      return {std::int64_t(u32(r, f.offset)), 0};
    case A:
      // For example 0x00018000 is 98304, and divided by 65536 gives 1.5.
      if (revision <= 5) return {0, float(std::int32_t(u32(r, f.offset))) * (1.0f / 65536)};
      return {0, std::bit_cast<float>(u32(r, f.offset))};
    case F:
      return {0, std::bit_cast<float>(u32(r, f.offset))};
  }
  return {};
}

void convert(std::span<const std::uint8_t> r, BrushDefinition& d) {
  const int revision = std::int16_t(u16(r, kRevisionOffset));
  for (const LegacyField& f : kFields) {
    // A skipped field keeps the value of the definition being filled.
    if (f.form == F && revision < 6) continue;  // older records have none
    f.store(d, read(r, f, revision));
  }
  // Stored inverted: 0 reads as 65535/65536, just under 1, and 65535 reads as 0. Bleed is not
  // inverted, so 32768 gives 0.5.
  d.resat = float(65535 - std::int64_t(u16(r, kResatOffset))) / 65536;
  d.bleed = float(u16(r, kBleedOffset)) / 65536;
  // Bits 0 to 3 become behavior flags 0x10000 to 0x80000; they are added to the flags and clear
  // none.
  const std::uint8_t bits = r[kInvertBitsOffset];
  for (int bit = 0; bit < 4; ++bit)
    if (bits & (1u << bit)) d.behavior_flags |= 0x10000u << bit;
}

void copy_block(std::span<const std::uint8_t> r, std::size_t id, std::size_t type, std::size_t data,
                unsigned char (&identifier)[32], std::uint32_t& res_type, unsigned char (&private_data)[44]) {
  std::memcpy(identifier, r.data() + id, sizeof identifier);
  identifier[0] = std::min<unsigned char>(identifier[0], sizeof identifier - 1);  // a name within its field
  res_type = u32(r, type);
  std::memcpy(private_data, r.data() + data, kCopiedPrivateData);
}

// Makes room for a new code 5: 4 stays 4, 5 becomes 6. It must run once per code, since a second
// pass would shift it again.
void bump_if_above_4(std::int8_t& code) {
  if (code > 4) ++code;
}

}  // namespace

// The steps run from old to new and r refers to the definition's own version_number, so each step
// sees the revision the one before it left. Records below 6 end as 6 and then pass through all
// later steps; 6 and above keep their number.
void update_old_revision_brush(BrushDefinition& d) {
  std::int16_t& r = d.version_number;
  // Tested before older records are raised to 6, so only one that arrived as 6 gains these bits.
  if (r == 6) d.dab_flags |= 0x60;
  if (r == 0) {
    static constexpr std::int16_t kPenTypes[] = {0, 2, 3, 1, 1, 5, 6, 9, 8};
    // Flag 0x1 selects the second half of the table: pen type 2 becomes 3 without it, and with it
    // index 6 gives 6. An index outside the table is kept as the pen type, the added 4 included.
    const auto k = std::int16_t(d.pen_type + 4 * (d.behavior_flags & 0x1));
    d.pen_type = k >= 0 && k <= 8 ? kPenTypes[k] : k;
    r = 1;
  }
  if (r <= 2) {
    d.opacity_animator = d.grain_animator;
    d.opacity = d.grain;
  }
  if (d.factor == 0) {
    d.scale_size = 0;
    d.factor = 0.25f;
    d.rand_rad = 0.5f;
    d.speckle_scale = 5.0f;
  }
  if (r <= 4) {
    // The first match wins: dab flag 0x10, then behavior flag 0x2, then jitter strokes.
    d.stroke_type = (d.dab_flags & 0x10) ? 3 : (d.behavior_flags & 0x2) ? 2 : d.jitter_strokes ? 1 : 0;
    d.clone_type = 0;
    r = 5;
  }
  if (r <= 5) {
    const std::uint32_t entry_flags = d.dab_flags;
    d.behavior_flags &= 0x37;
    d.dab_flags &= ~0x60u;
    d.feature_size_animator = d.flow_animator = 1;
    d.spread = 0.68f, d.flow = 400.0f, d.min_flow = 0, d.mouse_pressure = 1.0f, d.mouse_tilt = 0;
    d.mouse_bearing = 0, d.mouse_wheel = 1.0f, d.feature_size = 1.0f, d.damping = 0.5f;
    r = 6;
    d.dab_type = (entry_flags & 0x1) ? 1 : (entry_flags & 0x8) ? 2 : (entry_flags & 0x4) ? 3 : 0;
    d.brush_source = 0, d.color_variability_type = 0;
    // An absolute minimum radius becomes a share of the radius: 5 with a radius of 20 gives 0.25.
    // The radius must not be 0 here.
    d.min_radius_fraction = d.min_radius_fraction / d.radius;
    d.continuous_time_deposition = false, d.ncubicintermediates = 0, d.direction = 0;
    d.smoothing = d.depth = d.plow = 1.0f;
    d.z_drawing_type = 1, d.z_drawing_mask = 1;
    for (std::int8_t* code :
         {&d.radius_animator, &d.jitter_animator, &d.grain_animator, &d.graduation_animator,
          &d.opacity_animator, &d.angle_animator, &d.rank1_animator, &d.rank2_animator, &d.bleed_animator,
          &d.resat_animator, &d.depth_animator, &d.rank3_animator})
      bump_if_above_4(*code);
  }
  if (r <= 6) {
    d.random_size = 0.3f, d.random_volume = 0.3f, d.liquid_ink_type = 1, d.volume = 1.2f, d.min_volume = 1.0f;
    d.min_feature_size = 1.0f, d.smoothness = 1.42f, d.bristle_random_size = 0.7f;
    d.bristle_random_volume = 0.6f, d.bristle_fraction = 0.42f;
    // Not in the list of the step before, so older records, which are at 6 by now, shift this code
    // just once as well.
    bump_if_above_4(d.volume_animator);
    d.wetness = 38.0f, d.pickup = 0, d.dry_rate = 0.03f, d.evaporation_threshold = 0.53f;
    d.diffusion_amount = 0.87f, d.capillary_factor = 0.005f, d.grain_soak_in = 0;
    d.diffuse_direction = 4.712389f, d.diffuse_direction_amount = 0, d.diffuse_accurate = 1;
    if (d.pen_type >= 22 && d.pen_type <= 24) d.pen_type = std::int16_t(d.pen_type + 13);
  }
  if (r <= 7) {
    d.delayed_diffuse = true;
    // The single direction is copied to each separate one. Records older than 6 had it set to 0
    // above, so theirs are all 0.
    for (float* f : {&d.direction_angle, &d.direction_bleed, &d.direction_color, &d.direction_depth,
                     &d.direction_feature, &d.direction_flow, &d.direction_grain, &d.direction_jitter,
                     &d.direction_opacity, &d.direction_rank, &d.direction_resaturation, &d.direction_size,
                     &d.direction_volume})
      *f = d.direction;
  }
  if (r <= 8) {
    d.oil_load = 0.35f, d.oil_viscosity = 0.2f, d.oil_blend = 0.25f, d.oil_bristling = 1.0f;
    d.oil_clumpiness = 0.25f, d.oil_wetness = 0.5f, d.oil_trailoff = 0.5f, d.oil_subtractive = false;
    d.oil_dirty_mode = 0, d.boost = 0, d.oil_profile = 7;
  }
  if (r <= 9) {
    d.dm_fanness = 0.1f, d.dm_roundness = 1.0f, d.dm_profile = 1.0f, d.dm_length = 3.0f;
    d.dm_rigidity = d.dm_friction = d.dm_height_min = 0.5f;
    d.use_feature_map = false, d.min_feature_map = 0, d.max_feature_map = 20.0f;
    d.min_feature_rad = 1.0f, d.max_feature_rad = 100.0f;
  }
  // Impasto out of its ranges: back to plain depth. A NaN fails no test.
  auto outside = [](float v, float lo, float hi) { return v < lo || v > hi; };
  // One value out of range resets the whole group: a smoothing of 2.5 also discards a valid depth.
  if (outside(d.smoothing, 0, 2.0f) || outside(d.depth, 0, 3.0f) || d.z_drawing_type < 1 ||
      d.z_drawing_type > 5 || outside(d.plow, 0, 1.0f)) {
    d.smoothing = d.depth = d.plow = 1.0f;
    d.z_drawing_type = 1, d.z_drawing_mask = 1;
  }
  // Checked for every revision and after the shifts, so a shifted code is judged by its new
  // number. The rank codes below allow one more, 11.
  for (std::int8_t* code : {&d.graduation_animator, &d.angle_animator, &d.bleed_animator, &d.resat_animator,
                            &d.feature_size_animator, &d.flow_animator, &d.depth_animator})
    if (*code < 1 || *code > 10) *code = 1;
  for (std::int8_t* code : {&d.rank1_animator, &d.rank2_animator, &d.rank3_animator})
    if (*code < 1 || *code > 11) *code = 1;
}

bool open_legacy_variant_record(BrushDefinition& into, std::span<const std::uint8_t> record,
                                std::string const& name) {
  if (record.size() < kLegacyVariantRecordSize) return false;
  // Work goes on in a copy, so a refusal leaves the caller's definition alone and fields the
  // record lacks keep their values.
  BrushDefinition d = into;
  convert(record, d);
  // A variant without a size of its own is no variant: an unset definition, or one that the upgrade
  // would divide by.
  if (!std::isfinite(d.radius) || d.radius <= 0) return false;
  const std::size_t n = std::min<std::size_t>(name.size(), sizeof d.variant_name - 1);
  std::memset(d.variant_name, 0, sizeof d.variant_name);
  d.variant_name[0] = static_cast<unsigned char>(n);
  std::memcpy(d.variant_name + 1, name.data(), n);
  update_old_revision_brush(d);
  // Signed 16.16 at every revision, unlike form A: 0xFFFF8000 is -32768, which gives -0.5.
  d.h_jitter = float(std::int32_t(u32(record, kHueOffset))) / 65536;
  d.s_jitter = float(std::int32_t(u32(record, kHueOffset + 4))) / 65536;
  d.v_jitter = float(std::int32_t(u32(record, kHueOffset + 8))) / 65536;
  copy_block(record, kBrushIdOffset, kBrushTypeOffset, kBrushDataOffset, d.identifier, d.res_type,
             d.private_data);
  copy_block(record, kFloaterIdOffset, kFloaterTypeOffset, kFloaterDataOffset, d.pf_identifier, d.pf_res_type,
             d.pf_private_data);
  into = d;
  return true;
}
