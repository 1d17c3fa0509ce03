// Whether the brush paints with the colour under it in the clone source rather than the current
// colour: the Colors menu's toggle and what Quick Clone turns on.
#pragma once

#include "app/commands/CommandsTypes.h"
#include "scripting/tokens/ScriptHandler.h"

// Sets the current brush's clone-colour switch (`clone-sample`) without recording it, and lets
// the colour controls follow as the toggle does; a played "use_clone_color" comes here.
void set_clone_sample(short on);

// Flips the current brush's clone-colour switch, records it for scripts and lets the colour
// controls follow: they are greyed while a painting tool paints with the clone colour.
void toggle_use_clone_color();

// The Colors menu's toggle; only a flagged call flips the switch.
void CMDToggleCloneColor(const CMDParams& params);

// "use_clone_color" (parameter 18): the switch as a check box in scripts.
bool proc_use_clone_color(short mode, session_channel* channel, token_header* header, char** text,
                          bool alternate);
