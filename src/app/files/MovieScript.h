// Movie ▸ Apply Script To Movie…: a script chosen in the script library plays once on every frame
// of the current movie, each frame stored after it, the paper grain moving between frames.
#pragma once

#include "app/commands/CommandsTypes.h"

// String 309 of list 1: the progress title.
inline constexpr char const* kApplyingScriptKey = "Str#|1_309";

// Plays `script` on frames 0 to the last; ends early when a playback or a store fails or the
// progress display is stopped (the frames before stay changed). The frame shown before comes back.
// False when the current frame could not be stored first (nothing is played) or the loop ended early.
bool apply_session_to_movie(short script);

void CMDApplyScriptToMovie(const CMDParams& params);
