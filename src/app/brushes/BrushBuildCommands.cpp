/*
 * Builds the brush on request and flips the automatic-build preference, each also reachable as a
 * command that ignores its parameters.
 */
#include "app/brushes/BrushBuildCommands.h"

#include "app/core/Prefs.h"
#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Cursor.h"
#include "brushlibrary/settings/BrushBuildTest.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "scripting/Recorders.h"

namespace {

// The menu items that show the automatic-build preference.
constexpr short kAutoBuildCategory = 71;

}  // namespace

void CMDBuildBrush(const CMDParams&) { build_btn_proc(); }
void CMDToggleAutoBuildBrush(const CMDParams&) { toggle_auto_build_brush(); }

short build_btn_proc() {
  // The engine's build, as the automatic builds reach it.
  auto build = variant_switch_hooks().build_brush;
  // Without an installed build hook the result is 0 and the steps below still run.
  short result = build ? build(true) : 0;
  set_arrow_cursor();
  // While the definition still counts as modified, nothing is recorded and the engine's code is
  // returned; otherwise the test's code replaces it.
  if (!pdef_modified()) {
    rec_short_parameter_change(kParameterBuild, 0);
    result = standard_build_test(true);
  }
  return result;
}

void toggle_auto_build_brush() {
  prefs.auto_build_brush = prefs.auto_build_brush ? 0 : 1;
  update_menu_category(kAutoBuildCategory, prefs.auto_build_brush);
  write_main_prefs_record();
}
