// Whether the brush paints with the colour under it in the clone source rather than the current
// colour: the Colors menu's toggle and what Quick Clone turns on.
#pragma once

#include "app/commands/CommandsTypes.h"

// Flips the current brush's clone-colour switch, records it for scripts and lets the colour
// controls follow: they are greyed while a painting tool paints with the clone colour.
void toggle_use_clone_color();

// The Colors menu's toggle; only a flagged call flips the switch.
void CMDToggleCloneColor(const CMDParams& params);
