// The variant record's predicates and its unset state.

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <utility>

#include "brushlibrary/BrushDefinition.h"

namespace {

// The record must stay trivially copyable, so a member with its own copy constructor or destructor
// stops the build here. A default record tests as unset through operator!, and a radius of 0.5 is
// enough to make it count as set.
TEST(BrushDefinition, IsAFlatRecordThatStartsUnset) {
  static_assert(std::is_trivially_copyable_v<BrushDefinition>);
  BrushDefinition d;
  EXPECT_TRUE(!d);
  d.radius = 0.5f;
  EXPECT_FALSE(!d);
}

// One row per dab type; each letter is a predicate that holds: C computed, B computed bristle,
// D deformable bristle and deformable media, A airbrush controls, H head rotation, F feature size,
// J jitter, V angle variance, f flat, k palette knife, o digital oil, l liquid ink, m liquid-ink
// bristle, w watercolour, x watercolour bristle, e eraser, r resaturation (plain stroke).
struct DabTypeRow {
  int32_t dab_type;
  const char* holds;
};
// The rows also reach past both ends of 0 to 27: negative types are not computed and lose the head
// rotation that type 0 has, while 100000 holds the same letters as 27.
constexpr DabTypeRow kDabTypeRows[] = {
    {-70000, "JVr"},  {-1, "JVr"},       {0, "HJVr"},        {1, "Jr"},          {2, "Jr"},
    {3, "HJVr"},      {4, "HFJVer"},     {5, "CBDHFJr"},     {6, "CBDHFJfr"},    {7, "CBDHFJkr"},
    {8, "CBDAFJr"},   {9, "CAFJr"},      {10, "CAJr"},       {11, "CAJ"},        {12, "CAr"},
    {13, "Cr"},       {14, "CBDHFJlmr"}, {15, "CBDHFJflmr"}, {16, "CBDHFJklmr"}, {17, "CBDFJlmr"},
    {18, "CAFJlr"},   {19, "CBDHFJwxr"}, {20, "CBDHFJfwxr"}, {21, "CBDHFJkwxr"}, {22, "CBDFJwxr"},
    {23, "CAFJwr"},   {24, "CDFJor"},    {25, "CDFJfor"},    {26, "CHo"},        {27, "CFJr"},
    {100000, "CFJr"},
};

TEST(BrushDefinition, DabTypePredicatesFollowTheTypeTable) {
  using Predicate = bool (BrushDefinition::*)() const;
  // D stands twice because two predicates share the letter, so they must agree on every row.
  const std::pair<char, Predicate> predicates[] = {
      {'C', &BrushDefinition::is_computed_brush},
      {'B', &BrushDefinition::is_computed_bristle_brush},
      {'D', &BrushDefinition::is_deformable_bristle_brush},
      {'D', &BrushDefinition::use_deformable_media},
      {'A', &BrushDefinition::uses_airbrush_controls},
      {'H', &BrushDefinition::uses_head_rotation},
      {'F', &BrushDefinition::uses_feature_size},
      {'J', &BrushDefinition::uses_jitter},
      {'V', &BrushDefinition::uses_angle_variance},
      {'f', &BrushDefinition::is_flat_brush},
      {'k', &BrushDefinition::is_palette_knife_brush},
      {'o', &BrushDefinition::is_digital_oil_brush},
      {'l', &BrushDefinition::is_liquid_ink_brush},
      {'m', &BrushDefinition::is_liquid_ink_bristle_brush},
      {'w', &BrushDefinition::is_water_color_brush},
      {'x', &BrushDefinition::is_water_color_bristle_brush},
      {'e', &BrushDefinition::is_eraser},
      {'r', &BrushDefinition::uses_resat},
  };
  for (const DabTypeRow& row : kDabTypeRows) {
    BrushDefinition d;
    d.dab_type = row.dab_type;
    for (const auto& [letter, predicate] : predicates) {
      // A letter missing from the row must give false, so each predicate is checked both ways.
      // Type 26, "CHo", must be computed, use head rotation and be digital oil, and fail all the
      // other predicates.
      EXPECT_EQ((d.*predicate)(), std::strchr(row.holds, letter) != nullptr)
          << "dab type " << row.dab_type << ", predicate " << letter;
    }
    // An image hose never resaturates.
    d.stroke_type = kStrokeImageHose;
    EXPECT_FALSE(d.uses_resat()) << row.dab_type;
  }
}

// Dab type, source and method decide together. Type 13 with method 4 has no grain from source 0
// but has it from source 5, and loses it again with method 2; type 9 has none even with source 5
// and method 4.
TEST(BrushDefinition, GrainByDabTypeSourceAndMethod) {
  struct Case {
    int32_t dab_type;
    int16_t brush_source;
    int16_t pen_type;
    bool grain;
  } cases[] = {
      {0, 0, 0, true},  {0, 0, 1, false},  {3, 0, 36, false}, {4, 0, 15, false}, {2, 0, 4, true},
      {-1, 0, 4, true}, {5, 0, 4, false},  {13, 0, 4, false}, {13, 5, 4, true},  {13, 5, 2, false},
      {9, 5, 4, false}, {24, 0, 4, false}, {25, 5, 4, false}, {26, 0, 1, true},  {27, 0, 4, false},
  };
  for (const Case& c : cases) {
    BrushDefinition d;
    d.dab_type = c.dab_type;
    d.brush_source = c.brush_source;
    d.pen_type = c.pen_type;
    EXPECT_EQ(d.uses_grain(), c.grain) << c.dab_type << " " << c.brush_source << " " << c.pen_type;
  }
}

// Methods 22 to 24 make types 0, 3 and -5 wet, with 21 and 25 just outside the range. Types 19 and
// 23 are wet even with method 0, while 4, 5 and 24 stay dry with method 22.
TEST(BrushDefinition, WetAndDeformableBrushes) {
  struct Case {
    int32_t dab_type;
    int16_t pen_type;
    bool wet;
  } cases[] = {
      {0, 21, false}, {0, 22, true},  {3, 24, true}, {-5, 23, true}, {0, 25, false},
      {4, 22, false}, {5, 22, false}, {19, 0, true}, {23, 0, true},  {24, 22, false},
  };
  for (const Case& c : cases) {
    BrushDefinition d;
    d.dab_type = c.dab_type;
    d.pen_type = c.pen_type;
    EXPECT_EQ(d.is_wet_brush(), c.wet) << c.dab_type << " " << c.pen_type;
  }
  BrushDefinition d;
  EXPECT_FALSE(d.is_deformable_brush());
  // Every flag except the deformable one is set, so a predicate that merely tested for non-zero
  // flags would fail here.
  d.behavior_flags = ~kDeformableBrush;
  EXPECT_FALSE(d.is_deformable_brush());
  d.behavior_flags = kDeformableBrush;
  EXPECT_TRUE(d.is_deformable_brush());
}

TEST(BrushDefinition, AssignsWholeAndToItself) {
  BrushDefinition a;
  a.dab_type = 3;
  a.radius = 7.5f;
  a.variant_name[0] = 2;
  a.variant_name[1] = 'h';
  a.variant_name[2] = 'i';
  a.private_data[43] = 9;
  BrushDefinition b;
  b = a;
  // Compares raw bytes, so the scattered fields set above and everything left at its default must
  // all come across. Padding added to the record would be compared too.
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  BrushDefinition& self = b;
  b = self;
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

// The digital wet methods run from 35 to 39, with 34 and 40 as the nearest misses. The dab type
// stays at its default throughout.
TEST(BrushDefinition, DigitalWetMethods) {
  struct Case {
    int16_t pen_type;
    bool digital_wet;
  } cases[] = {{-35, false}, {0, false}, {34, false}, {35, true},
               {37, true},   {39, true}, {40, false}, {135, false}};
  for (const Case& c : cases) {
    BrushDefinition d;
    d.pen_type = c.pen_type;
    EXPECT_EQ(d.is_digital_wet_brush(), c.digital_wet) << c.pen_type;
  }
}

}  // namespace
