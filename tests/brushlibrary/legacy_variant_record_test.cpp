// The old packed variant record: each form of field as it is read, the revision upgrade's edge
// cases, and records too short or without a size refused with the definition left as it was.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "brushlibrary/files/LegacyVariantRecord.h"

namespace {

// A record of revision `revision` with a radius of 10, big-endian as old libraries hold it.
struct Record {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kLegacyVariantRecordSize, 0);
  explicit Record(std::int16_t revision) {
    // The revision goes in first because put_real reads it back from these bytes to choose the
    // form of each real.
    put16(114, std::uint16_t(revision));
    put_real(6, 10.0f);
    put_real(82, 0.3f);  // a bristle factor, so that the upgrade keeps the bristles
    if (revision >= 6) {
      put_real(162, 1.0f), put_real(166, 1.0f), put_real(426, 1.0f);  // impasto within its ranges
      bytes[188] = 1, bytes[198] = 1;
    }
  }
  void put16(std::size_t at, std::uint16_t v) {
    bytes[at] = std::uint8_t(v >> 8), bytes[at + 1] = std::uint8_t(v);
  }
  void put32(std::size_t at, std::uint32_t v) {
    put16(at, std::uint16_t(v >> 16));
    put16(at + 2, std::uint16_t(v));
  }
  // A real in the record's own form: 16.16 up to revision 5, float bits after.
  void put_real(std::size_t at, float v) {
    // For example, 12.5 becomes 0x000C8000 in a record of revision 5 and 0x41480000 in one of
    // revision 10.
    const std::int16_t revision = std::int16_t(bytes[114] << 8 | bytes[115]);
    put32(at, revision <= 5 ? std::uint32_t(std::int32_t(std::lround(v * 65536)))
                            : std::bit_cast<std::uint32_t>(v));
  }
  BrushDefinition open(const std::string& name = "Old") const {
    BrushDefinition d;
    EXPECT_TRUE(open_legacy_variant_record(d, bytes, name));
    return d;
  }
};

TEST(LegacyVariantRecord, EachFormIsReadAsTheRecordHoldsIt) {
  // The two revisions lie on either side of the change in how reals are stored, and revision 5
  // also goes through the upgrade, so several expectations below differ between them.
  for (std::int16_t revision : {5, 10}) {
    Record r(revision);
    r.put_real(6, 12.5f);
    r.put16(0, 0xFFF0);  // signed: widened with its sign
    r.put16(118, 0x0001);
    r.bytes[200] = 0x0F;   // the depth and rank invert bits
    r.bytes[160] = 0xFF;   // brush source, signed
    r.put16(158, 0x1201);  // the low byte only
    r.put16(176, 0);       // resaturation counts down from 65535
    r.put16(178, 0x8000);
    r.put32(230, 0x8000);                              // hue variability, 16.16 whatever the revision
    r.put32(22, std::bit_cast<std::uint32_t>(0.25f));  // spread: float bits, only from revision 6
    const BrushDefinition d = r.open("Kept");
    SCOPED_TRACE(revision);
    EXPECT_FLOAT_EQ(d.radius, 12.5f);
    // 0xFFF0 widened with its sign is 0xFFFFFFF0; without it the upper half would be zero. The low
    // byte is masked out because the upgrade can alter flags there, such as 0x60.
    EXPECT_EQ(d.dab_flags & 0xFFFFFF00u, 0xFFFFFF00u);
    EXPECT_EQ(d.behavior_flags & 0xF0000u, revision <= 5 ? 0u : 0xF0000u)
        << "revision 5 keeps its first behaviours";
    EXPECT_EQ(d.brush_source, revision <= 5 ? 0 : -1) << "the upgrade resets an old record's source";
    EXPECT_TRUE(d.clone_sample);
    // The stored 0 is taken from 65535 and then divided by 65536, so the result stays just short
    // of 1.
    EXPECT_FLOAT_EQ(d.resat, 65535.0f / 65536);
    // Bleed is not counted down: 0x8000 / 65536 is exactly 0.5.
    EXPECT_FLOAT_EQ(d.bleed, 0.5f);
    EXPECT_FLOAT_EQ(d.h_jitter, 0.5f);
    // In revision 5 the bytes at 22 are ignored and the definition ends up with 0.68 instead of
    // the 0.25 written there.
    EXPECT_FLOAT_EQ(d.spread, revision <= 5 ? 0.68f : 0.25f);
    // The name is held with its length in the first byte and the text after it, with no reliance
    // on a closing zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.variant_name + 1), d.variant_name[0]), "Kept");
    EXPECT_EQ(d.version_number, revision <= 5 ? 6 : 10) << "never raised above 6";
  }
}

TEST(LegacyVariantRecord, TheRevisionUpgradeBringsOldSettingsUp) {
  // Each case plants its settings straight into a definition and checks them after the upgrade, so
  // no record bytes are involved. The revision decides which steps apply: oil_load becomes 0.35 at
  // revision 8, while revision 9 keeps its 0.9.
  const struct {
    const char* name;
    std::int16_t revision;
    void (*fill)(BrushDefinition&);
    bool (*holds)(const BrushDefinition&);
  } cases[] = {
      {"pen type 3 with grain of revision 0", 0,
       [](BrushDefinition& d) { d.pen_type = 3, d.behavior_flags = 1; },
       [](const BrushDefinition& d) { return d.pen_type == 9 && d.version_number == 6; }},
      {"single pixel and picture dab", 5, [](BrushDefinition& d) { d.dab_flags = 0x1 | 0x4 | 0x60; },
       [](const BrushDefinition& d) { return d.dab_type == 1 && (d.dab_flags & 0x60) == 0; }},
      {"expression 5 of revision 5", 5, [](BrushDefinition& d) { d.radius_animator = 5; },
       [](const BrushDefinition& d) { return d.radius_animator == 6; }},
      {"volume expression 5 of revision 6", 6, [](BrushDefinition& d) { d.volume_animator = 5; },
       [](const BrushDefinition& d) { return d.volume_animator == 6 && (d.dab_flags & 0x60) == 0x60; }},
      {"revision 5 keeps its first six behaviours", 5, [](BrushDefinition& d) { d.behavior_flags = 0xFFFF; },
       [](const BrushDefinition& d) { return d.behavior_flags == 0x37; }},
      {"revision 8 gets the oils", 8, [](BrushDefinition& d) { d.oil_profile = 3; },
       [](const BrushDefinition& d) { return d.oil_profile == 7 && d.oil_load == 0.35f; }},
      {"revision 9 keeps its oils", 9, [](BrushDefinition& d) { d.oil_load = 0.9f; },
       [](const BrushDefinition& d) { return d.oil_load == 0.9f && d.dm_length == 3.0f; }},
      {"revision 10 is left alone", 10, [](BrushDefinition& d) { d.oil_load = 0.9f, d.dm_length = 7; },
       [](const BrushDefinition& d) { return d.oil_load == 0.9f && d.dm_length == 7; }},
      {"depth 3.5 is out of range", 10, [](BrushDefinition& d) { d.depth = 3.5f, d.z_drawing_type = 4; },
       [](const BrushDefinition& d) {
         // One value out of range resets the impasto settings together: the drawing type goes from
         // 4 to 1 although only the depth was wrong. Smoothing and plow already stand at 1 from
         // the common start below.
         return d.depth == 1 && d.smoothing == 1 && d.plow == 1 && d.z_drawing_type == 1;
       }},
      {"a NaN depth passes", 10,
       [](BrushDefinition& d) { d.depth = std::numeric_limits<float>::quiet_NaN(); },
       [](const BrushDefinition& d) { return std::isnan(d.depth); }},
      {"rank 11 stays, angle 11 does not", 10,
       [](BrushDefinition& d) { d.rank2_animator = 11, d.angle_animator = 11; },
       [](const BrushDefinition& d) { return d.rank2_animator == 11 && d.angle_animator == 1; }},
      {"no bristle factor", 10, [](BrushDefinition& d) { d.factor = 0; },
       [](const BrushDefinition& d) { return d.factor == 0.25f && d.speckle_scale == 5.0f; }},
      {"wet methods move on", 6, [](BrushDefinition& d) { d.pen_type = 23; },
       [](const BrushDefinition& d) { return d.pen_type == 36 && d.wetness == 38.0f; }},
  };
  for (const auto& c : cases) {
    BrushDefinition d;
    // A common start with values the upgrade accepts, so that a case sees only the effect of what
    // it plants. A factor of 0, for instance, would be replaced by 0.25 and bring a speckle scale
    // of 5 with it.
    d.radius = 10, d.factor = 0.3f, d.smoothing = d.depth = d.plow = 1, d.z_drawing_type = 1;
    d.version_number = c.revision;
    // These expression codes are set to 1 as well, the value that an unacceptable code falls back
    // to, as the angle's 11 does.
    for (std::int8_t* code : {&d.graduation_animator, &d.angle_animator, &d.bleed_animator, &d.resat_animator,
                              &d.feature_size_animator, &d.flow_animator, &d.depth_animator,
                              &d.rank1_animator, &d.rank2_animator, &d.rank3_animator})
      *code = 1;
    // This has to follow the common start, which would otherwise overwrite the planted values.
    c.fill(d);
    update_old_revision_brush(d);
    EXPECT_TRUE(c.holds(d)) << c.name;
  }
}

TEST(LegacyVariantRecord, ABrokenRecordIsRefusedAndChangesNothing) {
  // The definition a caller already holds, with a radius and a name that differ from those in the
  // record, so that a partial read can be noticed.
  BrushDefinition kept;
  kept.radius = 33;
  kept.variant_name[0] = 4, std::memcpy(kept.variant_name + 1, "Kept", 4);
  const struct {
    const char* name;
    std::size_t size;
    float radius;
    bool opens;
  } cases[] = {
      {"empty", 0, 10, false},
      {"one byte", 1, 10, false},
      {"one byte short", kLegacyVariantRecordSize - 1, 10, false},
      {"no radius", kLegacyVariantRecordSize, 0, false},
      {"a negative radius", kLegacyVariantRecordSize, -4, false},
      {"a radius that is no number", kLegacyVariantRecordSize, std::numeric_limits<float>::quiet_NaN(),
       false},
      {"whole", kLegacyVariantRecordSize, 10, true},
      {"with bytes beyond its fields", kLegacyVariantRecordSize + 100, 10, true},
  };
  for (const auto& c : cases) {
    Record r(10);
    // The radius is written while the record still has its full size; after the resize the shorter
    // records may no longer have bytes at that offset. The filler 0xAB appears only where the
    // record grows, in the case with 100 extra bytes.
    r.put_real(6, c.radius);
    r.bytes.resize(c.size, 0xAB);
    // A fresh copy for each case keeps one that opens from affecting the next.
    BrushDefinition d = kept;
    EXPECT_EQ(open_legacy_variant_record(d, r.bytes, "New"), c.opens) << c.name;
    if (c.opens) {
      EXPECT_FLOAT_EQ(d.radius, c.radius) << c.name;
    } else {
      EXPECT_FALSE(d != kept) << c.name << ": nothing lost";
      // The name's length is checked as well: "New" would have made it 3.
      EXPECT_EQ(d.variant_name[0], 4) << c.name;
    }
  }
}

TEST(LegacyVariantRecord, APlugInNameLongerThanItsFieldIsCut) {
  Record r(10);
  // The field is one length byte and 31 characters, at 322 and 323 to 353. The claimed 200 must
  // come out as 31, the number of characters that were really there.
  r.bytes[322] = 200;  // the plug-in brush's length byte
  std::memset(r.bytes.data() + 323, 'x', 31);
  const BrushDefinition d = r.open();
  EXPECT_EQ(d.identifier[0], 31) << "a length past its 32 bytes would be read beyond them";
}

}  // namespace
