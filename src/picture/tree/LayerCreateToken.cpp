/*
 * Carries the create-layer command between script text, recorded tokens and a live call. Both
 * keywords share one handler; the alternate argument tells them apart in text, a header flag in
 * the token. Parsing turns text into a token, printing turns the token back into text, and
 * playback reads it and makes a layer. Recording and parsing use the same writer, so their tokens
 * have one layout.
 */
#include "picture/tree/LayerCreateToken.h"

#include <cstdio>

#include "picture/tree/LayerCreate.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr short kTokenFlagsCreateLayer = 2;
struct Field {
  char const* keyword;
  short min;
  short max;
};
// The order here is that of the keywords in the text and of the values in the token, and the print
// format relies on it: "x 10 y 20 width 300 height 200" is stored as 10, 20, 300, 200.
constexpr Field kFields[] = {
    {"x", -32767, 32767}, {"y", -32767, 32767}, {"width", 1, 32767}, {"height", 1, 32767}};

// Reads the field's keyword and a whole number in its range; one outside it is refused.
bool keyword_short(char** text, Field const& f, short* value) {
  std::int32_t v = 0;
  if (!kw_long_within(text, f.keyword, &v, f.min, f.max)) return false;
  *value = short(v);
  return true;
}

void write_token(session_channel* channel, short const values[4], bool watercolour) {
  token_header const header{kTokenCreateLayer, watercolour ? kCreateLayerWatercolourFlag : std::uint16_t{0},
                            kCreateLayerTokenLength};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, values, 4 * sizeof(short), kValueShorts);
}

}  // namespace

void rec_create_floater(short x, short y, short width, short height, bool watercolour) {
  short const values[4] = {x, y, width, height};
  write_token(nullptr, values, watercolour);
}

bool proc_create_floater(short mode, session_channel* channel, token_header* header, char** text,
                         bool alternate) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword_alternate("create_water_color", proc_create_floater, true);
      register_keyword_alternate("create_floater", proc_create_floater, false);
      register_token(kTokenCreateLayer, proc_create_floater, kTokenFlagsCreateLayer);
      register_token_flags(kTokenCreateLayer, kTokenFlagsCreateLayer);
      return true;
    case kHandlerParseText: {
      short values[4];
      for (int i = 0; i < 4; ++i) {
        if (!keyword_short(text, kFields[i], &values[i])) return false;
      }
      if (!assure_eol(text)) return false;
      // Without a channel the line is only checked. Writing waits until all four fields and the
      // line end are accepted, so a refused line leaves no partial token.
      if (channel) write_token(channel, values, alternate);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      short values[4];
      if (session_get_bytes(channel, values, sizeof values, kValueShorts) != kReadOk) return false;
      bool const watercolour = header && (header->second & kCreateLayerWatercolourFlag);
      if (mode == kHandlerPlayBack) {
        do_new_floater(watercolour, false, kNewLayerFill);
        return true;
      }
      // The longest line takes 64 characters, with the longer keyword and four six-character
      // numbers such as -32767.
      char line[128];
      std::snprintf(line, sizeof line, "%s x %d y %d width %d height %d\n",
                    watercolour ? "create_water_color" : "create_floater", values[0], values[1], values[2],
                    values[3]);
      script_output(line);
      return true;
    }
    default:
      return true;
  }
}
