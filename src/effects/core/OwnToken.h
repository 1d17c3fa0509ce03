// The handler of an effect whose token has a form of its own rather than the frame's settings: its
// keyword and number, and how its line is read, its token read (for the list editor too), printed
// and played back.
#pragma once

#include <cstdint>
#include <cstring>

#include "scripting/tokens/ScriptHandler.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

struct token_header;

namespace effects {

// A float of such a token: its four bytes as they stand in memory, listed as a float.
inline void put_token_float(session_channel* channel, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  token_put_to(channel, &v, 4, kValueLongs4);
}
inline bool get_token_float(session_channel* channel, float* f) {
  uint32_t v;
  if (session_get_bytes(channel, &v, 4, kValueLongs4) != kReadOk) return false;
  std::memcpy(f, &v, 4);
  return true;
}

template <class Token>
struct OwnToken {
  const char* keyword;
  uint16_t number;
  script_handler self;
  bool (*parse)(session_channel* channel, char** text);
  // `editor`: each value is described to the list editor as it is read.
  bool (*read)(session_channel* channel, const token_header& header, Token& t, bool editor);
  void (*print)(const Token& t);
  void (*play)(const Token& t);
};

template <class Token>
bool handle_own_token(const OwnToken<Token>& form, short op, session_channel* channel, token_header* header,
                      char** text) {
  switch (op) {
    case kHandlerRegister:
      register_keyword(form.keyword, form.self);
      register_token(short(form.number), form.self, kNeedsDocument);
      return true;
    case kHandlerParseText:
      return form.parse(channel, text);
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      if (!header) return false;
      Token t;
      if (!form.read(channel, *header, t, op == kHandlerEditorElement)) return false;
      if (op == kHandlerPrintText) form.print(t);
      else if (op == kHandlerPlayBack) form.play(t);
      return true;
    }
    default:
      return true;
  }
}

}  // namespace effects
