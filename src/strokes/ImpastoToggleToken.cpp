/*
 * Records, parses, prints, edits and plays back the token that shows or hides the impasto. The
 * recorder and the text parser share write, so both produce the same payload of one 16-bit value
 * after the header. The other modes share the length check and the reading of that value, then
 * part ways.
 */
#include "strokes/ImpastoToggleToken.h"

#include <cstdint>
#include <cstdio>

#include "picture/model/Canvas.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// The length counts the header as well as the two bytes of the value.
constexpr std::uint32_t kLength = kTokenHeaderSize + 2;
// The script list's check box of the token.
constexpr short kVisibleLabel = 445;

void write(session_channel* channel, std::int16_t visible) {
  const token_header header{std::uint16_t(kTokenImpastoToggle), 0, kLength};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, &visible, 2, kValueShorts);
}

}  // namespace

void rec_impasto_toggle(bool on) { write(nullptr, on ? 1 : 0); }

bool proc_impasto_toggle(short mode, session_channel* channel, token_header* header, char** text, bool) {
  std::int16_t visible = 0;
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenImpastoToggle, proc_impasto_toggle);
      return true;
    case kHandlerParseText:
      // The whole line must be valid before write is called, so a bad line leaves no token behind.
      if (!kw_short(text, "visible", &visible, 0, 1) || !assure_eol(text)) return false;
      write(channel, visible);
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      if (!header || header->length != kLength) {
        // Passing over a token of the wrong length leaves the channel at the next one.
        if (header) skip_token(channel, header);
        return false;
      }
      // The check box needs the offset of the value itself, so it is taken before the read moves
      // the channel on.
      if (mode == kHandlerEditorElement) add_sl_check_box(kVisibleLabel, get_session_offset(channel));
      if (session_get_bytes(channel, &visible, 2, kValueShorts) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        char line[32];
        std::snprintf(line, sizeof line, "impasto_toggle visible %d\n", visible);
        script_output(line);
      } else if (mode == kHandlerPlayBack) {
        canvas* doc = canvas::main_buffer;
        if (!doc) return false;
        // Both sides are compared as truth values, and a document already in the wanted state is
        // not drawn again.
        if (bool(doc->show_impasto) != (visible != 0)) {
          doc->show_impasto = visible ? 1 : 0;
          doc->Invalidate();
        }
      }
      return true;
    }
    default:
      return true;
  }
}
