// The creator's current-layer label: which layer the current brush paints on (string 20 the
// canvas, 21 a liquid-ink layer, 22 a watercolour layer), the wet pens of the plain dab types
// counting as watercolour brushes as they do when they paint.

#include <gtest/gtest.h>

#include <functional>

#include "brushlab/creator/BLEventHandler.h"
#include "brushlibrary/BrushVariables.h"

namespace {

// The first dab type for which `is` holds.
int32_t DabTypeWhere(std::function<bool(BrushDefinition const&)> const& is) {
  BrushDefinition b;
  for (int32_t type = 0; type < 64; ++type) {
    b.dab_type = type;
    if (is(b)) return type;
  }
  return -1;
}

TEST(CreatorLayerLabel, FollowsTheLayerTheBrushPaintsOn) {
  const BrushDefinition kept = bdef;
  const int32_t water = DabTypeWhere([](BrushDefinition const& b) { return b.is_water_color_brush(); });
  const int32_t ink = DabTypeWhere([](BrushDefinition const& b) { return b.is_liquid_ink_brush(); });
  ASSERT_GE(water, 0);
  ASSERT_GE(ink, 0);
  const struct {
    const char* what;
    int32_t dab, pen;
    short string;
  } cases[] = {
      {"a plain dab", 0, 6, 20},           {"a wet pen on a plain dab", 0, 22, 22},
      {"the last wet pen", 3, 24, 22},     {"a pen past the wet ones", 0, 25, 20},
      {"a watercolour dab", water, 6, 22}, {"a liquid-ink dab", ink, 6, 21},
  };
  for (const auto& c : cases) {
    bdef = BrushDefinition{};
    bdef.radius = 10;
    bdef.dab_type = c.dab;
    bdef.pen_type = int16_t(c.pen);
    EXPECT_EQ(bl_layer_string_for_current_brush(), c.string) << c.what;
  }
  bdef = kept;
}

}  // namespace
