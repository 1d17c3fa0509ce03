/*
 * Plays and records a script's delay: playing only moves the tick at which the playback resumes,
 * so nothing here blocks.
 */
#include "docwindow/DelayToken.h"

#include "base/Clock.h"
#include "scripting/Playback.h"
#include "scripting/Recorders.h"
#include "scripting/ShortParameter.h"

namespace {

constexpr std::uint64_t kTicksPerSecond = 60;

// A delay of 3 sets the resume tick 180 ticks from now, and a negative one counts as 0.
void playDelay(short seconds) {
  if (playback_state* state = current_playback())
    state->resume_tick =
        platform::clock().ticks() + std::uint64_t(seconds < 0 ? 0 : seconds) * kTicksPerSecond;
  rec_delay(seconds);
}

constexpr ShortParameter kDelay{"delay", kParameterDelay, false, 0, 32767, playDelay};

}  // namespace

void rec_delay(short seconds) { rec_short_parameter_change(kParameterDelay, seconds); }

bool proc_delay(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_short_parameter(kDelay, proc_delay, mode, channel, text);
}
