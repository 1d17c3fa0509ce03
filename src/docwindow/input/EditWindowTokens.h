// The edit window's script tokens: "delete" and "delete_btn" (token 49), "delay" (parameter 51)
// and "view_mask" (token 219). A delay waits through the playback's idle steps, so the program
// stays responsive and Escape still stops it.
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

constexpr std::uint16_t kTokenBackspace = 49;
constexpr std::uint16_t kParameterDelay = 51;
constexpr std::uint16_t kTokenViewMask = 219;

void rec_backspace(bool floatersOnly);
void rec_delay(short seconds);
bool proc_backspace(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_delay(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_view_mask(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
