/*
 * Parses, prints and plays back three script tokens, each through one handler switched by `mode`.
 * Text becomes a binary token on the channel, and a stored token becomes text again or an action.
 * The delete carries a flag whose effect depends on the script's version, the delay goes through
 * the shared handler for short parameters, and the mask view is read and printed without changing
 * the display.
 */
#include "docwindow/input/EditWindowTokens.h"

#include <cstdio>

#include "base/Clock.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/model/Canvas.h"
#include "scripting/Playback.h"
#include "scripting/Recorders.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/ShortParameter.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr std::uint64_t kTicksPerSecond = 60;
// Scripts from this version on tell a layer delete from a pixel delete.
constexpr std::uint16_t kFirstVersionWithDeleteFlag = 6;

// Sets the tick at which playback may go on and does not wait itself: a delay of 3 played at tick
// 1000 gives 1000 + 3 * 60 = 1180. A negative value counts as 0, and with no playback running the
// delay is only recorded.
void playDelay(short seconds) {
  if (playback_state* state = current_playback())
    state->resume_tick =
        platform::clock().ticks() + std::uint64_t(seconds < 0 ? 0 : seconds) * kTicksPerSecond;
  rec_delay(seconds);
}

constexpr ShortParameter kDelay{"delay", kParameterDelay, false, 0, 32767, playDelay};

void deletePixels(canvas* doc, bool floatersOnly, bool deleteFloaters) {
  if (auto f = layer_control_hooks().do_pixel_delete) f(doc, floatersOnly, deleteFloaters);
}

}  // namespace

// Bit 0 holds the choice; proc_backspace tests the same bit when it prints or plays the token.
void rec_backspace(bool floatersOnly) { rec_token_and_flags(kTokenBackspace, floatersOnly ? 1 : 0); }

void rec_delay(short seconds) { rec_short_parameter_change(kParameterDelay, seconds); }

bool proc_backspace(short mode, session_channel* channel, token_header* header, char** text, bool alternate) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenBackspace, proc_backspace);
      return true;
    case kHandlerParseText:
      // Nothing is written unless the line ends after the word.
      if (!assure_eol(text)) return false;
      rec_token_and_flags_direct(channel, kTokenBackspace, alternate ? 1 : 0);
      return true;
    case kHandlerPrintText:
      script_output(header->second & 1 ? "delete_btn\n" : "delete\n");
      return true;
    case kHandlerPlayBack: {
      const playback_state* state = playback_of(text);
      const bool floatersOnly = (header->second & 1) != 0;
      // From version 6 on the flag is passed through and floaters are not deleted by the pixel
      // delete. For older scripts, or with no playback state, the flag is ignored and floaters may
      // go too; it is still recorded unchanged below.
      if (state && state->script_version >= kFirstVersionWithDeleteFlag)
        deletePixels(canvas::main_buffer, floatersOnly, false);
      else deletePixels(canvas::main_buffer, false, true);
      rec_backspace(floatersOnly);
      return true;
    }
    default:
      return true;
  }
}

bool proc_delay(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_short_parameter(kDelay, proc_delay, mode, channel, text);
}

bool proc_view_mask(short mode, session_channel* channel, token_header* header, char** text, bool) {
  std::int16_t on = 0;
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenViewMask, proc_view_mask);
      return true;
    case kHandlerParseText: {
      if (!kw_short(text, "is_on", &on, 0, 1) || !assure_eol(text)) return false;
      // The length counts the header and the two bytes of the value, and reading checks for
      // exactly this sum.
      const token_header written{kTokenViewMask, 0, kTokenHeaderSize + 2};
      token_put_inner(channel, &written, sizeof written, kValueHeader);
      token_put_inner(channel, &on, 2, kValueShorts);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement:
      // A token of another length is stepped over before the failure is reported, so that its
      // bytes are not taken for the next token.
      if (header->length != kTokenHeaderSize + 2) {
        skip_token(channel, header);
        return false;
      }
      // The value is read in all three modes, even where it goes unused, to move the channel past
      // it.
      if (session_get_bytes(channel, &on, 2, kValueShorts) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        char line[32];
        std::snprintf(line, sizeof line, "view_mask is_on %d\n", on);
        script_output(line);
      }
      // Played back, the mask view stays as it is.
      return true;
    default:
      return skip_token(channel, header) == kReadOk;
  }
}
