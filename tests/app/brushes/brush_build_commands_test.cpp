// Build Brush and the automatic-build toggle: the toggle flips the preference its item is checked
// by; Build Brush is offered while the brush differs from the one built, and building it makes
// them equal again.
#include <gtest/gtest.h>

#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "app/core/Prefs.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "picture/hooks/ScopedHook.h"

namespace {

TEST(BrushBuildCommands, TheAutoBuildToggleFlipsItsPreference) {
  ScopedRestore<std::uint8_t> autoBuild(prefs.auto_build_brush);
  for (std::uint8_t start : {std::uint8_t(1), std::uint8_t(0)}) {
    prefs.auto_build_brush = start;
    ASSERT_EQ(execute_command("MenuUnknown|ToggleAutoBuildBrush", CMDParams(0, 0, true)), CommandStatus::ran);
    EXPECT_EQ(prefs.auto_build_brush, start ? 0 : 1);
  }
}

int g_builds = 0;
short CountingBuild(bool interactive) {
  EXPECT_TRUE(interactive);
  ++g_builds;
  built_bdef = bdef;
  return 0;
}

TEST(BrushBuildCommands, BuildBrushIsOfferedUntilTheBrushIsBuilt) {
  ScopedRestore<BrushDefinition> brush(bdef), built(built_bdef);
  ScopedHook<short (*)(bool)> build{variant_switch_hooks().build_brush, &CountingBuild};
  g_builds = 0;
  bdef = BrushDefinition{};
  built_bdef = bdef;
  EXPECT_FALSE(is_command_enabled("MenuUnkown|BuildBrush")) << "nothing to build";
  bdef.radius = built_bdef.radius + 4;
  ASSERT_TRUE(pdef_modified());
  EXPECT_TRUE(is_command_enabled("MenuUnkown|BuildBrush"));
  ASSERT_EQ(execute_command("MenuUnkown|BuildBrush", CMDParams(0, 0, true)), CommandStatus::ran);
  EXPECT_EQ(g_builds, 1);
  EXPECT_FALSE(pdef_modified());
  EXPECT_FALSE(is_command_enabled("MenuUnkown|BuildBrush"));
}

}  // namespace
