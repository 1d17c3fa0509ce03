/*
 * Registers, parses, prints, plays back and records the script command that carries the grain's
 * origin. Parsed text becomes a token header followed by three shorts, and printing and playback
 * read those shorts back into the same struct. Playback sets the shared origin and then records
 * the change again.
 */
#include "materials/PaperTokens.h"

#include <cstdio>

#include "materials/PaperGrain.h"
#include "scripting/Recorders.h"
#include "scripting/ScriptReaders.h"
#include "scripting/ScriptRegistry.h"
#include "scripting/ScriptText.h"
#include "scripting/TokenStream.h"

namespace {

constexpr short kLongest = 30000;

struct GrainPosition {
  short oper = 0;
  short row = 0;
  short column = 0;
};

// The 6 is the body's size, three shorts, and has to stay equal to sizeof(GrainPosition).
token_header grain_position_header() { return token_header{kTokenGrainPosition, 0, kTokenHeaderSize + 6}; }

}  // namespace

void rec_grain_position_change(short oper, short row, short column) {
  token_header h = grain_position_header();
  token_put(&h, sizeof h, kValueHeader);
  const GrainPosition p{oper, row, column};
  token_put(&p, sizeof p, kValueShorts);
}

bool proc_grain_position_change(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("grain_position", proc_grain_position_change);
      register_token(kTokenGrainPosition, proc_grain_position_change, 0);
      return true;
    case kHandlerParseText: {
      GrainPosition p;
      if (!kw_short(text, "oper", &p.oper, 0, 2) || !kw_short(text, "row", &p.row, 0, kLongest)) return false;
      // Printed scripts say "column"; older ones "col".
      if (!kw_optional(text, "column") && !kw_next(text, "col")) return false;
      // The column's keyword has been consumed by now, so no keyword is passed and just the number
      // is read.
      if (!kw_short(text, nullptr, &p.column, 0, kLongest) || !assure_eol(text)) return false;
      token_header h = grain_position_header();
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      token_put_inner(channel, &p, sizeof p, kValueShorts);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      GrainPosition p;
      // A nonzero result means the shorts were not read, so the origin is left alone.
      if (session_get_bytes(channel, &p, sizeof p, kValueShorts)) return false;
      if (mode == kHandlerPrintText) {
        char line[96];
        std::snprintf(line, sizeof line, "grain_position oper %d row %d column %d\n", p.oper, p.row, p.column);
        script_output(line);
        return true;
      }
      // Only the origin moves here, not the current offsets; oper is just passed on to the
      // recording.
      grain_row_org = p.row;
      grain_col_org = p.column;
      rec_grain_position_change(p.oper, p.row, p.column);
      return true;
    }
    default:
      return true;
  }
}

std::span<const script_handler> paper_script_handlers() {
  static constexpr script_handler kHandlers[] = {proc_grain_position_change};
  return kHandlers;
}
