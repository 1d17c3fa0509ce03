/*
 * Stores, prints, parses and replays six shape edits as script tokens, all driven by the one table
 * kTokens. The rec_ functions look up a row and write a header followed by its values. In the
 * other direction each step number has its own instance of proc, which passes the mode to handle;
 * there a token is read back and printed, played or listed for the editor, or a text line is
 * parsed and written as a token. The order of a row's fields is the order in the token, in the
 * text and in the array given to the play function.
 */
#include "docwindow/shapetools/ShapeEditTokens.h"

#include <climits>
#include <cstdio>
#include <string>

#include "docwindow/shapetools/PenTool.h"
#include "docwindow/shapetools/ShapePointDrags.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "shapes/ShapePropertyBar.h"
#include "shapes/selection/ControlPointSelection.h"

namespace {

// kFlag is stored as a 2-byte short, kFixed as a 4-byte 16.16 long; length_of, write and read must
// agree on this.
enum class Kind { kFlag, kFixed };

struct Field {
  char const* keyword;
  Kind kind;
  short label;  // the script list editor's label
};

// One step: number, keyword, its values in stored order, and the edit it replays (none: the
// edit is not part of this program yet, and the step is refused with nothing changed).
struct EditToken {
  // The number is what find matches and what goes into the token header, so it must equal the N of
  // the row's proc<N>.
  short number;
  char const* keyword;
  int count;
  Field fields[4];
  bool (*play)(int32_t const* v);
};

// The point steps do nothing, successfully, without a window; a move needs one.
bool play_pen_point(int32_t const* v) {
  // The null event tells do_pen_down that this is a replay with both points given.
  int32_t const from[2] = {v[0], v[1]}, to[2] = {v[2], v[3]};
  do_pen_down(nullptr, from, to);
  return true;
}
bool play_delete_back(int32_t const*) {
  if (TsryEditArea* area = TsryEditArea::GetCurrent()) delete_last_shapes_point(area);
  return true;
}
bool play_corner_click(int32_t const* v) {
  int32_t const from[2] = {v[0], v[1]}, to[2] = {v[2], v[3]};
  corner_click(nullptr, from, to);
  return true;
}
bool play_point_move(int32_t const* v) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  canvas* doc = area ? area->GetCanvas() : nullptr;
  if (!doc) return false;
  // The affected curves are marked and their data swaps added only when init_operations_undo
  // answers true, and in any case before move_control_points changes the points.
  if (init_operations_undo(kOperationPointMove)) {
    set_affected_curves(doc);
    add_affected_shape_data_swaps(doc);
  }
  move_control_points(doc, v);
  // The move is recorded here by the playback itself, as the anchor drag records its own after the
  // release.
  rec_control_point_move(v);
  return true;
}

bool play_default_fill(int32_t const*) {
  shapes_take_default_colour(true);
  return true;
}
bool play_default_stroke(int32_t const*) {
  shapes_take_default_colour(false);
  return true;
}

constexpr short kDelta = 106, kDeltaY = 107, kFirst = 345, kSecond = 346, kX = 347, kY = 348;

// record and handle dereference what find returns, so every number used with either needs a row
// here. A row holds at most four fields, the size of the value arrays in record and handle.
constexpr EditToken kTokens[] = {
    {189,
     "pen_point",
     4,
     {{"p1x", Kind::kFixed, kFirst},
      {"p1y", Kind::kFixed, kSecond},
      {"p2x", Kind::kFixed, kX},
      {"p2y", Kind::kFixed, kY}},
     play_pen_point},
    {192, "delete_back", 0, {}, play_delete_back},
    {194,
     "corner_click",
     4,
     {{"start_x", Kind::kFixed, kX},
      {"start_y", Kind::kFixed, kY},
      {"end_x", Kind::kFixed, kX},
      {"end_y", Kind::kFixed, kY}},
     play_corner_click},
    {196,
     "control_point_move",
     2,
     {{"delta_x", Kind::kFixed, kDelta}, {"delta_y", Kind::kFixed, kDeltaY}},
     play_point_move},
    {207, "shape_fill_color", 0, {}, play_default_fill},
    {208, "shape_stroke_color", 0, {}, play_default_stroke},
};

EditToken const* find(short number) {
  for (EditToken const& t : kTokens)
    if (t.number == number) return &t;
  return nullptr;
}

uint32_t length_of(EditToken const& t) {
  // The length counts the header too: pen_point gives sizeof(token_header) + 4 * 4, delete_back
  // the bare header size.
  uint32_t n = sizeof(token_header);
  for (int i = 0; i < t.count; ++i) n += t.fields[i].kind == Kind::kFlag ? 2 : 4;
  return n;
}

void write(session_channel* channel, EditToken const& t, int32_t const* v) {
  // The header goes out first because the reading side compares its length with length_of before
  // it takes any value.
  token_header const header{uint16_t(t.number), 0, length_of(t)};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  for (int i = 0; i < t.count; ++i) {
    if (t.fields[i].kind == Kind::kFlag) {
      int16_t const flag = int16_t(v[i]);
      token_put_to(channel, &flag, sizeof flag, kValueShorts);
    } else {
      token_put_to(channel, &v[i], sizeof v[i], kValueLongs);
    }
  }
}

void record(short number, std::initializer_list<int32_t> values) {
  int32_t v[4] = {0, 0, 0, 0};
  int i = 0;
  // The values must come in the row's field order and number no more than four, as v is filled
  // without a bound check.
  for (int32_t x : values) v[i++] = x;
  write(nullptr, *find(number), v);
}

bool read(session_channel* channel, EditToken const& t, int32_t* v, bool editor) {
  for (int i = 0; i < t.count; ++i) {
    Field const& f = t.fields[i];
    // The editor element is added before its value is read, while the session offset still stands
    // at the start of that value; after the read it would point at the next one.
    if (editor) {
      if (f.kind == Kind::kFlag) add_sl_short(f.label, get_session_offset(channel), 0, 1);
      else add_sl_Fixed(f.label, get_session_offset(channel), LONG_MIN, LONG_MAX);
    }
    if (f.kind == Kind::kFlag) {
      int16_t flag = 0;
      // A failed read ends the step with v partly filled; handle then returns before anything is
      // printed or played.
      if (session_get_bytes(channel, &flag, sizeof flag, kValueShorts) != kReadOk) return false;
      v[i] = flag;
    } else if (session_get_bytes(channel, &v[i], sizeof v[i], kValueLongs) != kReadOk) {
      return false;
    }
  }
  return true;
}

void print(EditToken const& t, int32_t const* v) {
  std::string line = t.keyword;
  for (int i = 0; i < t.count; ++i) {
    char field[64];
    Field const& f = t.fields[i];
    // Fixed values print as decimals: 98304 / 65536 comes out as 1.50000. The keyword precedes
    // each value, as parse expects it.
    if (f.kind == Kind::kFlag) std::snprintf(field, sizeof field, " %s %d", f.keyword, int(v[i]));
    else std::snprintf(field, sizeof field, " %s %8.5f", f.keyword, v[i] / 65536.0);
    line += field;
  }
  line += "\n";
  script_output(line.c_str());
}

bool parse(char** text, EditToken const& t, int32_t* v) {
  for (int i = 0; i < t.count; ++i) {
    Field const& f = t.fields[i];
    if (f.kind == Kind::kFlag) {
      short flag = 0;
      // Keywords are asked for in table order, and a flag outside 0 to 1 is given to kw_short as
      // out of range.
      if (!kw_short(text, f.keyword, &flag, 0, 1)) return false;
      v[i] = flag;
    } else if (!kw_fixed(text, f.keyword, &v[i], 1, 0)) {
      return false;
    }
  }
  // Only steps with fields check that the line ends after the last value; a step without fields
  // accepts the text as it is.
  return t.count == 0 || assure_eol(text);
}

bool handle(short number, script_handler self, short mode, session_channel* channel, token_header* header,
            char** text) {
  EditToken const& t = *find(number);
  int32_t v[4] = {0, 0, 0, 0};
  switch (mode) {
    case kHandlerRegister:
      register_token_row(t.number, self);
      return true;
    case kHandlerParseText:
      if (!parse(text, t, v)) return false;
      // The token is written once the whole line has parsed, so a line that fails halfway leaves
      // no partial token in the channel. Without a channel the text is only checked.
      if (channel) write(channel, t, v);
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement:
      // A length other than the values' is damage: nothing of it is read as values.
      if (header && header->length != length_of(t)) return false;
      if (!read(channel, t, v, mode == kHandlerEditorElement)) return false;
      if (mode == kHandlerPrintText) print(t, v);
      // A row without a play function makes the playback fail, and the play function's own answer
      // is passed on otherwise.
      if (mode == kHandlerPlayBack) return t.play && t.play(v);
      return true;
    default:
      return true;
  }
}

// A script_handler gets no step number, so each number needs a function of its own. The instance
// also hands itself to handle, which registers it as the row's handler.
template <short N>
bool proc(short mode, session_channel* channel, token_header* header, char** text, bool) {
  return handle(N, proc<N>, mode, channel, header, text);
}

}  // namespace

void rec_shape_dig(int32_t const* p1, int32_t const* p2) { record(189, {p1[0], p1[1], p2[0], p2[1]}); }
void rec_delete_back() { record(192, {}); }
void rec_corner_click(int32_t const* start, int32_t const* end) {
  record(194, {start[0], start[1], end[0], end[1]});
}
void rec_control_point_move(int32_t const* delta) { record(196, {delta[0], delta[1]}); }
void rec_shape_fill_color() { record(207, {}); }
void rec_shape_stroke_color() { record(208, {}); }

void shapes_take_default_colour(bool fill) {
  if (fill) set_pb_shape_fill_color(GetDefaultShapeFillColor());
  else set_pb_shape_stroke_color(GetDefaultShapeStrokeColor());
  // Recording sits inside the edit, and playback calls this same function, so a replayed step is
  // recorded again like one made by hand.
  fill ? rec_shape_fill_color() : rec_shape_stroke_color();
}

std::span<script_handler const> shape_edit_script_handlers() {
  // The array is static because the returned span only points at it and must stay valid after the
  // return.
  static constexpr script_handler kHandlers[] = {proc<189>, proc<192>, proc<194>,
                                                 proc<196>, proc<207>, proc<208>};
  return kHandlers;
}
