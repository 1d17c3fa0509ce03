/*
 * Moves shape attributes between script text, tokens, editor controls and the shared working
 * values, for two steps: one that changes the selected shapes and one that sets the defaults. A
 * single attribute table drives both, its row index also picking the value and the presence flag,
 * and its kind choosing how a value is stored, read and printed. Parsing goes from text through a
 * plain set of values to a token. Playback goes from the token through those values into the
 * working values, from which the shapes or defaults are set; recording reads the working values
 * back, so it has to come last.
 */
#include "shapes/ShapeAttrTokens.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/ShapeControls.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "shapes/ShapeAttributes.h"
#include "shapes/ShapePropertyBar.h"

namespace {

constexpr short kTokenShapeAttr = 214, kTokenDefShapeAttr = 227;

// The kind settles the stored size, the stream unit, the text form and the editor control. Opacity
// is stored in 4 bytes like other fixed values but has its own print precision and slider.
enum class Kind { kShort, kColour, kFixed, kOpacity, kName };

// One attribute: its keywords in the two steps, kind, text range (whole units), editor label.
struct Attr {
  char const* keyword;
  // Null for the name, which the defaults step does not carry.
  char const* def_keyword;
  Kind kind;
  // In whole units, so 50 stands for 50.0 in a fixed value; a maximum of 1 on a short also makes
  // it a check box in the editor.
  double max;
  short label;
  // Run from first to last over the whole selection; unused places are null and skipped.
  void (*const setters[3])(cruiser*);
};

// Rows must stay in the order of the kAttr indices, which are also the order in the token and in
// the text. The cap and join rows invalidate both before and after their setter, so the order
// inside a row matters too.
constexpr Attr kAttrs[kShapeAttrCount] = {
    {"stroke", "stroke", Kind::kShort, 1, 358, {set_has_stroke_proc, shape_inval_bounds_proc}},
    {"stroke_color", "s_color", Kind::kColour, 255, 359, {set_stroke_proc, shape_inval_proc}},
    {"stroke_width", "s_width", Kind::kFixed, 50, 360, {set_stroke_width_proc, shape_inval_bounds_proc}},
    {"stroke_opacity", "s_opacity", Kind::kOpacity, 1, 361, {set_stroke_opacity_proc, shape_inval_proc}},
    {"cap", "cap", Kind::kShort, 2, 362, {shape_inval_proc, set_cap_proc, shape_inval_bounds_proc}},
    {"join", "join", Kind::kShort, 2, 363, {shape_inval_proc, set_join_proc, shape_inval_bounds_proc}},
    {"miter_limit", "m_limit", Kind::kFixed, 50, 364, {set_miter_limit_proc, shape_inval_bounds_proc}},
    {"fill", "fill", Kind::kShort, 1, 365, {set_has_fill_proc, shape_inval_bounds_proc}},
    {"fill_color", "f_color", Kind::kColour, 255, 366, {set_fill_proc, shape_inval_proc}},
    {"fill_opacity", "f_opacity", Kind::kOpacity, 1, 367, {set_fill_opacity_proc, shape_inval_proc}},
    {"even_odd_fill", "eo_fill", Kind::kShort, 1, 368, {set_even_odd_fill_proc, shape_inval_proc}},
    {"flatness", "flatness", Kind::kFixed, 100, 369, {set_flatness_proc}},
    {"shape_name", nullptr, Kind::kName, 0, 370, {set_name_proc}},
};

// The values of one step: numbers as stored, the name length-prefixed.
struct Values {
  // Held in 32 bits whatever the stored width. Attributes that a step leaves out stay 0 and are
  // skipped through the presence flags.
  int32_t v[kShapeAttrCount] = {};
  // The first byte is the length, so 255 characters fit at most.
  unsigned char name[256] = {};
};

uint32_t size_of(Attr const& a, Values const& values) {
  switch (a.kind) {
    case Kind::kShort:
      return 2;
    case Kind::kName:
      return padded_name_size(values.name[0]);
    default:
      return 4;
  }
}

// Opacities travel as fixed values: 0xffff goes out as 1.0 and comes back as 0xffff.
int32_t opacity_out(uint16_t o) { return o; }
// Full opacity, 0x10000, does not fit 16 bits and the mask alone would turn it into 0, so it
// becomes 0xffff. Values below that pass unchanged: 0x8000 stays 0x8000.
uint16_t opacity_in(int32_t v) { return v == 0x10000 ? uint16_t(0xffff) : uint16_t(v & 0xffff); }

// Flags are brought to 0 or 1 and colours cut to their low 24 bits, so nothing else held in those
// fields gets into a token.
Values from_working() {
  shape_working_values const& w = shape_working();
  Values out;
  int32_t* v = out.v;
  v[kAttrStroke] = w.sn_has_stroke ? 1 : 0;
  v[kAttrStrokeColor] = int32_t(w.sn_stroke & 0xffffff);
  v[kAttrStrokeWidth] = w.sn_stroke_width;
  v[kAttrStrokeOpacity] = opacity_out(w.sn_stroke_opacity);
  v[kAttrCap] = w.sn_cap;
  v[kAttrJoin] = w.sn_join;
  v[kAttrMiterLimit] = w.sn_miter_limit;
  v[kAttrFill] = w.sn_has_fill ? 1 : 0;
  v[kAttrFillColor] = int32_t(w.sn_fill & 0xffffff);
  v[kAttrFillOpacity] = opacity_out(w.sn_fill_opacity);
  v[kAttrEvenOdd] = w.sn_even_odd_fill ? 1 : 0;
  v[kAttrFlatness] = w.sn_flatness;
  std::copy_n(w.sn_name, 256, out.name);
  return out;
}

// Sets one attribute and leaves the others alone, so a step that names only the fill keeps the
// working stroke as it was.
void to_working(int i, Values const& values) {
  shape_working_values& w = shape_working();
  int32_t const v = values.v[i];
  switch (i) {
    case kAttrStroke:
      w.sn_has_stroke = v ? 1 : 0;
      break;
    case kAttrStrokeColor:
      w.sn_stroke = uint32_t(v) & 0xffffff;
      break;
    case kAttrStrokeWidth:
      w.sn_stroke_width = v;
      break;
    case kAttrStrokeOpacity:
      w.sn_stroke_opacity = opacity_in(v);
      break;
    case kAttrCap:
      w.sn_cap = uint16_t(v);
      break;
    case kAttrJoin:
      w.sn_join = uint16_t(v);
      break;
    case kAttrMiterLimit:
      w.sn_miter_limit = v;
      break;
    case kAttrFill:
      w.sn_has_fill = v ? 1 : 0;
      break;
    case kAttrFillColor:
      w.sn_fill = uint32_t(v) & 0xffffff;
      break;
    case kAttrFillOpacity:
      w.sn_fill_opacity = opacity_in(v);
      break;
    case kAttrEvenOdd:
      w.sn_even_odd_fill = v ? 1 : 0;
      break;
    case kAttrFlatness:
      w.sn_flatness = v;
      break;
    case kAttrName: {
      // Names of shapes are cut to 32 characters.
      std::copy_n(values.name, 256, w.sn_name);
      // Only the length byte changes: a name of 40 characters keeps its bytes but counts as 32.
      w.sn_name[0] = std::min<unsigned char>(w.sn_name[0], 32);
      break;
    }
  }
}

void put_value(session_channel* channel, Attr const& a, int i, Values const& values) {
  if (a.kind == Kind::kShort) {
    int16_t const s = int16_t(values.v[i]);
    token_put_to(channel, &s, 2, kValueShorts);
  } else if (a.kind == Kind::kName) {
    std::vector<uint8_t> bytes(values.name, values.name + padded_name_size(values.name[0]));
    // With an even length, the length byte and the text make an odd count and the last byte is
    // padding: a 4-letter name takes 1 + 4 + 1 = 6 bytes. The buffer may still hold an old
    // character there, so it is cleared.
    if (values.name[0] % 2 == 0) bytes.back() = 0;
    token_put_to(channel, bytes.data(), int32_t(bytes.size()), kValueBytes);
  } else {
    token_put_to(channel, &values.v[i], 4, kValueLongs);
  }
}

// Reads one value, taking its size off the bytes left in the step. The remainder is checked before
// each read of a value, so none can run past the length given in the header.
bool get_value(session_channel* channel, Attr const& a, int i, Values& values, uint32_t* left, bool editor) {
  if (editor) {
    // Must be taken before the value is read, as the control is tied to the place where the value
    // starts.
    long const at = get_session_offset(channel);
    switch (a.kind) {
      case Kind::kShort:
        if (a.max == 1) add_sl_check_box(a.label, at);
        else add_sl_short(a.label, at, 0, short(a.max));
        break;
      case Kind::kColour:
        add_sl_Pixel(a.label, at);
        break;
      case Kind::kFixed:
        add_sl_slider_fixed(a.label, at, i == kAttrFlatness ? 1 : 0, long(a.max), 1,
                            i == kAttrFlatness ? 1 : 2);
        break;
      case Kind::kOpacity:
        add_sl_slider_fixed(a.label, at, 0, 1, 1, 0);
        break;
      // The name's control has to wait until its length byte has been read.
      case Kind::kName:
        break;
    }
  }
  if (a.kind == Kind::kShort) {
    if (*left < 2) return false;
    int16_t s = 0;
    if (session_get_bytes(channel, &s, 2, kValueShorts) != kReadOk) return false;
    values.v[i] = s;
    *left -= 2;
  } else if (a.kind == Kind::kName) {
    if (*left < 2) return false;
    uint8_t length = 0;
    if (session_get_bytes(channel, &length, 1, kValueBytes) != kReadOk) return false;
    uint32_t const size = padded_name_size(length);
    // A name reaching past the step is damage.
    if (size > *left) return false;
    // One byte has been read by now, so 1 is taken off to point at the length byte again; the size
    // counts that byte as well.
    if (editor) add_sl_pascal_string(a.label, get_session_offset(channel) - 1, short(length + 1));
    values.name[0] = length;
    // Takes the rest of the name together with its padding, leaving the stream at the next value.
    if (size > 1 && session_get_bytes(channel, values.name + 1, int32_t(size - 1), kValueBytes) != kReadOk)
      return false;
    if (length % 2 == 0) values.name[length + 1] = 0;
    *left -= size;
  } else {
    if (*left < 4) return false;
    if (session_get_bytes(channel, &values.v[i], 4, kValueLongs) != kReadOk) return false;
    *left -= 4;
  }
  return true;
}

// The name is the longest case: a 10-letter keyword, a space, two quotes and up to 255 characters
// make 268, within the buffer.
std::string text_of(Attr const& a, char const* keyword, int i, Values const& values) {
  char buf[320];
  int32_t const v = values.v[i];
  switch (a.kind) {
    case Kind::kShort:
      std::snprintf(buf, sizeof buf, "%s %d", keyword, int(v));
      break;
    case Kind::kColour:
      // One byte for each part, red highest: 0xff8000 prints as red 255 green 128 blue 0.
      std::snprintf(buf, sizeof buf, "%s red %d green %d blue %d", keyword, int(v >> 16 & 0xff),
                    int(v >> 8 & 0xff), int(v & 0xff));
      break;
    case Kind::kOpacity:
      // A stored 0xffff is 0.99998 and prints as 1.000.
      std::snprintf(buf, sizeof buf, "%s %5.3f", keyword, v / 65536.0);
      break;
    case Kind::kFixed:
      // One decimal, so 0x18000 prints as 1.5 after a leading space.
      std::snprintf(buf, sizeof buf, "%s %4.1f", keyword, v / 65536.0);
      break;
    case Kind::kName:
      std::snprintf(buf, sizeof buf, "%s \"%.*s\"", keyword, int(values.name[0]), values.name + 1);
      break;
  }
  return buf;
}

// A null keyword means that the caller has already consumed it and the value comes next. The text
// is refused when a number is outside the attribute's range.
bool read_value(char** cursor, Attr const& a, char const* keyword, int i, Values& values) {
  switch (a.kind) {
    case Kind::kShort: {
      short s = 0;
      if (!kw_short(cursor, keyword, &s, 0, short(a.max))) return false;
      values.v[i] = s;
      return true;
    }
    case Kind::kColour: {
      short r = 0, g = 0, b = 0;
      if ((keyword && !kw_next(cursor, keyword)) || !kw_short(cursor, "red", &r, 0, 255) ||
          !kw_short(cursor, "green", &g, 0, 255) || !kw_short(cursor, "blue", &b, 0, 255))
        return false;
      // The inverse of the split in text_of; each part was held to 0 to 255, so none spills into
      // its neighbour.
      values.v[i] = r << 16 | g << 8 | b;
      return true;
    }
    case Kind::kFixed:
    case Kind::kOpacity:
      return kw_fixed(cursor, keyword, &values.v[i], 0, a.max);
    case Kind::kName:
      return (!keyword || kw_next(cursor, keyword)) && input_qstring(cursor, values.name);
  }
  return false;
}

// The header goes out first and holds the total length, so the sizes of the present values are
// summed beforehand. With only stroke and stroke_color present, 2 + 4 = 6 bytes are added to the
// fixed part, which covers the header and the flags.
void write_attr(session_channel* channel, bool const* present, Values const& values) {
  uint32_t size = 0;
  for (int i = 0; i < kShapeAttrCount; ++i)
    if (present[i]) size += size_of(kAttrs[i], values);
  token_header const header{uint16_t(kTokenShapeAttr), 0, kShapeAttrFixedBytes + size};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  // A flag is written for every attribute, present or not, since the reader needs them all to know
  // which values follow.
  for (int i = 0; i < kShapeAttrCount; ++i) {
    int16_t const flag = present[i] ? 1 : 0;
    token_put_to(channel, &flag, 2, kValueShorts);
  }
  for (int i = 0; i < kShapeAttrCount; ++i)
    if (present[i]) put_value(channel, kAttrs[i], i, values);
}

// All attributes before the name are present, so there are no flags and the length is constant:
// five shorts and seven 4-byte values make 38 bytes after the header.
void write_defaults(session_channel* channel, Values const& values) {
  token_header const header{uint16_t(kTokenDefShapeAttr), 0, kDefShapeAttrLength};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  for (int i = 0; i < kAttrName; ++i) put_value(channel, kAttrs[i], i, values);
}

// Gives attribute i to every selected layer of the document with its setters in order.
void apply(canvas* doc, int i) {
  // The setters receive only the item and no value, so to_working must have stored the new value
  // before this runs.
  for (auto setter : kAttrs[i].setters)
    if (setter) for_each_selected_shape_item(doc, setter);
  shape_working_values const& w = shape_working();
  // Three attributes are also passed on outside the shapes, once for the whole selection and after
  // the items have been changed.
  if (i == kAttrStrokeWidth) set_shape_linewidth(w.sn_stroke_width);
  if (i == kAttrFill)
    if (auto f = palette_hooks().update_bool_dispatcher) f(kShapeFilledCategory, w.sn_has_fill != 0, false);
  if (i == kAttrFillOpacity) set_floater_opacity(opacity_out(w.sn_fill_opacity));
}

// The flags on the first line decide which lines must follow, one for each present attribute in
// table order, up to the end line. Any mismatch fails before anything is written, so no partial
// token is left.
bool parse_attr(session_channel* channel, char** text) {
  bool present[kShapeAttrCount] = {};
  Values values;
  if (!kw_next(text, "recordlist")) return false;
  for (bool& p : present) {
    short flag = 0;
    if (!kw_short(text, nullptr, &flag, 0, 1)) return false;
    p = flag != 0;
  }
  if (!assure_eol(text)) return false;
  char line[kScriptLineBuffer];
  for (int i = 0; i < kShapeAttrCount; ++i) {
    if (!present[i]) continue;
    char* cursor = nullptr;
    // The keyword is matched while the line is fetched, hence the null passed to read_value.
    // Whatever is left over after the value fails the line.
    if (!continuation_line(&cursor, line, kAttrs[i].keyword) ||
        !read_value(&cursor, kAttrs[i], nullptr, i, values) || !assure_eol(&cursor))
      return false;
  }
  char* cursor = nullptr;
  if (!continuation_line(&cursor, line, "end_shape_attributes") || !assure_eol(&cursor)) return false;
  // A null channel asks only whether the text is valid.
  if (channel) write_attr(channel, present, values);
  return true;
}

// The defaults' lines: which attributes each holds after its keyword.
struct DefLine {
  char const* keyword;
  // Both ends belong to the line, so a line with one attribute has first equal to last.
  int first, last;
};
// The ranges follow on from each other and together cover all attributes before the name. A gap
// would leave a value at 0 when parsing and drop it when printing.
constexpr DefLine kDefLines[] = {{"set_def_shape_attr", kAttrStroke, kAttrStrokeColor},
                                 {"set_def_shape_attr2", kAttrStrokeWidth, kAttrFill},
                                 {"set_def_shape_attr3", kAttrFillColor, kAttrFillColor},
                                 {"set_def_shape_attr4", kAttrFillOpacity, kAttrFlatness}};

bool parse_defaults(session_channel* channel, char** text) {
  Values values;
  char line[kScriptLineBuffer];
  // The first line is already at hand and its keyword is not checked here; the later ones are
  // fetched into the buffer.
  char* cursor = *text;
  for (DefLine const& l : kDefLines) {
    // Comparing addresses tells the first row, which has no line to fetch.
    if (&l != kDefLines && !continuation_line(&cursor, line, l.keyword)) return false;
    for (int i = l.first; i <= l.last; ++i)
      if (!read_value(&cursor, kAttrs[i], kAttrs[i].def_keyword, i, values)) return false;
    if (!assure_eol(&cursor)) return false;
  }
  if (!continuation_line(&cursor, line, "end_def_shape_attr") || !assure_eol(&cursor)) return false;
  if (channel) write_defaults(channel, values);
  return true;
}

// Printing, playback and the editor share one reading path, so a token must pass the same length
// checks in each of these modes.
bool handle_attr(short mode, session_channel* channel, token_header* header, char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenShapeAttr, proc_set_shape_attributes);
      return true;
    case kHandlerParseText:
      return parse_attr(channel, text);
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // The fixed part is subtracted below in unsigned arithmetic, where a shorter length would
      // wrap round to a huge remainder.
      if (!header || header->length < kShapeAttrFixedBytes) return false;
      bool present[kShapeAttrCount] = {};
      for (bool& p : present) {
        int16_t flag = 0;
        if (session_get_bytes(channel, &flag, 2, kValueShorts) != kReadOk) return false;
        p = flag != 0;
      }
      Values values;
      uint32_t left = header->length - kShapeAttrFixedBytes;
      for (int i = 0; i < kShapeAttrCount; ++i)
        if (present[i] && !get_value(channel, kAttrs[i], i, values, &left, mode == kHandlerEditorElement))
          return false;
      // Bytes left over mean that the flags and the header's length disagree, so the step is
      // refused before any text is printed or shape changed.
      if (left != 0) return false;
      if (mode == kHandlerPrintText) {
        // The flags are printed for all attributes, and then a line for each present one, which is
        // the form parse_attr reads.
        std::string out = "set_shape_attr recordlist";
        for (bool p : present) out += p ? " 1" : " 0";
        out += "\n";
        for (int i = 0; i < kShapeAttrCount; ++i)
          if (present[i]) out += text_of(kAttrs[i], kAttrs[i].keyword, i, values) + "\n";
        out += "end_shape_attributes\n";
        script_output(out.c_str());
      } else if (mode == kHandlerPlayBack) {
        canvas* doc = canvas::main_buffer;
        if (!doc) return false;
        // The undo frame is set up and the selected shapes are saved into it before the first
        // setter runs; later they would already hold new values.
        init_other_undo(doc, kUndoShapeAttributes, kTokenShapeAttr, false);
        for_each_selected_shape_item(doc, shape_attr_undo_proc);
        for (int i = 0; i < kShapeAttrCount; ++i) {
          if (!present[i]) continue;
          // Each value is stored and applied before the next one is taken, so the setters run in
          // table order.
          to_working(i, values);
          apply(doc, i);
        }
        doc->changed = true;
        // Recorded from the working values and therefore after the loop: a name cut to 32
        // characters is recorded in its cut form.
        rec_set_shape_attributes(present);
      }
      return true;
    }
    default:
      return true;
  }
}

bool handle_defaults(short mode, session_channel* channel, token_header* header, char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenDefShapeAttr, proc_set_default_shape_attributes);
      return true;
    case kHandlerParseText:
      return parse_defaults(channel, text);
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // This step has one possible length, so the header is needed only for the comparison and may
      // be null.
      if (header && header->length != kDefShapeAttrLength) return false;
      Values values;
      // Exactly the bytes of the twelve values, so the count reaches 0 with the last of them.
      uint32_t left = kDefShapeAttrLength - kTokenHeaderSize;
      for (int i = 0; i < kAttrName; ++i)
        if (!get_value(channel, kAttrs[i], i, values, &left, mode == kHandlerEditorElement)) return false;
      if (mode == kHandlerPrintText) {
        std::string out;
        for (DefLine const& l : kDefLines) {
          out += l.keyword;
          for (int i = l.first; i <= l.last; ++i) {
            std::string field = text_of(kAttrs[i], kAttrs[i].def_keyword, i, values);
            // The defaults print flatness without decimals, unlike text_of: 0x30000 gives 3 here
            // and 3.0 there.
            if (i == kAttrFlatness) {
              char buf[64];
              std::snprintf(buf, sizeof buf, "flatness %3.0f", values.v[i] / 65536.0);
              field = buf;
            }
            out += " " + field;
          }
          out += "\n";
        }
        out += "end_def_shape_attr\n";
        script_output(out.c_str());
      } else if (mode == kHandlerPlayBack) {
        // Stops before the name, so the working name is kept. The working values must be complete
        // before the defaults are set, and recording reads the same values afterwards.
        for (int i = 0; i < kAttrName; ++i) to_working(i, values);
        set_shape_defaults();
        rec_set_default_shape_attributes();
      }
      return true;
    }
    default:
      return true;
  }
}

}  // namespace

// Only the flags come from the caller; the values are those in the working set at the time of the
// call, so it must be up to date.
void rec_set_shape_attributes(bool const* present) { write_attr(nullptr, present, from_working()); }

void rec_set_default_shape_attributes() { write_defaults(nullptr, from_working()); }

bool proc_set_shape_attributes(short mode, session_channel* channel, token_header* header, char** text,
                               bool) {
  return handle_attr(mode, channel, header, text);
}

bool proc_set_default_shape_attributes(short mode, session_channel* channel, token_header* header,
                                       char** text, bool) {
  return handle_defaults(mode, channel, header, text);
}

std::span<script_handler const> shape_attribute_script_handlers() {
  // Static storage keeps the array alive after the return, as the span only points at it.
  static constexpr script_handler kHandlers[] = {proc_set_shape_attributes,
                                                 proc_set_default_shape_attributes};
  return kHandlers;
}
