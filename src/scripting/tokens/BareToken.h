// A script step that carries nothing but its keyword: recorded as the bare token, printed as
// its line, played back by one procedure. Each such step is a row; one handler body serves them.
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

struct BareToken {
  char const* keyword;
  std::uint16_t token;
  std::uint16_t requirements;  // what playback needs (kNeeds… bits)
  char const* line;            // the text form, with its newline
  void (*play)();
};

// The handler body for a bare token in every mode.
bool handle_bare_token(BareToken const& t, script_handler self, short mode, session_channel* channel,
                       char** text);
