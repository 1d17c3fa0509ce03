// The pattern's script tokens: a capture with its type, offset and name, Define Pattern and its
// toggle, and the current library pattern's type and offset.
#pragma once

#include <span>

#include "scripting/tokens/ScriptHandler.h"

constexpr short kTokenCapturePattern = 128;
constexpr short kTokenDefinePattern = 129;
constexpr short kTokenPatternOptions = 253;
constexpr short kTokenTogglePattern = 289;

// The capture just made, with the capture state's type, offset and name.
void rec_capture_pattern();
void rec_define_pattern();
void rec_toggle_pattern();
// The current library pattern's type and offset; nothing without one. To `channel`, or to every
// recording channel when it is null.
void rec_pattern_options();
void rec_pattern_options_direct(session_channel* channel);

bool proc_capture_pattern(short mode, session_channel* channel, token_header* header, char** text,
                          bool alternate);
bool proc_define_pattern(short mode, session_channel* channel, token_header* header, char** text,
                         bool alternate);
bool proc_toggle_pattern(short mode, session_channel* channel, token_header* header, char** text,
                         bool alternate);
bool proc_pattern_options(short mode, session_channel* channel, token_header* header, char** text,
                          bool alternate);

std::span<const script_handler> pattern_script_handlers();
