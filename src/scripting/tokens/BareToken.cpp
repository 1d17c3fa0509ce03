/*
 * Serves each bare token from one mode switch: registration ties keyword and token to the caller's
 * handler, and the other modes work from the row alone.
 */
#include "scripting/tokens/BareToken.h"

#include "scripting/Recorders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"

bool handle_bare_token(BareToken const& t, script_handler self, short mode, session_channel* channel,
                       char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword(t.keyword, self);
      register_token(short(t.token), self, short(t.requirements));
      return true;
    case kHandlerParseText:
      // Checked first, so a line with trailing characters records nothing.
      if (!assure_eol(text)) return false;
      rec_token_direct(channel, t.token);
      return true;
    case kHandlerPrintText:
      script_output(t.line);
      return true;
    case kHandlerPlayBack:
      t.play();
      return true;
    default:
      return true;
  }
}
