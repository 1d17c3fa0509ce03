/*
 * Records, parses, prints, plays back and describes the path editing steps from one table. Each
 * row gives a step's number, keyword, payload kind, field names and play function; handle looks up
 * the row and branches on the mode. A value pair v carries the payload between the text form, the
 * stream form and the play function, with points in 16.16. The payload switches must agree on
 * sizes, or a reader would lose its place in the stream.
 */
#include "shapes/pathedit/PathEditTokens.h"

#include <cstdio>
#include <string>

#include "picture/model/Canvas.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "shapes/pathedit/PathEdit.h"

namespace {

// What follows the token header: nothing, one 16-bit flag, two 32-bit coordinates, or two 16-bit
// flags.
enum class Payload { kNone, kFlag, kPoint, kTwoFlags };

struct PathToken {
  short number;
  char const* keyword;
  Payload payload;
  char const* fields[2];
  short label;  // list 24, for the script list editor
  bool (*play)(canvas* doc, int32_t const* v);
};

// Length of the whole step in bytes, header included: 8 alone, 8 + 2 for a flag, 8 + 8 for a
// point, 8 + 4 for two flags. A change here needs the same change in write, read and describe.
uint32_t length_of(Payload p) {
  switch (p) {
    case Payload::kFlag:
      return 10;
    case Payload::kPoint:
      return 16;
    case Payload::kTwoFlags:
      return 12;
    default:
      return 8;
  }
}

// The point steps need the view's pixel size; without a window they pass over.
int32_t one_pixel_of(canvas* doc) { return doc->_one_pixel(); }

constexpr PathToken kTokens[] = {
    {kTokenMakeCompound,
     "make_compound_path",
     Payload::kNone,
     {},
     0,
     [](canvas* doc, int32_t const*) { return make_compound(doc); }},
    {kTokenReleaseCompound,
     "release_compound_paths",
     Payload::kNone,
     {},
     0,
     [](canvas* doc, int32_t const*) { return release_compound(doc); }},
    {kTokenDeletePoints,
     "delete_control_points",
     Payload::kFlag,
     {"sever"},
     106,
     [](canvas* doc, int32_t const* v) {
       kill_control_points(doc, v[0] != 0);
       return true;
     }},
    {kTokenAddPoint,
     "control_point_add",
     Payload::kPoint,
     {"x", "y"},
     347,
     [](canvas* doc, int32_t const* v) {
       // The result is dropped, so a point that meets no segment still counts as played.
       if (doc->edit_area) control_point_add(doc, v, one_pixel_of(doc));
       return true;
     }},
    {kTokenRemovePoint,
     "control_point_sub",
     Payload::kPoint,
     {"x", "y"},
     347,
     [](canvas* doc, int32_t const* v) {
       if (doc->edit_area) control_point_sub(doc, v, one_pixel_of(doc));
       return true;
     }},
    {kTokenScissors,
     "scissors_click",
     Payload::kPoint,
     {"x", "y"},
     347,
     [](canvas* doc, int32_t const* v) {
       if (doc->edit_area) scissors_click(doc, v, one_pixel_of(doc));
       return true;
     }},
    {kTokenJoin, "join", Payload::kNone, {}, 0, [](canvas* doc, int32_t const*) { return join_cpts(doc); }},
    {kTokenDuplicate,
     "duplicate_shapes",
     Payload::kNone,
     {},
     0,
     [](canvas* doc, int32_t const*) {
       // Only with a current layer; without one the step passes over.
       duplicate(doc);
       return true;
     }},
    {kTokenAverage,
     "average_points",
     Payload::kTwoFlags,
     {"x", "y"},
     106,
     [](canvas* doc, int32_t const* v) {
       // The flags go into the shared average_state first because do_average takes its coordinates
       // from there. It records nothing itself, so the step is recorded here, and only after it
       // succeeded.
       average_state.x = v[0] != 0;
       average_state.y = v[1] != 0;
       if (!do_average(doc)) return false;
       rec_average(average_state.x, average_state.y);
       return true;
     }},
};

// A number not in the table yields the first row, so a new step needs its row here as well as its
// handler below.
PathToken const& token(short number) {
  for (PathToken const& t : kTokens)
    if (t.number == number) return t;
  return kTokens[0];
}

// v may be null only for a step without payload. A single flag needs two entries as well, since
// both are narrowed before the payload kind decides how many bytes go out.
void write(session_channel* channel, PathToken const& t, int32_t const* v) {
  token_header const header{uint16_t(t.number), 0, length_of(t.payload)};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  switch (t.payload) {
    case Payload::kFlag:
    case Payload::kTwoFlags: {
      int16_t const flags[2] = {int16_t(v[0]), int16_t(v[1])};
      token_put_to(channel, flags, t.payload == Payload::kFlag ? 2 : 4, kValueShorts);
      break;
    }
    case Payload::kPoint:
      token_put_to(channel, v, 8, kValueLongs);
      break;
    default:
      break;
  }
}

// Takes the payload only; the header is not read here. For a single flag v[1] becomes 0.
bool read(session_channel* channel, PathToken const& t, int32_t* v) {
  switch (t.payload) {
    case Payload::kFlag:
    case Payload::kTwoFlags: {
      int16_t flags[2] = {0, 0};
      int const n = t.payload == Payload::kFlag ? 1 : 2;
      if (session_get_bytes(channel, flags, 2 * n, kValueShorts) != kReadOk) return false;
      v[0] = flags[0], v[1] = flags[1];
      return true;
    }
    case Payload::kPoint:
      return session_get_bytes(channel, v, 8, kValueLongs) == kReadOk;
    default:
      return true;
  }
}

bool parse(char** text, PathToken const& t, int32_t* v) {
  switch (t.payload) {
    case Payload::kFlag:
    case Payload::kTwoFlags:
      for (int i = 0; i < (t.payload == Payload::kFlag ? 1 : 2); ++i) {
        short flag = 0;
        if (!kw_short(text, t.fields[i], &flag, 0, 1)) return false;
        v[i] = flag;
      }
      break;
    case Payload::kPoint:
      for (int i = 0; i < 2; ++i)
        if (!kw_fixed(text, t.fields[i], &v[i], 1, 0)) return false;
      break;
    default:
      break;
  }
  // A step with fields must also pass the end-of-line check; one without returns true and leaves
  // the text untouched.
  return t.payload == Payload::kNone || assure_eol(text);
}

void print(PathToken const& t, int32_t const* v) {
  std::string line = t.keyword;
  char field[64];
  switch (t.payload) {
    case Payload::kFlag:
    case Payload::kTwoFlags:
      for (int i = 0; i < (t.payload == Payload::kFlag ? 1 : 2); ++i) {
        std::snprintf(field, sizeof field, " %s %d", t.fields[i], int(v[i]));
        line += field;
      }
      break;
    case Payload::kPoint:
      for (int i = 0; i < 2; ++i) {
        // 16.16 to decimal: 98304 / 65536.0 prints as 1.50000, padded to eight characters.
        std::snprintf(field, sizeof field, " %s %8.5f", t.fields[i], v[i] / 65536.0);
        line += field;
      }
      break;
    default:
      break;
  }
  script_output((line + "\n").c_str());
}

bool describe(session_channel* channel, PathToken const& t) {
  switch (t.payload) {
    case Payload::kFlag:
    case Payload::kTwoFlags:
      for (int i = 0; i < (t.payload == Payload::kFlag ? 1 : 2); ++i) {
        // The offset is taken before the read, so the editor element refers to this value and not
        // to the one after it.
        add_sl_short(t.label, get_session_offset(channel), 0, 1);
        if (session_get_bytes(channel, nullptr, 2, kValueShorts) != kReadOk) return false;
      }
      return true;
    case Payload::kPoint:
      for (int i = 0; i < 2; ++i) {
        // The coordinates use two consecutive labels, 347 for x and 348 for y, while a pair of
        // flags shares one.
        add_sl_Fixed(short(t.label + i), get_session_offset(channel), 0, 0);
        if (session_get_bytes(channel, nullptr, 4, kValueLongs) != kReadOk) return false;
      }
      return true;
    default:
      return true;
  }
}

// self is the caller's own proc instance: handle is shared by the steps and could not otherwise
// tell which function to register. A mode not listed does nothing and returns true.
bool handle(short number, script_handler self, short mode, session_channel* channel, char** text) {
  PathToken const& t = token(number);
  int32_t v[2] = {0, 0};
  switch (mode) {
    case kHandlerRegister:
      register_keyword(t.keyword, self);
      register_token(t.number, self, short(kNeedsDocument));
      return true;
    case kHandlerParseText:
      if (!parse(text, t, v)) return false;
      // Without a channel the text is only checked.
      if (channel) write(channel, t, v);
      return true;
    case kHandlerPrintText:
      if (!read(channel, t, v)) return false;
      print(t, v);
      return true;
    case kHandlerPlayBack: {
      if (!read(channel, t, v)) return false;
      canvas* doc = canvas::main_buffer;
      // Playback fails without a current document; otherwise the play function's answer is passed
      // on.
      return doc && t.play(doc, v);
    }
    case kHandlerEditorElement:
      return describe(channel, t);
    default:
      return true;
  }
}

// Gives each step a handler address of its own. The mode and channel do not carry the token
// number, so it comes from the template argument.
template <short N>
bool proc(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle(N, proc<N>, mode, channel, text);
}

}  // namespace

void rec_make_compound() { write(nullptr, token(kTokenMakeCompound), nullptr); }
void rec_release_compound() { write(nullptr, token(kTokenReleaseCompound), nullptr); }
void rec_delete_control_points(bool sever) {
  // Two entries although one is stored, because write reads both.
  int32_t const v[2] = {sever ? 1 : 0, 0};
  write(nullptr, token(kTokenDeletePoints), v);
}
// The point is handed on as the value pair, so it must hold x and then y.
void rec_point_step(short number, int32_t const* point) { write(nullptr, token(number), point); }
void rec_join() { write(nullptr, token(kTokenJoin), nullptr); }
void rec_duplicate() { write(nullptr, token(kTokenDuplicate), nullptr); }
void rec_average(bool x, bool y) {
  int32_t const v[2] = {x ? 1 : 0, y ? 1 : 0};
  write(nullptr, token(kTokenAverage), v);
}

std::span<script_handler const> path_edit_script_handlers() {
  // Static, so the span returned stays valid after the call.
  static constexpr script_handler kHandlers[] = {
      proc<kTokenMakeCompound>, proc<kTokenReleaseCompound>, proc<kTokenDeletePoints>,
      proc<kTokenAddPoint>,     proc<kTokenRemovePoint>,     proc<kTokenScissors>,
      proc<kTokenJoin>,         proc<kTokenDuplicate>,       proc<kTokenAverage>};
  return kHandlers;
}
