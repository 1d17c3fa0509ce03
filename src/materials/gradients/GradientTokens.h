// The gradient's options as a script token: its type, the order its colours run in, its angle
// and its spirality ("gradation_options").
#pragma once

#include <span>

#include "scripting/tokens/ScriptHandler.h"

constexpr short kTokenGradationOptions = 121;

// Records the current type, order, angle and spirality: to `channel`, or to every recording
// channel when it is null.
void rec_gradation_options();
void rec_gradation_options_direct(session_channel* channel);
// "gradation_options type t order o angle degrees spirality s": the type and order 0 .. 255, the
// angle 0 .. 360 degrees (kept in 16.16 radians), the spirality -10 .. 10. Playing it sets the
// painting type, angle and spirality, the current gradient's order, and records it again.
bool proc_gradation_options(short mode, session_channel* channel, token_header* header, char** text,
                            bool alternate);

std::span<const script_handler> gradient_script_handlers();
