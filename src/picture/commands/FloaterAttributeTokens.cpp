/*
 * Carries three layer attribute commands between script text, the token stream and the layer
 * itself. Each handler switches on the mode: register, parse a line into a token, print a token as
 * a line, or play it on the main document's current layer. Two of the commands hold one 16-bit
 * value, written by put_short_token and read back by read_short, so those two have to agree on the
 * layout. The third is a bare token.
 */
#include "picture/commands/FloaterAttributeTokens.h"

#include <cstdio>

#include "picture/model/Canvas.h"
#include "picture/commands/FloaterAttributes.h"
#include "picture/model/Picture.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/Recorders.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// The length in a header counts the header itself as well as the 2 bytes of the value.
constexpr std::uint32_t kShortTokenBytes = kTokenHeaderSize + 2;

cruiser* current_layer() {
  canvas* doc = canvas::main_buffer;
  return doc ? doc->current_layer : nullptr;
}

void put_short_token(session_channel* channel, std::uint16_t token, std::uint16_t flag, std::int16_t value) {
  token_header const header{token, flag, kShortTokenBytes};
  token_put_inner(channel, &header, sizeof header, kValueHeader);
  token_put_inner(channel, &value, 2, kValueShorts);
}

void print_line(char const* format, int value) {
  char line[64];
  std::snprintf(line, sizeof line, format, value);
  script_output(line);
}

// A token whose payload is one 16-bit value must say so in its length.
bool read_short(session_channel* channel, token_header const* header, std::int16_t* value) {
  // The length is checked before the value is read, so a token of another size takes nothing from
  // the channel here.
  return header && header->length == kShortTokenBytes && session_get_short(channel, value) == kReadOk;
}

}  // namespace

bool proc_shape_fill(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("shape_fill", proc_shape_fill);
      register_token(short(kTokenShapeFill), proc_shape_fill, short(kNeedsDocument));
      return true;
    case kHandlerParseText: {
      short value = 0;
      // The value must be 0 or 1 and the line must end after it; nothing reaches the channel until
      // both hold.
      if (!kw_short(text, "is_on", &value, 0, 1) || !assure_eol(text)) return false;
      put_short_token(channel, kTokenShapeFill, 0, value);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    // The editor mode shares this branch only to have the value read and checked; it neither
    // prints nor plays.
    case kHandlerEditorElement: {
      std::int16_t value = 0;
      if (!read_short(channel, header, &value)) return false;
      if (mode == kHandlerPrintText) print_line("shape_fill is_on %d\n", value);
      else if (mode == kHandlerPlayBack) shape_fill_changeproc(0, value != 0);
      return true;
    }
    default:
      return true;
  }
}

bool proc_floatwin_masking(short mode, session_channel* channel, token_header* header, char** text,
                           bool alternate) {
  switch (mode) {
    case kHandlerRegister:
      // Two keywords share one token. The flag registered with each keyword arrives as `alternate`
      // when parsing and is stored in the token header, so "floating_background_masking 2" becomes
      // flag 0 with value 2 and prints back as the same line.
      register_keyword_alternate("floating_item_masking", proc_floatwin_masking, true);
      register_keyword_alternate("floating_background_masking", proc_floatwin_masking, false);
      register_token(short(kTokenFloatingItemMasking), proc_floatwin_masking,
                     short(kNeedsDocument | kNeedsFloatingLayer));
      return true;
    case kHandlerParseText: {
      short value = 0;
      if (!kw_short(text, nullptr, &value, 1, 3) || !assure_eol(text)) return false;
      put_short_token(channel, kTokenFloatingItemMasking, alternate ? 1 : 0, value);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      std::int16_t value = 0;
      // A damaged stream's pop-up item that no pop-up has is refused, not half applied.
      if (!read_short(channel, header, &value) || value < 1 || value > 3) return false;
      bool const item = header->second != 0;
      if (mode == kHandlerPrintText) {
        print_line(item ? "floating_item_masking %d\n" : "floating_background_masking %d\n", value);
      } else if (mode == kHandlerPlayBack) {
        // Background masking is kept in the script but changes no layer.
        if (item) item_popup_changed(dynamic_cast<layer*>(current_layer()), value);
        // item_popup_changed does not record, so the step is recorded here, for background masking
        // too.
        rec_floatwin_masking(item, value);
      }
      return true;
    }
    default:
      return true;
  }
}

bool proc_floatwin_restore_frisket(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("floating_restore_frisket", proc_floatwin_restore_frisket);
      register_token(short(kTokenFloatingRestoreFrisket), proc_floatwin_restore_frisket,
                     short(kNeedsDocument | kNeedsFloatingLayer));
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      rec_token_direct(channel, kTokenFloatingRestoreFrisket);
      return true;
    case kHandlerPrintText:
      script_output("floating_restore_frisket\n");
      return true;
    case kHandlerPlayBack:
      // If the current layer is not a picture the cast gives null and restore_frisket returns at
      // once, but the step is still recorded.
      restore_frisket(dynamic_cast<picture*>(current_layer()));
      rec_floatwin_restore_frisket();
      return true;
    default:
      return true;
  }
}
