// The stored preset told again once the interface is up: when its variant is the one installed,
// the controls show the variant, the brush tool is chosen, and the property bar's brush row is
// built once, from the controls as they show it (the tool's switch builds it; when the switch
// builds none, the variant switch's own hook does).
#include <gtest/gtest.h>

#include <string>

#include "app/commands/CommandsCurrentBrush.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "docwindow/tools/ToolHooks.h"
#include "picture/hooks/ScopedHook.h"

namespace {

std::string& Log() {
  static std::string log;
  return log;
}

void Row() { Log() += "row "; }
void OtherRow() { Log() += "other-row "; }
void Reset() { Log() += "reset "; }
// The brush tool chosen as set_tool does it: its switch builds the row when it is hooked.
void ChooseTool() {
  Log() += "tool ";
  if (auto row = tool_hooks().update_brush_prop_bar) row();
}
// A tool that may not change (the cloner's): no switch, no row.
void KeepTool() { Log() += "tool "; }

TEST(CurrentBrushAgain, TheBrushRowIsBuiltOnceAfterTheControlsShowTheVariant) {
  DataSourceCurrentBrush& source = DataSourceCurrentBrush::getInstance();
  const auto index = static_cast<unsigned short>(source.getCurrentBrush());
  ASSERT_LT(index, std::size(kPresetBrushVariants));
  const std::string preset(kPresetBrushVariants[index]);
  using Hook = void (*)();
  struct Case {
    const char* what;
    const char* variant;  // installed; null: the stored preset's
    Hook tool, bar, toolRow;
    const char* log;
  } const cases[] = {
      {"the preset installed", nullptr, ChooseTool, Row, Row, "reset tool row "},
      {"the switch builds no row", nullptr, KeepTool, Row, Row, "reset tool row "},
      {"no row hook of the variant switch", nullptr, ChooseTool, nullptr, Row, "reset tool row "},
      {"no row hook of the tool", nullptr, ChooseTool, Row, nullptr, "reset tool row "},
      {"the tool's row another", nullptr, ChooseTool, Row, OtherRow, "reset tool other-row row "},
      {"another variant installed", "Not A Preset", ChooseTool, Row, Row, ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedHook category(installed_category, std::string(kPresetBrushCategory));
    ScopedHook variant(installed_variant, c.variant ? std::string(c.variant) : preset);
    ScopedHook tool(variant_switch_hooks().tool_for_variant, c.tool);
    ScopedHook reset(variant_switch_hooks().reset_interface, Reset);
    ScopedHook bar(variant_switch_hooks().update_brush_prop_bar, c.bar);
    ScopedHook toolRow(tool_hooks().update_brush_prop_bar, c.toolRow);
    Log().clear();
    source.tellAgain();
    EXPECT_EQ(Log(), c.log);
    EXPECT_EQ(tool_hooks().update_brush_prop_bar, c.toolRow) << "the tool's row hook is put back";
    EXPECT_EQ(source.getCurrentBrush(), static_cast<short>(index));
  }
}

}  // namespace
