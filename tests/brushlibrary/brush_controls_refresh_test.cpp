// A variant change shows every brush control from the variant and enables what its kind of brush
// uses, with the palettes' refresh held back meanwhile and given back afterwards.

#include "BrushSettingsHarness.h"

#include <algorithm>

#include "brushlibrary/BrushControlsRefresh.h"

namespace brush_settings_test {
namespace {

// The last enabling of each category.
bool enabled_last(short category) {
  for (auto it = notices().rbegin(); it != notices().rend(); ++it) {
    if (*it == "enable " + std::to_string(category)) return true;
    if (*it == "disable " + std::to_string(category)) return false;
  }
  ADD_FAILURE() << "category " << category << " was not set";
  return false;
}

TEST_F(BrushSettingsTest, TheRefreshEnablesWhatTheBrushKindUses) {
  struct Case {
    const char* what;
    int dab;
    short stroke;
    std::int8_t opacity_kind;
    std::vector<std::pair<short, bool>> expected;
  };
  const Case cases[] = {
      {"an image hose",
       0,
       3,
       1,
       {{247, true}, {249, true}, {251, true}, {160, false}, {31, false}, {82, false}}},
      {"a pencil", 0, 0, 3, {{247, false}, {160, true}, {82, true}, {37, true}, {38, false}}},
      {"pressure opacity", 0, 0, 4, {{37, false}, {172, true}}},
      {"a camel hair", 5, 0, 1, {{15, true}, {47, true}, {10, false}, {442, true}}},
  };
  for (const Case& c : cases) {
    bdef = BrushDefinition{};
    bdef.radius = 10;
    bdef.dab_type = c.dab;
    bdef.stroke_type = c.stroke;
    bdef.opacity_animator = c.opacity_kind;
    notices().clear();
    reset_interface();
    for (const auto& [category, on] : c.expected)
      EXPECT_EQ(enabled_last(category), on) << c.what << " " << category;
  }
}

TEST_F(BrushSettingsTest, TheRefreshHoldsThePalettesBackAndGivesTheFlagBack) {
  static bool flag;
  static std::vector<bool> seen;
  flag = true;
  seen.clear();
  palette_hooks().swap_stop_update = [](bool v) {
    seen.push_back(v);
    return std::exchange(flag, v);
  };
  reset_interface();
  EXPECT_TRUE(flag);
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
  EXPECT_TRUE(recorded().empty());  // a refresh records nothing
}

}  // namespace
}  // namespace brush_settings_test
