/*
 * Turns the three shape-handle steps into script tokens and text and back, with one set of
 * routines driven by a table for each step. A table names six values in stored order and how each
 * is encoded, and holds the function that plays them. The rec_ functions pack their arguments into
 * such an array and write it. The proc_ functions hand their table to one dispatcher, which
 * registers, parses, prints or plays according to the mode. Since all paths follow the table's
 * order, reordering its fields changes both the binary token and the text.
 */
#include "shapes/ShapeHandleTokens.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "shapes/ShapeHandles.h"

namespace {

// How a value is held: a flag as a 16-bit integer, kFixed as 16.16 (1.0 is 65536) and kFract as
// 2.30 (1.0 is 1073741824). In memory all three travel as int32_t.
enum class Kind { kFlag, kFixed, kFract };

struct Field {
  char const* keyword;
  Kind kind;
};

// One token: its number, keyword, length and its six values in stored order.
struct HandleToken {
  short number;
  char const* keyword;
  uint32_t length;
  Field fields[6];
  bool (*play)(int32_t const* v);
};

// The flags were widened to int32_t to share the array and are narrowed back here.
bool play_adjust(int32_t const* v) {
  return do_adjust_handles_shapes(short(v[0]), short(v[1]), v[2], v[3], v[4], v[5]);
}
bool play_rotate(int32_t const* v) { return do_shape_rots(v[0], v[1], v[2], v[3], v[4], v[5]); }
bool play_skew(int32_t const* v) { return do_shape_skews(v[0], v[1], v[2], v[3], v[4], v[5]); }

constexpr HandleToken kAdjust{kOperationScaleShapes,
                              "adjust_shape_handles",
                              kAdjustShapeHandlesLength,
                              {{"x_apply", Kind::kFlag},
                               {"y_apply", Kind::kFlag},
                               {"x_factor", Kind::kFixed},
                               {"y_factor", Kind::kFixed},
                               {"anchor_x", Kind::kFixed},
                               {"anchor_y", Kind::kFixed}},
                              play_adjust};
// The matrix keywords match those of skew_shapes, but the values are 2.30 and rot_proc uses the
// second for x's share in the new y. In a skew the second value is y's share in the new x.
constexpr HandleToken kRotate{kOperationRotateShapes,
                              "rotate_shapes",
                              kRotateShapesLength,
                              {{"matrix_xx", Kind::kFract},
                               {"matrix_xy", Kind::kFract},
                               {"matrix_yx", Kind::kFract},
                               {"matrix_yy", Kind::kFract},
                               {"anchor_x", Kind::kFixed},
                               {"anchor_y", Kind::kFixed}},
                              play_rotate};
constexpr HandleToken kSkew{kOperationSkewShapes,
                            "skew_shapes",
                            kSkewShapesLength,
                            {{"matrix_xx", Kind::kFixed},
                             {"matrix_xy", Kind::kFixed},
                             {"matrix_yx", Kind::kFixed},
                             {"matrix_yy", Kind::kFixed},
                             {"anchor_x", Kind::kFixed},
                             {"anchor_y", Kind::kFixed}},
                            play_skew};

// The header goes first, then the values in table order, flags as 2 bytes and the rest as 4. The
// length in the table must follow the fields: two flags and four longs make 20 bytes of a length
// of 28, six longs make 24 of 32. The recording functions pass a null channel.
void write(session_channel* channel, HandleToken const& t, int32_t const* v) {
  token_header const header{uint16_t(t.number), 0, t.length};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  for (int i = 0; i < 6; ++i) {
    if (t.fields[i].kind == Kind::kFlag) {
      int16_t const flag = int16_t(v[i]);
      token_put_to(channel, &flag, sizeof flag, kValueShorts);
    } else {
      token_put_to(channel, &v[i], sizeof v[i], kValueLongs);
    }
  }
}

// Mirrors write after the header, which is not read here. On false, v may be partly filled and
// must not be used.
bool read(session_channel* channel, HandleToken const& t, int32_t* v) {
  for (int i = 0; i < 6; ++i) {
    if (t.fields[i].kind == Kind::kFlag) {
      int16_t flag = 0;
      if (session_get_bytes(channel, &flag, sizeof flag, kValueShorts) != kReadOk) return false;
      v[i] = flag;
    } else if (session_get_bytes(channel, &v[i], sizeof v[i], kValueLongs) != kReadOk) {
      return false;
    }
  }
  return true;
}

void print(HandleToken const& t, int32_t const* v) {
  std::string line = t.keyword;
  for (int i = 0; i < 6; ++i) {
    char field[64];
    Field const& f = t.fields[i];
    if (f.kind == Kind::kFlag) std::snprintf(field, sizeof field, " %s %d", f.keyword, int(v[i]));
    else
      std::snprintf(field, sizeof field, " %s %8.5f", f.keyword,
                    f.kind == Kind::kFixed ? v[i] / 65536.0 : v[i] / 1073741824.0);
    line += field;
  }
  line += "\n";
  script_output(line.c_str());
}

// Takes the fields in table order, stopping at the first that fails; the step's own keyword is not
// read here.
bool parse(char** text, HandleToken const& t, int32_t* v) {
  for (int i = 0; i < 6; ++i) {
    Field const& f = t.fields[i];
    switch (f.kind) {
      case Kind::kFlag: {
        short flag = 0;
        if (!kw_short(text, f.keyword, &flag, 0, 1)) return false;
        v[i] = flag;
        break;
      }
      case Kind::kFixed:
        if (!kw_fixed(text, f.keyword, &v[i], 1, 0)) return false;
        break;
      case Kind::kFract: {
        double d = 0;
        if (!kw_double(text, f.keyword, &d, 1, 0)) return false;
        // Scales to 2.30 in double, where the range can still be tested: 0.5 becomes 536870912,
        // while 2.0 becomes 2147483648, one more than an int32_t holds. The test below is written
        // as a negated range so that a NaN, which fails every comparison, is refused too.
        double const stored = std::trunc(d * 16384.0 * 65536.0 + 0.5);
        // A value no 2.30 fraction holds is refused rather than wrapped.
        if (!(stored >= -2147483648.0 && stored <= 2147483647.0)) {
          set_script_parse_error(kParseErrorNotANumber);
          return false;
        }
        v[i] = int32_t(stored);
        break;
      }
    }
  }
  return assure_eol(text);
}

// The work common to the three steps. `self` is the public handler that called, because the
// registry needs that function's address rather than this one's.
bool handle(HandleToken const& t, script_handler self, short mode, session_channel* channel, char** text) {
  int32_t v[6] = {0, 0, 0, 0, 0, 0};
  switch (mode) {
    case kHandlerRegister:
      register_keyword(t.keyword, self);
      register_token(t.number, self, short(kNeedsDocument));
      return true;
    case kHandlerParseText:
      if (!parse(text, t, v)) return false;
      // Written only after the whole line has parsed, so a bad line leaves no partial token in the
      // channel.
      if (channel) write(channel, t, v);
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement:
      // All three modes must take the values from the channel, even the editor element mode, which
      // does nothing more with them.
      if (!read(channel, t, v)) return false;
      if (mode == kHandlerPrintText) print(t, v);
      if (mode == kHandlerPlayBack) {
        // The step is recorded again only once it has played; a failure, such as having no
        // document, ends here without a token.
        if (!t.play(v)) return false;
        write(nullptr, t, v);
      }
      return true;
    default:
      return true;
  }
}

}  // namespace

void rec_adjust_shape_handles(short x_apply, short y_apply, int32_t x_factor, int32_t y_factor,
                              int32_t anchor_x, int32_t anchor_y) {
  int32_t const v[6] = {x_apply, y_apply, x_factor, y_factor, anchor_x, anchor_y};
  write(nullptr, kAdjust, v);
}

void rec_shape_rots(int32_t xx, int32_t xy, int32_t yx, int32_t yy, int32_t anchor_x, int32_t anchor_y) {
  int32_t const v[6] = {xx, xy, yx, yy, anchor_x, anchor_y};
  write(nullptr, kRotate, v);
}

void rec_shape_skews(int32_t xx, int32_t xy, int32_t yx, int32_t yy, int32_t anchor_x, int32_t anchor_y) {
  int32_t const v[6] = {xx, xy, yx, yy, anchor_x, anchor_y};
  write(nullptr, kSkew, v);
}

bool proc_adjust_shape_handles(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle(kAdjust, proc_adjust_shape_handles, mode, channel, text);
}
bool proc_rotate_shapes(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle(kRotate, proc_rotate_shapes, mode, channel, text);
}
bool proc_skew_shapes(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle(kSkew, proc_skew_shapes, mode, channel, text);
}

std::span<script_handler const> shape_handle_script_handlers() {
  // Static because the returned span only points at the array, which must outlive the call.
  static constexpr script_handler kHandlers[] = {proc_adjust_shape_handles, proc_rotate_shapes,
                                                 proc_skew_shapes};
  return kHandlers;
}
