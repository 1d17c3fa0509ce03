// The Preferences menu: every page opens the one preferences dialog.
#pragma once

#include "app/commands/CommandsTypes.h"

// The command of each page: it opens the dialog at that page.
void CMDGeneralPrefs(const CMDParams& params);
void CMDBrushTrackingPrefs(const CMDParams& params);
void CMDPalettesPrefs(const CMDParams& params);
void CMDMemoryPrefs(const CMDParams& params);
void CMDShapesPrefs(const CMDParams& params);
void CMDFileSafePrefs(const CMDParams& params);
void CMDUndoPrefs(const CMDParams& params);
