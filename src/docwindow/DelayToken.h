// "delay" in a script: the playback waits that many seconds before its next step. The wait runs
// through the playback's idle steps, so the program stays responsive and Escape still stops it.
#pragma once

#include <cstdint>

#include "scripting/ScriptHandler.h"

constexpr std::uint16_t kParameterDelay = 51;

void rec_delay(short seconds);
bool proc_delay(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
