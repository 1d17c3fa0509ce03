// The script step of Blend, "blend" (209): the six settings; playback blends the current
// selection with them, without the dialog.
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

constexpr uint32_t kTweenTokenLength = 22;

// Writes the token with the current settings to every recording channel.
void rec_tween();
bool proc_tween(short mode, session_channel* channel, token_header* header, char** text, bool alt);
