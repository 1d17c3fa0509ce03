// Building the brush dab on request, and the preference that builds it after every change.
#pragma once

#include "app/commands/CommandsTypes.h"

// Builds the dab of the current brush definition; once the definition matches the built brush,
// records the "build" parameter and greys the Build Brush button. 0 or the engine's error code.
short build_btn_proc();

// Flips the automatic-build preference, brings its menu items in line and keeps the preference
// in the settings file.
void toggle_auto_build_brush();

void CMDBuildBrush(const CMDParams& params);
void CMDToggleAutoBuildBrush(const CMDParams& params);
