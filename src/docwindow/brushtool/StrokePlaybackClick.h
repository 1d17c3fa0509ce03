// A click in stroke-playback mode replays the kept stroke at the click point instead of painting
// a new one; the click goes into the script as "stroke_playback" (token 71).
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

struct DocEvent;

constexpr std::uint16_t kTokenStrokePlayback = 71;

// The press of the brush tool in stroke-playback mode: records the click and plays the stroke
// there, centred unless Option+Shift is held.
void stroke_playback_click(DocEvent const& event);
// Token 71 with the 16.16 picture point, to every recording channel.
void rec_a_stroke_playback(std::int32_t const point[2], bool centered);
void rec_a_stroke_playback_direct(session_channel* channel, std::int32_t const point[2], bool centered);
bool proc_a_stroke_playback(short mode, session_channel* channel, token_header* header, char** text,
                            bool alternate);
