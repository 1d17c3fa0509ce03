/*
 * Binds seven menu commands to the one preferences dialog, each handing its own page number, 1 to
 * 7, to a shared template that ignores the command's parameters.
 */
#include "app/edit/PrefsCommands.h"

#include <cstdint>

#include "workspace/PrefsDialogData.h"

namespace {

// The page each command asks for; the dialog has one page for all.
template <std::int16_t page>
void OpenPrefsAt(const CMDParams&) {
  activate_prefs_dialog(page);
}

}  // namespace

void CMDGeneralPrefs(const CMDParams& params) { OpenPrefsAt<1>(params); }
void CMDBrushTrackingPrefs(const CMDParams& params) { OpenPrefsAt<2>(params); }
void CMDPalettesPrefs(const CMDParams& params) { OpenPrefsAt<3>(params); }
void CMDMemoryPrefs(const CMDParams& params) { OpenPrefsAt<4>(params); }
void CMDShapesPrefs(const CMDParams& params) { OpenPrefsAt<5>(params); }
void CMDFileSafePrefs(const CMDParams& params) { OpenPrefsAt<6>(params); }
void CMDUndoPrefs(const CMDParams& params) { OpenPrefsAt<7>(params); }
