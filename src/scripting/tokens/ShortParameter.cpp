/*
 * Serves every scripting mode for settings that hold one short, driven by the row it is given.
 * Registration and text parsing need no recorded value; printing, playing and listing all read the
 * value from the session first and then differ only in what they do with it.
 */
#include "scripting/tokens/ShortParameter.h"

#include "scripting/tokens/DataBlocks.h"
#include "scripting/Recorders.h"
#include "scripting/text/ScriptPrinters.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

bool handle_short_parameter(ShortParameter const& p, script_handler self, short mode,
                            session_channel* channel, char** text, ShortParameterEditor editor) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword(p.keyword, self);
      register_parameter_number(short(p.parameter), self, false);
      return true;
    case kHandlerParseText: {
      if (p.check_box) return input_checkbox(channel, *text, short(p.parameter));
      std::int32_t value = 0;
      // The range applies here, and the rest of the line must be empty. Nothing is recorded until
      // both checks pass.
      if (!kw_long(text, nullptr, &value, p.min, p.max) || !assure_eol(text)) return false;
      rec_short_parameter_change_direct(channel, p.parameter, std::int16_t(value));
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // The offset has to be taken before the read below, which moves the session past the value.
      if (mode == kHandlerEditorElement && editor) editor(get_session_offset(channel));
      std::int16_t value = 0;
      if (session_get_short(channel, &value) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        if (p.check_box) output_check_box(p.keyword, value);
        else output_popup(p.keyword, value);
      } else if (mode == kHandlerPlayBack) {
        p.play(value);
      }
      return true;
    }
    default:
      return true;
  }
}
