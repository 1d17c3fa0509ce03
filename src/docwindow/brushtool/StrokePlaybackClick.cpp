/*
 * Turns a click into a scripted replay of the kept stroke, and handles the same token when a
 * script is parsed, printed or played. Click and playback both record first and then play through
 * one helper, so a played token is itself recorded again. The writer and the reader share one
 * payload layout, two longs for the point and a short for the flag, and must change together.
 */
#include "docwindow/brushtool/StrokePlaybackClick.h"

#include <cstdio>

#include "brushengine/stores/PenTypes.h"
#include "docwindow/brushtool/BrushToolModifiers.h"
#include "docwindow/input/DocEvent.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/UndoSave.h"
#include "scripting/Playback.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/ScriptingHooks.h"
#include "scripting/tokens/TokenStream.h"
#include "strokes/StrokeReplay.h"

namespace {

constexpr std::uint32_t kPayloadSize = 4 + 4 + 2;

// Plays the kept stroke at `point` as one undo step.
void play_kept_stroke(std::int32_t const (&point)[2], bool centered) {
  play_stroke(point, centered, true, 1, 0);
  done_with_undo();
  host_menu_update();
}

}  // namespace

void rec_a_stroke_playback_direct(session_channel* channel, std::int32_t const point[2], bool centered) {
  // The length counts the header as well as the payload, as the reader's check expects.
  const token_header header{kTokenStrokePlayback, 0, kTokenHeaderSize + kPayloadSize};
  const std::int16_t flag = centered ? 1 : 0;
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, point, 8, kValueLongs);
  token_put_to(channel, &flag, 2, kValueShorts);
}

void rec_a_stroke_playback(std::int32_t const point[2], bool centered) {
  rec_a_stroke_playback_direct(nullptr, point, centered);
}

void stroke_playback_click(DocEvent const& event) {
  // Whole document pixels become 16.16 values: 3 gives 196608.
  const std::int32_t point[2] = {event.docPoint.x * 65536, event.docPoint.y * 65536};
  // An equality, not a bit test: Option or Shift alone leaves the stroke centred.
  const bool centered = (event.modifiers & kBrushModifierMask) != (kDocOptionKey | kDocShiftKey);
  rec_a_stroke_playback(point, centered);
  play_kept_stroke(point, centered);
  // A plug-in layer locked for the stroke is unlocked here once plug-in layers paint.
}

bool proc_a_stroke_playback(short mode, session_channel* channel, token_header* header, char** text, bool) {
  std::int32_t point[2] = {};
  std::int16_t flag = 0;
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenStrokePlayback, proc_a_stroke_playback);
      return true;
    case kHandlerParseText:
      if (!kw_fixed(text, "x", &point[0], 1, 0) || !kw_fixed(text, "y", &point[1], 1, 0)) return false;
      {
        const bool centered = kw_optional(text, "centered");
        // Trailing text fails the line before anything is written, so a bad line leaves no token
        // in the channel.
        if (!assure_eol(text)) return false;
        rec_a_stroke_playback_direct(channel, point, centered);
        return true;
      }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // Checked before any value is read, so skip_token still has the whole payload ahead of it.
      if (header->length != kTokenHeaderSize + kPayloadSize) {
        skip_token(channel, header);
        scripting_error("A stroke playback in this script is damaged: its length is not that of its values.");
        return false;
      }
      if (session_get_bytes(channel, point, 8, kValueLongs) != kReadOk ||
          session_get_bytes(channel, &flag, 2, kValueShorts) != kReadOk)
        return false;
      if (mode == kHandlerPrintText) {
        char line[80];
        // A stored 98304 prints as 1.50000.
        std::snprintf(
            line, sizeof line,
            flag ? "stroke_playback x %10.5f y %10.5f centered\n" : "stroke_playback x %10.5f y %10.5f\n",
            point[0] / 65536.0, point[1] / 65536.0);
        script_output(line);
      } else if (mode == kHandlerPlayBack) {
        // In this mode `text` carries the playback state, not script text.
        const playback_state* state = playback_of(text);
        // Mapping comes before recording, so the token recorded again holds the point actually
        // played.
        if (state && state->map_coordinates) xform_fixed_pnt(state, point);
        rec_a_stroke_playback(point, flag != 0);
        set_pen_type();
        play_kept_stroke(point, flag != 0);
      }
      return true;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}
