// The script handlers of the stroke tokens, and playing a recorded stroke through the stroke
// driver: its start with the checks a painting press makes, each point, and its end.
#pragma once

#include <span>

#include "brushengine/core/BrushTracking.h"
#include "scripting/tokens/ScriptHandler.h"

// Alerts of a played stroke.
constexpr short kAlertPlayedCloneWithoutSource = 110;  // item 2 stops the script

// Plays one point (recorded in drawing-target coordinates): the stroke's first point starts it.
// False when the stroke cannot start.
bool point_playback(playback_state* state, BrushSavePnt& point);
// Ends the stroke `state` is playing back.
void stroke_end_playback(playback_state* state);

bool proc_stroke_start(short mode, session_channel* channel, token_header* header, char** text,
                       bool alternate);
bool proc_stroke_end(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_point(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_point_6(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_point_9(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_stroke_multipoint(short mode, session_channel* channel, token_header* header, char** text,
                            bool alternate);
bool proc_stroke_multipoint_6(short mode, session_channel* channel, token_header* header, char** text,
                              bool alternate);
bool proc_stroke_multipoint_9(short mode, session_channel* channel, token_header* header, char** text,
                              bool alternate);

// The handlers of the stroke tokens, in their order of registration.
std::span<const script_handler> stroke_script_handlers();
