// The variant record's predicates and its unset state.

#include <gtest/gtest.h>

#include <type_traits>

#include "brushlibrary/BrushDefinition.h"

namespace {

TEST(BrushDefinition, IsAFlatRecordThatStartsUnset) {
  static_assert(std::is_trivially_copyable_v<BrushDefinition>);
  BrushDefinition d;
  EXPECT_TRUE(!d);
  d.radius = 0.5f;
  EXPECT_FALSE(!d);
}

TEST(BrushDefinition, DabTypePredicates) {
  // Computed: above 4; eraser: 4; liquid ink: 14..18; watercolour: 19..23.
  struct Case {
    int32_t dab_type;
    bool computed, eraser, liquid_ink, water_color;
  } cases[] = {
      {-1, false, false, false, false}, {0, false, false, false, false}, {3, false, false, false, false},
      {4, false, true, false, false},   {5, true, false, false, false},  {13, true, false, false, false},
      {14, true, false, true, false},   {18, true, false, true, false},  {19, true, false, false, true},
      {23, true, false, false, true},   {24, true, false, false, false}, {26, true, false, false, false},
  };
  for (const Case& c : cases) {
    BrushDefinition d;
    d.dab_type = c.dab_type;
    EXPECT_EQ(d.is_computed_brush(), c.computed) << c.dab_type;
    EXPECT_EQ(d.is_eraser(), c.eraser) << c.dab_type;
    EXPECT_EQ(d.is_liquid_ink_brush(), c.liquid_ink) << c.dab_type;
    EXPECT_EQ(d.is_water_color_brush(), c.water_color) << c.dab_type;
  }
}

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
