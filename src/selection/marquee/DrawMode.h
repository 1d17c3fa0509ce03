// The selection drawing mode chosen from the keyboard or a script: token 28,
// "frisket_draw_mode" followed by the mode (0 paint anywhere, 1 and 2 obey the selection).
#pragma once

#include "scripting/tokens/ScriptHandler.h"

constexpr short kTokenFrisketDrawMode = 28;
// The script list's three radio buttons of the mode.
constexpr short kDrawModeListLabel = 114;

// Sets the current document's drawing mode (external_set_pencil) and records it.
void frisket_draw_select(short mode);
void rec_frisket_draw_mode(short mode);
bool proc_frisket_draw_mode(short mode, session_channel* channel, token_header* header, char** text,
                            bool alternate);
