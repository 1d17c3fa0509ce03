/*
 * Carries one shape-creating step between its text line, its token and the shape itself. The
 * handler switches on the mode: parsing collects six numbers and writes a token, while printing,
 * playback and the editor first read the same six numbers back and part ways only then. Recording
 * goes through the same writer as parsing, so both give tokens of one layout.
 */
#include "shapes/MakeShapeToken.h"

#include <cstdint>
#include <cstdio>

#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/ScriptErrors.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenStream.h"
#include "shapes/ShapeCreate.h"

namespace {

// The six values in their stored order.
struct make_shape_values {
  int16_t type, top, left, bottom, right, flags;
};

struct Field {
  char const* keyword;
  int32_t min, max;
};
// Row order is both the order the keywords must have in the text and the order of the stored
// values. No range goes beyond 16 bits, so the later narrowing loses nothing.
constexpr Field kFields[6] = {{"type", kShapeRectangle, kShapeOval},
                              {"top", -32768, 32767},
                              {"left", -32768, 32767},
                              {"bottom", -32768, 32767},
                              {"right", -32768, 32767},
                              {"flags", -32768, 32767}};

void write_token(session_channel* channel, make_shape_values const& v) {
  token_header const header{uint16_t(kTokenMakeShape), 0, kMakeShapeTokenLength};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  int16_t const values[6] = {v.type, v.top, v.left, v.bottom, v.right, v.flags};
  token_put_to(channel, values, sizeof values, kValueShorts);
}

bool play(make_shape_values const& v) {
  // Parsing has already limited the type, but a token read from a stream can hold any 16-bit
  // value, so it is checked again here.
  if (v.type != kShapeRectangle && v.type != kShapeOval) {
    show_scripting_error(kScriptErrorBadShapeType);
    return false;
  }
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  Rect const rect{v.top, v.left, v.bottom, v.right};
  return create_shape(doc, rect, v.type) != nullptr;
}

}  // namespace

void rec_make_shape(short type, Rect const& rect, short flags) {
  write_token(nullptr, {type, rect.top, rect.left, rect.bottom, rect.right, flags});
}

bool proc_make_shape(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("make_shape", proc_make_shape);
      register_token(kTokenMakeShape, proc_make_shape, short(kNeedsDocument));
      return true;
    case kHandlerParseText: {
      int16_t values[6];
      for (int i = 0; i < 6; ++i) {
        int32_t v = 0;
        if (!kw_long_within(text, kFields[i].keyword, &v, kFields[i].min, kFields[i].max)) return false;
        values[i] = int16_t(v);
      }
      if (!assure_eol(text)) return false;
      // Reached only when all six values and the line end were accepted; without a channel the
      // line is merely checked.
      if (channel) write_token(channel, {values[0], values[1], values[2], values[3], values[4], values[5]});
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      int16_t values[6];
      if (session_get_bytes(channel, values, sizeof values, kValueShorts) != kReadOk) return false;
      make_shape_values const v{values[0], values[1], values[2], values[3], values[4], values[5]};
      if (mode == kHandlerPlayBack) return play(v);
      if (mode == kHandlerPrintText) {
        // The longest line has 50 characters of fixed text and six values of up to 6 characters,
        // 86 in all.
        char line[160];
        std::snprintf(line, sizeof line, "make_shape type %d top %d left %d bottom %d right %d flags %d\n",
                      v.type, v.top, v.left, v.bottom, v.right, v.flags);
        script_output(line);
      }
      // The script list editor would read the values through labels 351, 82 to 85 and 95 of list 24.
      return true;
    }
    default:
      return true;
  }
}
