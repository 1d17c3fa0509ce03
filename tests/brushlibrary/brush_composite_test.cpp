/*
 * Runs a table of brush variants through two derivations from the same BrushDefinition: whether
 * the brush is subtractive, and which of the gel and lerp layer flags it raises. The flags are
 * globals written by setup_brush_buildup_cover_flags, so each case presets them before the call
 * and reads them straight after. A separate test pins the defaults of the substitution fields and
 * the identifier.
 */
#include <gtest/gtest.h>

#include "brushlibrary/BrushComposite.h"
#include "brushlibrary/BrushDefinition.h"

namespace {

struct Case {
  const char* what;
  int16_t stroke_type;
  int32_t dab_type;
  int16_t brush_source;
  int16_t pen_type;
  bool subtractive;
  uint8_t gel, lerp;
};

TEST(BrushComposite, SubtractiveAndBuildupCoverFlags) {
  const Case cases[] = {
      {"image hose, subtractive method", 3, 0, 0, 3, false, 0, 1},
      {"image hose, plain method", 3, 0, 0, 1, false, 0, 1},
      {"circular dab, method 3", 0, 0, 0, 3, true, 1, 0},
      {"marker method 39", 0, 1, 0, 39, true, 1, 0},
      {"density method 24", 0, 2, 0, 24, true, 1, 0},
      {"cover method 2", 0, 0, 0, 2, false, 0, 1},
      {"cover method 14", 0, 0, 0, 14, false, 0, 1},
      {"other method 1", 0, 0, 0, 1, false, 0, 0},
      {"other method 25", 0, 0, 0, 25, false, 0, 0},
      {"camel hair, method 3", 0, 5, 0, 3, false, 0, 1},
      {"rendered, source 5, method 3", 0, 13, 5, 3, true, 0, 1},
      {"rendered, source 2, method 3", 0, 13, 2, 3, false, 1, 0},
      {"rendered, source 2, method 1", 0, 13, 2, 1, false, 0, 0},
      {"digital oil, method 36", 0, 26, 5, 36, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BrushDefinition d;
    d.radius = 10;
    d.stroke_type = c.stroke_type;
    d.dab_type = c.dab_type;
    d.brush_source = c.brush_source;
    d.pen_type = c.pen_type;
    EXPECT_EQ(brush_is_subtractive(d), c.subtractive);
    // 7 is neither of the expected flag values, so a flag the setup leaves unwritten fails the
    // case instead of passing on what the previous case left.
    layer_needs_gel = 7, layer_needs_lerp = 7;
    setup_brush_buildup_cover_flags(d);
    EXPECT_EQ(layer_needs_gel, c.gel);
    EXPECT_EQ(layer_needs_lerp, c.lerp);
  }
}

TEST(BrushComposite, NewFieldsStartUnset) {
  BrushDefinition d;
  EXPECT_EQ(d.substitution_table, -1);
  EXPECT_EQ(d.substitution_index, -1);
  EXPECT_EQ(d.identifier[0], 0);
}

}  // namespace
