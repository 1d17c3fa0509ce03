// Playing a recorded session back token by token: the stack of running playbacks, one step per
// idle event, the requirement checks, stopping, and the mapping of recorded coordinates into the
// current reference rectangle.
#pragma once

#include <cstdint>

#include "scripting/sessions/SessionChannel.h"

// Alerts of playback.
constexpr short kAlertPlaybackNeedsDocument = 173;
constexpr short kAlertPlaybackOpensDocument = 307;
constexpr short kAlertFrameOutputOpensDocument = 404;
constexpr short kAlertPlaybackNestedTooDeep = 557;
constexpr int kPlaybackNestingLimit = 12;
// The token that closes the current document.
constexpr std::uint16_t kTokenClose = 57;
// A close right after a played session waits this long first, so that its result can be seen.
constexpr std::uint64_t kCloseAfterSessionWaitTicks = 600;

struct playback_state {
  playback_state* previous = nullptr;
  std::int32_t recorded_origin_x = 0;  // 16.16
  std::int32_t recorded_origin_y = 0;
  std::int32_t scale_x = 65536;
  std::int32_t scale_y = 65536;
  std::int32_t current_origin_x = 0;
  std::int32_t current_origin_y = 0;
  std::uint64_t start_tick = 0;
  session_channel* channel = nullptr;
  std::int16_t previous_token = -1;
  std::int16_t mode = 1;  // 1 a script, 2 a brush look, 3 a script applied to movie frames
  bool version_known = false;
  bool map_coordinates = false;
  std::uint8_t stroke_bytes[2] = {};
  bool saved_suspend_broadcasting = false;
  std::uint16_t script_version = 0;
  bool stroke_playing = false;
  bool frame_output = false;      // its frames go to a frame stack: the last one is kept when it stops
  std::uint64_t resume_tick = 0;  // a delay: the next step waits for this tick
  bool close_wait_over = false;   // the pause before a close that follows a played session is over
};

struct PlaybackGlobals {
  playback_state* global_pbs = nullptr;
  bool aborted = false;
  bool in_playback_stop = false;
  bool playback_suspend_broadcasting = false;
  bool single_stepping_continue = false;
  // Frame output: while a script plays, the document's frames advance with time, one frame every
  // frame_time_delta ticks (a frame stack records the playback).
  bool save_frames_on_playback = false;
  std::uint32_t frame_time_delta = 60;
};

PlaybackGlobals& playback_globals();
inline playback_state* current_playback() { return playback_globals().global_pbs; }

// Starts a playback of session `script` of the current storage and pushes it.
bool playback_init(short script, short mode);
// Plays one token; false when the playback is over or must stop (the caller then stops it).
bool playback_step(playback_state* state, bool redraw);
// Stops the running playback (with `all`, every one); true when it was not aborted.
bool playback_stop(bool all);
// Plays a session to its end in one call, apart from any running playback.
bool playback_session(short script, short mode);
// Frame output: whether `state`'s frame has lasted frame_time_delta ticks.
bool playback_frame_due(const playback_state* state);
// Stores the current frame and moves to the next one, selecting all of it when recorded
// coordinates are mapped, and restarts the frame's time; false when there is no next frame.
bool playback_next_frame(playback_state* state);
// The number of playbacks on the stack.
int playback_depth();

// The idle loop's step while a script plays: stops an ended playback and sets the controls.
bool idle_playback_step();
// The user's Escape or Ctrl+period while a script plays.
void abort_playback();

// Recorded coordinates mapped into the current reference rectangle (all 16.16 unless said).
void xform_fixed_pnt(const playback_state* state, std::int32_t point[2]);
// An integer point (h, v); a negative result becomes 0.
void xform_pnt(const playback_state* state, std::int16_t* h, std::int16_t* v);
// top, left, bottom, right.
void xform_Rect(const playback_state* state, std::int16_t rect[4]);
void xform_delta_x(const playback_state* state, std::int16_t* d);
void xform_delta_y(const playback_state* state, std::int16_t* d);
void xform_double_pnt(const playback_state* state, double point[2]);

// Switches the mapping of `state` on for a recorded rectangle and the current one (top, left,
// bottom, right); false, mapping left off, when either has no width or height.
bool set_playback_mapping(playback_state* state, const std::int16_t recorded[4],
                          const std::int16_t current[4]);
