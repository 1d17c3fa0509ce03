// Playing a frame stack as an animation in its document window, frame by frame on the 60 Hz tick
// clock, until the user stops it.
#pragma once

#include <cstdint>

#include "app/commands/CommandsTypes.h"

// The tick after the pass's start at which frame i of a pass shows at `fps` frames per second.
constexpr std::uint64_t movie_frame_tick(long i, int fps) {
  return fps > 0 ? std::uint64_t((i * 60 + fps / 2) / fps) : 0;
}

// Plays the current stack from frame 0, pass after pass: Escape or Command-period stops on the
// frame it started from, and so does a click released in the stop button, which with Option
// stops on the frame shown. A pass in which no frame can be read stops on the start frame.
void frame_movie();
// frame_movie with movie_playing set around it (the quit check waits for it).
void play_movie();

void CMDPlayMovie(const CMDParams& params);
