// The one function each recordable action has for everything scripting does with its token.
#pragma once

#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenHeader.h"

struct playback_state;

enum ScriptHandlerMode : short {
  kHandlerRegister = 0,  // register keywords, token or parameter number; the pointers are null
  kHandlerParseText =
      1,  // `text` points behind the keyword; write the token to `channel`; false on a syntax error
  kHandlerPrintText = 2,  // the header was read; read the payload and print one line
  kHandlerPlayBack = 3,   // the header was read; perform the action and record it again; false stops playback
  kHandlerEditorElement = 4,  // the header was read; describe each value to the list editor
};

// In mode 3 the fourth argument is the running playback (see playback_of).
using script_handler = bool (*)(short mode, session_channel* channel, token_header* header, char** text,
                                bool alternate);

inline char** as_handler_text(playback_state* state) { return reinterpret_cast<char**>(state); }
inline playback_state* playback_of(char** text) { return reinterpret_cast<playback_state*>(text); }
