/*
 * Runs recorded sessions as a linked stack of playback states whose top is global_pbs.
 * playback_init pushes a state, playback_step reads one token header, checks what the token
 * requires and hands it to its handler, and playback_stop pops and frees states. Two loops drive
 * the steps: idle_playback_step takes one per call, while playback_session sets the current stack
 * aside and runs a session to its end. A step that returns false leaves the stopping to its
 * caller. The xform functions apply the scale and origins that set_playback_mapping stored in the
 * state.
 */
#include "scripting/Playback.h"

#include <cmath>
#include <new>

#include "base/Clock.h"
#include "scripting/Recording.h"
#include "scripting/ScriptControls.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/ScriptingHooks.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr std::uint64_t kPlaybackMemoryMargin = 300000;

// A hook that is not installed counts as no document; the helpers below answer no in the same way.
bool has_document() { return script_session_hooks().has_document && script_session_hooks().has_document(); }

bool offers(std::uint16_t need) {
  return script_session_hooks().document_offers && script_session_hooks().document_offers(need);
}

bool user_cancelled() { return script_session_hooks().test_abort && script_session_hooks().test_abort(); }

// The requirement bits that skip a token when the document lacks what they name.
constexpr std::uint16_t kSkippingNeeds[] = {kNeedsFloatingLayer,
                                            kNeedsSelectionOrFloatingLayer,
                                            kNeedsNonRectangularSelection,
                                            kNeedsLayerOnClipboard,
                                            kNeedsLayers,
                                            kNeedsWatercolourLayer};

// The tokens of a stroke's points and its end: in a new frame they paint under an undo step of
// their own.
constexpr std::uint16_t kStrokeTokens[] = {2, 3, 53, 295, 296, 334, 335};

bool is_stroke_token(std::uint16_t token) {
  for (std::uint16_t t : kStrokeTokens)
    if (t == token) return true;
  return false;
}

bool document_changed() {
  return script_session_hooks().document_changed && script_session_hooks().document_changed();
}

// On false the state is already on the stack, so playback_init has to undo it through
// playback_stop.
bool start_frame_output(playback_state* state) {
  if (!has_document()) {
    scripting_stop_alert(kAlertPlaybackNeedsDocument);
    return false;
  }
  std::int16_t selection[4];
  // A rectangular selection switches mapping on, which also makes playback_next_frame select the
  // whole of each new frame.
  if (script_session_hooks().rectangular_selection && script_session_hooks().rectangular_selection(selection))
    state->map_coordinates = true;
  state->frame_output =
      script_session_hooks().start_frame_output && script_session_hooks().start_frame_output(1);
  return state->frame_output;
}

// Values are 16.16. With value 10.0 (655360), origin 0, scale 2.0 (131072) and target 1.0 (65536),
// the scaled part is 1310720 and the result 1376256, which is 21.0. The product is formed in
// double because it would not fit 32 bits.
std::int32_t map_coordinate(std::int32_t value, std::int32_t origin, std::int32_t scale,
                            std::int32_t target) {
  const double scaled = static_cast<double>(value - origin) * scale / 65536.0;
  return static_cast<std::int32_t>(std::trunc(scaled)) + target;
}

// Adding half before the shift rounds to the nearest integer: 2.5 is 163840, plus 32768 gives
// 196608, and the shift yields 3.
std::int16_t round_fixed_to_short(std::int32_t fixed) {
  const std::int32_t whole = (fixed + 32768) >> 16;
  return static_cast<std::int16_t>(whole < 0 ? 0 : whole);
}

}  // namespace

PlaybackGlobals& playback_globals() {
  static PlaybackGlobals globals;
  return globals;
}

// Counts from the current top, so playbacks that playback_session has set aside are not included.
int playback_depth() {
  int depth = 0;
  for (const playback_state* s = playback_globals().global_pbs; s; s = s->previous) ++depth;
  return depth;
}

// Nothing global changes until the session is open, so the early failures leave the stack
// untouched. A failure of the frame output comes after the push and stops the whole stack,
// including playbacks that were running before.
bool playback_init(short script, short mode) {
  auto* state = new (std::nothrow) playback_state;
  if (!state) return false;
  state->mode = mode;
  unsigned char name[256] = {};
  state->channel = session_init(scripting_state().session_storage_type, script, mode, name);
  if (!state->channel) {
    delete state;
    return false;
  }
  PlaybackGlobals& g = playback_globals();
  state->previous = g.global_pbs;
  g.global_pbs = state;
  scripting_state().full_playback = true;
  g.aborted = false;
  // Each state keeps the value it found, so popping nested playbacks in reverse order brings back
  // the setting from before the first.
  state->saved_suspend_broadcasting = g.playback_suspend_broadcasting;
  g.playback_suspend_broadcasting = true;
  state->start_tick = platform::clock().ticks();
  if (g.save_frames_on_playback && !start_frame_output(state)) {
    playback_stop(true);
    return false;
  }
  return true;
}

bool playback_frame_due(const playback_state* state) {
  const PlaybackGlobals& g = playback_globals();
  return state && g.save_frames_on_playback &&
         platform::clock().ticks() - state->start_tick >= g.frame_time_delta;
}

bool playback_next_frame(playback_state* state) {
  if (!script_session_hooks().frame_page_up || !script_session_hooks().frame_page_up(false)) return false;
  if (state->map_coordinates && script_session_hooks().new_frame_select_all)
    script_session_hooks().new_frame_select_all();
  state->start_tick = platform::clock().ticks();
  return true;
}

// Returning true means the caller may step again, which includes skipped tokens and a pending
// wait. After a step the caller must read global_pbs again, since the step may have freed `state`.
bool playback_step(playback_state* state, bool redraw) {
  if (!state) return false;
  PlaybackGlobals& g = playback_globals();
  // Elapsed time alone does not advance the frame. The start tick is not reset while the document
  // is unchanged, so the first change after the delta starts a new frame at once.
  const bool newFrame = playback_frame_due(state) && document_changed();
  if (newFrame && !playback_next_frame(state)) return false;
  scripting_memory_prep(kPlaybackMemoryMargin);
  if (redraw && user_cancelled()) return false;

  // Remembered before the header is read, so that a waiting close can be rewound to its own start.
  const std::int32_t headerAt = get_session_offset(state->channel);
  token_header header;
  if (session_get_bytes(state->channel, &header, sizeof header, kValueHeader) != kReadOk) {
    // A nested script that ended gives the turn back to the one that started it.
    if (state == g.global_pbs && state->previous) return playback_stop(false);
    return false;
  }
  if (newFrame && is_stroke_token(header.token) && script_session_hooks().start_undo_for_painting)
    script_session_hooks().start_undo_for_painting(1);
  const ScriptTables* tables = script_tables();
  // Without tables the entry is empty: it has no requirements and no handler, so an ordinary token
  // is skipped and the playback ends.
  const token_entry entry = tables ? tables->to_table[header.token] : token_entry{};
  if ((entry.requirements & kNeedsDocument) && !has_document()) {
    scripting_stop_alert(kAlertPlaybackNeedsDocument);
    g.aborted = true;
    return false;
  }
  // A need the document cannot meet drops just this token; the step still succeeds if the skip
  // does, whereas a missing document aborts the playback.
  for (std::uint16_t need : kSkippingNeeds)
    if ((entry.requirements & need) && !offers(need)) return skip_token(state->channel, &header) == kReadOk;
  // idle_playback_step reads this after the step to decide whether single stepping pauses here.
  g.single_stepping_continue = (entry.requirements & kRunsOnInSingleStep) != 0;

  if (header.token == kTokenLongParameterChange || header.token == kTokenShortParameterChange) {
    // For these two tokens `second` holds a parameter number, not flags, and only its low byte
    // takes part in finding the handler. This branch returns before previous_token is set, so
    // parameter changes between a played session and a close do not cancel the pause.
    header.second &= 0xFF;
    script_handler handler = handler_for_token(header);
    if (!handler) {
      skip_token(state->channel, &header);
      return false;
    }
    return handler(kHandlerPlayBack, state->channel, &header, as_handler_text(state), false);
  }
  // The list editor's marks say nothing about the action: a token flagged by its keyword plays
  // the same whether or not its row is open or selected.
  header.second = static_cast<std::uint16_t>(header.second & ~kTokenEditorMarks);
  // Scripts applied to the frames of a movie, and playbacks written to a frame stack, work on
  // that document only.
  if ((entry.flags & kTokenReplacesDocument) && (state->mode == 3 || g.save_frames_on_playback)) {
    scripting_stop_alert(state->mode == 3 ? kAlertPlaybackOpensDocument : kAlertFrameOutputOpensDocument);
    g.aborted = true;
    return false;
  }
  // The close is handled in two passes. The first moves the channel back to headerAt, sets the
  // resume tick 600 ticks ahead and returns true; the second finds close_wait_over set, clears it
  // for the next close and goes on to the handler.
  if (header.token == kTokenClose && state->previous_token == kTokenPlaybackSession) {
    // The wait runs in the loop that steps the playback: this token is read again once it is over.
    if (!state->close_wait_over) {
      if (!session_address(state->channel, headerAt)) return false;
      state->close_wait_over = true;
      state->resume_tick = platform::clock().ticks() + kCloseAfterSessionWaitTicks;
      return true;
    }
    state->close_wait_over = false;
    if (user_cancelled()) return false;
  }
  if (!entry.handler) {
    skip_token(state->channel, &header);
    return false;
  }
  if (!entry.handler(kHandlerPlayBack, state->channel, &header, as_handler_text(state), false)) return false;
  // Both flags must be set: the mapping belonged to the document that was just replaced, so it is
  // dropped for the new one.
  if ((entry.flags & (kTokenReplacesDocument | kTokenStartsNewDocument)) ==
      (kTokenReplacesDocument | kTokenStartsNewDocument))
    state->map_coordinates = false;
  state->previous_token = static_cast<std::int16_t>(header.token);
  return true;
}

// Without `all` one state is popped, unless the playback was aborted, which empties the stack. A
// call with no playback, or from within a running stop, returns true at once, so hooks called
// below cannot pop a state twice.
bool playback_stop(bool all) {
  PlaybackGlobals& g = playback_globals();
  if (g.in_playback_stop || !g.global_pbs) return true;
  if (script_session_hooks().modal_menu_state) script_session_hooks().modal_menu_state(false);
  g.in_playback_stop = true;
  // Taken before the loop, because popping the last state clears the aborted flag.
  const bool result = !g.aborted;
  do {
    playback_state* top = g.global_pbs;
    if (top->stroke_playing && script_session_hooks().end_stroke_playback)
      script_session_hooks().end_stroke_playback(top);
    if (top->channel && top->channel->storage == kStorageScriptFile && has_document())
      save_missing_script_thumbnail(top->channel);
    // The session is closed through the channel before the channel's record is freed.
    session_term(top->channel);
    delete top->channel;
    g.playback_suspend_broadcasting = top->saved_suspend_broadcasting;
    // Frame output keeps the last frame too; one that never started has none.
    if (top->frame_output && script_session_hooks().frame_page_up)
      script_session_hooks().frame_page_up(false);
    // The stack is relinked before the state is deleted, since the link is stored in the state.
    g.global_pbs = top->previous;
    delete top;
    if (!g.global_pbs) {
      scripting_state().full_playback = false;
      g.aborted = false;
    }
  } while ((g.aborted || all) && g.global_pbs);
  g.in_playback_stop = false;
  return result;
}

bool playback_session(short script, short mode) {
  PlaybackGlobals& g = playback_globals();
  playback_state* aside = g.global_pbs;
  const bool wasPlaying = scripting_state().full_playback;
  // With an empty stack the new state has no parent, so the playback_stop(true) below cannot reach
  // the playbacks set aside.
  g.global_pbs = nullptr;
  bool result = false;
  if (playback_init(script, mode)) {
    for (;;) {
      // Played in one call, a delay or the pause before a close is waited out here.
      const std::uint64_t now = platform::clock().ticks();
      // The top is looked up again on each pass, as a token may have pushed a nested playback or
      // an ended one may have been popped; a resume tick in the past causes no sleep.
      if (g.global_pbs && now < g.global_pbs->resume_tick)
        platform::clock().sleep(platform::millisecondsFromTicks(g.global_pbs->resume_tick - now), -1);
      if (!playback_step(g.global_pbs, true)) break;
    }
    result = playback_stop(true);
  }
  g.global_pbs = aside;
  // playback_stop cleared this flag when the private stack ran empty, so the outer playback's
  // value has to be put back.
  scripting_state().full_playback = wasPlaying;
  return result;
}

// True means a script is still playing, also while a delay is pending. A failed step stops the
// nested playbacks along with the top one, and session_finished then runs once the stack is empty.
bool idle_playback_step() {
  PlaybackGlobals& g = playback_globals();
  if (!g.global_pbs) return false;
  // A delay waits here, step by step, rather than holding the program until it is over.
  if (platform::clock().ticks() < g.global_pbs->resume_tick) return true;
  if (!playback_step(g.global_pbs, false)) playback_stop(true);
  if (!g.global_pbs) {
    session_finished();
    return false;
  }
  if (scripting_state().single_stepping && !g.single_stepping_continue) session_exit_playback_single_step();
  return true;
}

void abort_playback() {
  if (!playback_globals().global_pbs) return;
  // Set before stopping, so that playback_stop and the code it calls see an aborted playback.
  playback_globals().aborted = true;
  playback_stop(true);
  session_finished();
}

void xform_fixed_pnt(const playback_state* s, std::int32_t point[2]) {
  point[0] = map_coordinate(point[0], s->recorded_origin_x, s->scale_x, s->current_origin_x);
  point[1] = map_coordinate(point[1], s->recorded_origin_y, s->scale_y, s->current_origin_y);
}

void xform_pnt(const playback_state* s, std::int16_t* h, std::int16_t* v) {
  // Whole coordinates become 16.16 by the factor 65536, and the results are rounded back to
  // integers.
  std::int32_t p[2] = {std::int32_t{*h} * 65536, std::int32_t{*v} * 65536};
  xform_fixed_pnt(s, p);
  *h = round_fixed_to_short(p[0]);
  *v = round_fixed_to_short(p[1]);
}

// The rectangle is stored vertical first, so h comes from indexes 1 and 3 and v from 0 and 2.
void xform_Rect(const playback_state* s, std::int16_t rect[4]) {
  xform_pnt(s, &rect[1], &rect[0]);
  xform_pnt(s, &rect[3], &rect[2]);
}

// A distance takes the scale but no origin, and keeps its sign. With scale 1.5 (98304), 3 becomes
// 4.5 and rounds to 5, while -3 becomes -4.5 and rounds to -4.
void xform_delta_x(const playback_state* s, std::int16_t* d) {
  const double scaled = static_cast<double>(std::int32_t{*d} * 65536) * s->scale_x / 65536.0;
  *d = static_cast<std::int16_t>((static_cast<std::int32_t>(std::trunc(scaled)) + 32768) >> 16);
}

void xform_delta_y(const playback_state* s, std::int16_t* d) {
  const double scaled = static_cast<double>(std::int32_t{*d} * 65536) * s->scale_y / 65536.0;
  *d = static_cast<std::int16_t>((static_cast<std::int32_t>(std::trunc(scaled)) + 32768) >> 16);
}

// The result keeps its fraction in steps of 1/65536 and, unlike that of xform_pnt, is not limited
// to 0 and above.
void xform_double_pnt(const playback_state* s, double point[2]) {
  std::int32_t p[2] = {static_cast<std::int32_t>(point[0] * 65536.0 + 0.5),
                       static_cast<std::int32_t>(point[1] * 65536.0 + 0.5)};
  xform_fixed_pnt(s, p);
  point[0] = p[0] / 65536.0;
  point[1] = p[1] / 65536.0;
}

bool set_playback_mapping(playback_state* state, const std::int16_t recorded[4],
                          const std::int16_t current[4]) {
  const std::int32_t recordedWidth = recorded[3] - recorded[1];
  const std::int32_t recordedHeight = recorded[2] - recorded[0];
  // A rectangle without width or height has no scale: the token is refused, mapping stays off.
  if (recordedWidth == 0 || recordedHeight == 0 || current[3] == current[1] || current[2] == current[0]) {
    state->map_coordinates = false;
    return false;
  }
  state->map_coordinates = true;
  state->recorded_origin_x = std::int32_t{recorded[1]} * 65536;
  state->recorded_origin_y = std::int32_t{recorded[0]} * 65536;
  state->current_origin_x = std::int32_t{current[1]} * 65536;
  state->current_origin_y = std::int32_t{current[0]} * 65536;
  // Current size over recorded size in 16.16: a recorded width of 200 shown in 300 gives 19660800
  // / 200 = 98304, or 1.5. The shift is done in 64 bits because a width of 32768 or more would
  // overflow 32.
  state->scale_x = static_cast<std::int32_t>((std::int64_t{current[3] - current[1]} << 16) / recordedWidth);
  state->scale_y = static_cast<std::int32_t>((std::int64_t{current[2] - current[0]} << 16) / recordedHeight);
  return true;
}
