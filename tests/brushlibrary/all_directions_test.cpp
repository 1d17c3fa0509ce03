// The Expression card's Direction slider: bound to its own control value, a drag moves the
// thirteen direction settings live, and the release (the setter, then the respond procedure, as
// the dispatcher runs them) records the one parameter that sets them all, which plays back to the
// same fields; a variant loads the slider from its size direction.

#include "BrushSettingsHarness.h"

#include <string>

#include "brushlibrary/settings/AllDirections.h"

namespace brush_settings_test {
namespace {

// The direction settings' fields and update categories, in the order the slider sets them.
struct Direction {
  float BrushDefinition::*field;
  short category;
};
constexpr Direction kDirections[] = {
    {&BrushDefinition::direction_angle, 29},        {&BrushDefinition::direction_bleed, 30},
    {&BrushDefinition::direction_color, 31},        {&BrushDefinition::direction_depth, 32},
    {&BrushDefinition::direction_feature, 33},      {&BrushDefinition::direction_flow, 34},
    {&BrushDefinition::direction_grain, 35},        {&BrushDefinition::direction_jitter, 36},
    {&BrushDefinition::direction_opacity, 37},      {&BrushDefinition::direction_rank, 38},
    {&BrushDefinition::direction_resaturation, 39}, {&BrushDefinition::direction_size, 40},
    {&BrushDefinition::direction_volume, 41},
};

std::vector<std::string> fixed_notices(long value, bool live) {
  std::vector<std::string> out;
  for (const Direction& d : kDirections)
    out.push_back("fixed " + std::to_string(d.category) + " " + std::to_string(value) +
                  (live ? " live" : ""));
  return out;
}

class AllDirectionsTest : public BrushSettingsTest {
 protected:
  ScopedRestore<long> kept_{global_direction_all};
};

TEST_F(AllDirectionsTest, ADragMovesEveryDirectionAndTheReleaseRecordsOneParameter) {
  slider s;
  all_directions_stuffer(&s);
  ASSERT_EQ(s.value, &global_direction_all);
  for (long v : {0x2000L, 0x9999L, 0x10000L}) {
    SCOPED_TRACE(v);
    notices().clear();
    *s.value = v;
    all_directions_changeproc();
    for (const Direction& d : kDirections) EXPECT_FLOAT_EQ(bdef.*d.field, float(v) / 65536) << d.category;
    EXPECT_EQ(notices(), fixed_notices(v, true)) << "each setting's own slider follows the drag";
  }
  EXPECT_TRUE(recorded().empty()) << "nothing recorded while dragging";

  notices().clear();
  set_all_directions(0xC000);
  all_directions_respond_proc();
  EXPECT_EQ(global_direction_all, 0xC000);
  for (const Direction& d : kDirections) EXPECT_FLOAT_EQ(bdef.*d.field, 0.75f) << d.category;
  EXPECT_EQ(notices(), fixed_notices(0xC000, false));
  const Bytes token = long_token(110, 0xC000);
  ASSERT_EQ(recorded(), token) << "one token, the parameter of all directions";

  // Played back, the recorded token gives the same fields.
  for (const Direction& d : kDirections) bdef.*d.field = 0;
  ASSERT_TRUE(run(token, kHandlerPlayBack));
  for (const Direction& d : kDirections) EXPECT_FLOAT_EQ(bdef.*d.field, 0.75f) << d.category;
}

TEST_F(AllDirectionsTest, AVariantShowsItsSizeDirection) {
  for (const Direction& d : kDirections) bdef.*d.field = 0.7f;
  bdef.direction_size = 0.3f;
  global_direction_all = 0;
  update_brush_globals();
  EXPECT_EQ(global_direction_all, long(0.3 * 65536 + 0.5));
}

}  // namespace
}  // namespace brush_settings_test
