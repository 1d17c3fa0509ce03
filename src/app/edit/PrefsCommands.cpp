#include "app/edit/PrefsCommands.h"

#include <cstdint>

#include "app/commands/CommandBinding.h"
#include "workspace/PrefsDialogData.h"

namespace {

// The page each command asks for; the dialog has one page for all.
template <std::int16_t page>
void OpenPrefsAt(const CMDParams&) {
  activate_prefs_dialog(page);
}

}  // namespace

void bind_prefs_commands() {
  bind_command_handler("CMDGeneralPrefs", &OpenPrefsAt<1>);
  bind_command_handler("CMDBrushTrackingPrefs", &OpenPrefsAt<2>);
  bind_command_handler("CMDPalettesPrefs", &OpenPrefsAt<3>);
  bind_command_handler("CMDMemoryPrefs", &OpenPrefsAt<4>);
  bind_command_handler("CMDShapesPrefs", &OpenPrefsAt<5>);
  bind_command_handler("CMDFileSafePrefs", &OpenPrefsAt<6>);
  bind_command_handler("CMDUndoPrefs", &OpenPrefsAt<7>);
}
