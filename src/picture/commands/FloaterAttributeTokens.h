// The script handlers of the layer attribute steps: shape fill (210), item masking (99, the
// flag tells item from background masking) and restoring a layer's selection paths (101).
#pragma once

#include "scripting/tokens/ScriptHandler.h"

bool proc_shape_fill(short mode, session_channel* channel, token_header* header, char** text, bool alt);
bool proc_floatwin_masking(short mode, session_channel* channel, token_header* header, char** text, bool alt);
bool proc_floatwin_restore_frisket(short mode, session_channel* channel, token_header* header, char** text,
                                   bool alt);
