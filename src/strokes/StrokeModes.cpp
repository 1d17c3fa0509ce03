/*
 * Switches the stroke modes and carries each switch into scripts and back out. A user command sets
 * the flags in StrokeDriver.h and then records a token; a played token sets the same flags through
 * the same helpers and is recorded again by ModeHandler. The three script handlers differ just in
 * token, text line and action, and stroke_mode_script_handlers offers them as one list.
 */
#include "strokes/StrokeModes.h"

#include <array>

#include "picture/hooks/PictureHooks.h"
#include "scripting/Recorders.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenStream.h"
#include "strokes/StrokeDriver.h"

namespace {

// Stops playback as well, while SetPlayback leaves stroke_record as it is.
void SetRecord() {
  stroke_record = true;
  stroke_playback = false;
  host_menu_update();
}

void SetPlayback(bool on) {
  stroke_playback = on;
  host_menu_update();
}

// One handler body for the three tokens: a keyword alone on its line, no payload.
bool ModeHandler(short token, script_handler self, const char* line, void (*play)(), short mode,
                 session_channel* channel, token_header* header, char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(token, self);
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      rec_token_direct(channel, std::uint16_t(token));
      return true;
    case kHandlerPrintText:
      if (skip_token(channel, header) != kReadOk) return false;
      script_output(line);
      return true;
    case kHandlerPlayBack:
      // The token is consumed before the action, so a failed read changes no mode and records
      // nothing.
      if (skip_token(channel, header) != kReadOk) return false;
      play();
      rec_token(std::uint16_t(token));
      return true;
    default:
      // A mode not handled above still consumes the token, which leaves the channel at the next
      // one.
      return skip_token(channel, header) == kReadOk;
  }
}

}  // namespace

void rec_stroke_record() { rec_token(kTokenStrokeRecord); }
void rec_stroke_playback() { rec_token(kTokenStrokePlaybackOn); }
void rec_stroke_stop_playback() { rec_token(kTokenStrokeStopPlayback); }

void record_a_stroke() {
  SetRecord();
  rec_stroke_record();
}

void toggle_playback_stroke() {
  // The flag flips first, so the token chosen below names the new state: from off, it becomes true
  // and the playback-on token is recorded.
  SetPlayback(!stroke_playback);
  if (stroke_playback) rec_stroke_playback();
  else rec_stroke_stop_playback();
}

bool proc_stroke_record(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return ModeHandler(kTokenStrokeRecord, proc_stroke_record, "stroke_record\n", SetRecord, mode, channel,
                     header, text);
}

bool proc_stroke_playback(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return ModeHandler(
      kTokenStrokePlaybackOn, proc_stroke_playback, "stroke_playback_on\n", [] { SetPlayback(true); }, mode,
      channel, header, text);
}

bool proc_stroke_stop_playback(short mode, session_channel* channel, token_header* header, char** text,
                               bool) {
  return ModeHandler(
      kTokenStrokeStopPlayback, proc_stroke_stop_playback, "stroke_stop_playback\n",
      [] { SetPlayback(false); }, mode, channel, header, text);
}

std::span<const script_handler> stroke_mode_script_handlers() {
  // Static storage keeps the returned span valid after the call.
  static constexpr std::array<script_handler, 3> handlers = {proc_stroke_record, proc_stroke_playback,
                                                             proc_stroke_stop_playback};
  return handlers;
}
