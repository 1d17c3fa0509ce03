/*
 * Sets the selection drawing mode and carries it through scripts as a token with a two-byte value.
 * A live change goes through frisket_draw_select, which applies and records it;
 * proc_frisket_draw_mode handles the same token when it is registered, parsed from text, printed,
 * played back or listed in the editor.
 */
#include "selection/marquee/DrawMode.h"

#include <cstdio>

#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/SelectionCommands.h"

namespace {

constexpr std::uint32_t kDrawModeLength = kTokenHeaderSize + 2;

void writeDrawMode(session_channel* channel, short mode) {
  const token_header header{std::uint16_t(kTokenFrisketDrawMode), 0, kDrawModeLength};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  const std::int16_t value = mode;
  token_put_to(channel, &value, 2, kValueShorts);
}

}  // namespace

void frisket_draw_select(short mode) {
  external_set_pencil(mode);
  rec_frisket_draw_mode(mode);
}

void rec_frisket_draw_mode(short mode) { writeDrawMode(nullptr, mode); }

bool proc_frisket_draw_mode(short mode, session_channel* channel, token_header* header, char** text, bool) {
  std::int16_t value = 0;
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenFrisketDrawMode, proc_frisket_draw_mode);
      return true;
    case kHandlerParseText:
      // The mode follows the keyword without a name; out of range it is brought into 0..2.
      if (!kw_short(text, nullptr, &value, 0, 2) || !assure_eol(text)) return false;
      // Parsing writes the token to the given channel without applying the mode; that happens at
      // playback.
      writeDrawMode(channel, value);
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // A token of another length cannot hold exactly one mode value, so it is skipped whole and
      // the channel is not left in the middle of it.
      if (!header || header->length != kDrawModeLength) {
        if (header) skip_token(channel, header);
        return false;
      }
      // The offset is taken before the read below, while the channel still stands at the value the
      // buttons stand for.
      if (mode == kHandlerEditorElement)
        add_sl_radio_buttons(kDrawModeListLabel, get_session_offset(channel), 3);
      if (session_get_bytes(channel, &value, 2, kValueShorts) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        char line[40];
        std::snprintf(line, sizeof line, "frisket_draw_mode %d\n", value);
        script_output(line);
      } else if (mode == kHandlerPlayBack) {
        // Played through the same entry as a live change, so playback records the mode again.
        frisket_draw_select(value);
      }
      return true;
    }
    default:
      return true;
  }
}
