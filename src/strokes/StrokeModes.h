// The user's stroke modes: Record Stroke keeps the next stroke, Playback Stroke makes a click
// replay the kept one; and their script tokens 68 "stroke_record", 69 "stroke_playback_on" and
// 70 "stroke_stop_playback", which carry nothing.
#pragma once

#include <span>

#include "scripting/tokens/ScriptHandler.h"

constexpr short kTokenStrokeRecord = 68;
constexpr short kTokenStrokePlaybackOn = 69;
constexpr short kTokenStrokeStopPlayback = 70;

void rec_stroke_record();
void rec_stroke_playback();
void rec_stroke_stop_playback();

// The next stroke is kept (playback stops); recorded.
void record_a_stroke();
// Playback mode on or off, recorded by its new state.
void toggle_playback_stroke();

bool proc_stroke_record(short mode, session_channel* channel, token_header* header, char** text, bool);
bool proc_stroke_playback(short mode, session_channel* channel, token_header* header, char** text, bool);
bool proc_stroke_stop_playback(short mode, session_channel* channel, token_header* header, char** text, bool);
std::span<const script_handler> stroke_mode_script_handlers();
