/*
 * Turns a text layer's settings into a script token and back, with one table, kFields, that
 * writing, reading, printing, parsing and listing walk in the same order. Recording copies the
 * layer's settings into TokenValues and streams them; playback reads them into the same struct,
 * swaps them into the current text layer and records the result again. Parsed text also passes
 * through TokenValues and reaches the stream by the same Write as a recorded step.
 * proc_text_parameter_change picks among these paths by mode.
 */
#include "textui/TextParameterToken.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "kvcore/strings/KVString.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/UndoFrame.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "text/TextObject.h"
#include "text_outline/OutlineState.h"
#include "textui/FontMenu.h"
#include "textui/TextCurveToken.h"
#include "textui/TextEditTokens.h"
#include "textui/TextSettings.h"

namespace {

// One byte more than the longest name FontName copies, so there is room for the closing zero that
// ReadValues looks for.
constexpr int kFontField = kFontNameBytes + 1;

// The token's values: the undo record's settings and the font by name.
struct TokenValues {
  text_parameters p;
  char font[kFontField] = {};
};

enum class Kind { Float, Long, Short, Pixel, Font };

// One value of the token in its order: how it travels, the words of its text form (a group word
// such as "origin" before the name, a name that begins a continuation line) and its list label.
struct Field {
  Kind kind;
  const char* group;
  const char* name;
  bool line_start;
  short label;
  // Only the pointer that matches kind is set, because SlotOf, Printed and ParseValue follow that
  // one without a null test. The font row sets none, as its bytes live in TokenValues::font.
  float text_parameters::*f = nullptr;
  int32_t text_parameters::*l = nullptr;
  int16_t text_parameters::*s = nullptr;
  uint32_t text_parameters::*px = nullptr;
  bool unit_range = false;  // clamped to 0..1 when read from text
};

constexpr Field F(const char* group, const char* name, bool start, short label, float text_parameters::*m,
                  bool unit = false) {
  return {Kind::Float, group, name, start, label, m, nullptr, nullptr, nullptr, unit};
}
constexpr Field L(const char* name, bool start, short label, int32_t text_parameters::*m) {
  return {Kind::Long, nullptr, name, start, label, nullptr, m};
}
constexpr Field S(const char* name, bool start, short label, int16_t text_parameters::*m) {
  return {Kind::Short, nullptr, name, start, label, nullptr, nullptr, m};
}
constexpr Field P(const char* group, short label, uint32_t text_parameters::*m) {
  return {Kind::Pixel, group, nullptr, false, label, nullptr, nullptr, nullptr, m};
}

using TP = text_parameters;
// The order is the stream layout: adding, moving or resizing a row changes the bytes, and
// kTextParameterTokenLength has to stay the header plus the sum of the sizes here. 17 floats, 5
// longs, 2 pixels, 2 shorts and the font make 68 + 20 + 8 + 4 + 64 = 164.
constexpr Field kFields[] = {
    F("origin", "x", false, 322, &TP::centre_x),
    F(nullptr, "y", false, 323, &TP::centre_y),
    {Kind::Font, nullptr, "font", false, 350},
    L("justification", false, 299, &TP::justification),
    F(nullptr, "point_size", false, 51, &TP::point_size),
    F(nullptr, "ratio", true, 83, &TP::ratio),
    F(nullptr, "angle", false, 55, &TP::angle),
    F(nullptr, "slant", false, 371, &TP::slant),
    F(nullptr, "tracking", false, 174, &TP::tracking),
    F(nullptr, "leading", false, 175, &TP::leading),
    L("shadow_method", false, 185, &TP::shadow_method),
    L("curve_mode", true, 299, &TP::curve_mode),
    F(nullptr, "centering", false, 134, &TP::text_position),
    P("color", 65, &TP::colour),
    F(nullptr, "opacity", false, 62, &TP::opacity, true),
    S("composite_method", false, 227, &TP::composite_method),
    F(nullptr, "blur", true, 416, &TP::blur_amplitude),
    L("blur_method", false, 299, &TP::blur_method),
    F(nullptr, "motion_dir", false, 320, &TP::motion_direction),
    P("shadow_color", 65, &TP::shadow_colour),
    F(nullptr, "shadow_opacity", false, 62, &TP::shadow_opacity, true),
    S("shadow_composite_method", true, 227, &TP::shadow_composite_method),
    F(nullptr, "shadow_blur", false, 416, &TP::shadow_blur_amplitude),
    L("shadow_blur_method", false, 299, &TP::shadow_blur_method),
    F(nullptr, "shadow_motion_dir", false, 320, &TP::shadow_motion_direction),
    F("shadow_offset", "x", true, 259, &TP::shadow_offset_x),
    F(nullptr, "y", false, 260, &TP::shadow_offset_y),
};

constexpr const char* kKeyword = "text_parameter_change";
constexpr const char* kClosing = "end_text_parameter_change";
constexpr const char* kChannels[] = {"red", "green", "blue"};

// Where a value lives and how the stream carries it.
struct Slot {
  void* at;
  int32_t size;
  short kind;
};
// Gives Write, ReadValues and List one shared view of a field, so their sizes and stream kinds
// cannot drift apart. The address points into v, which must outlive the slot.
Slot SlotOf(Field const& f, TokenValues& v) {
  switch (f.kind) {
    case Kind::Float:
      return {&(v.p.*f.f), 4, kValueLongs4};
    case Kind::Long:
      return {&(v.p.*f.l), 4, kValueLongs};
    case Kind::Short:
      return {&(v.p.*f.s), 2, kValueShorts};
    case Kind::Pixel:
      return {&(v.p.*f.px), 4, kValueLongs};
    case Kind::Font:
      break;
  }
  return {v.font, kFontField, kValueBytes};
}

// A null channel sends the values through token_put instead of to one channel. The header states a
// fixed length, so the loop has to put out exactly the bytes that length leaves after the header.
void Write(session_channel* channel, TokenValues& v) {
  auto put = [channel](const void* data, int32_t size, short kind) {
    if (channel) token_put_inner(channel, data, size, kind);
    else token_put(data, size, kind);
  };
  const token_header header{kTextParameterToken, 0, kTextParameterTokenLength};
  put(&header, sizeof header, kValueHeader);
  for (Field const& f : kFields) {
    const Slot s = SlotOf(f, v);
    put(s.at, s.size, s.kind);
  }
}

void FontName(CFont* font, char* out) {
  // Zeroing the whole field first ends the name and leaves no stray bytes in the stream, even when
  // a long name is cut below. A missing font is written as an empty name.
  std::memset(out, 0, kFontField);
  if (!font || !font->Font()) return;
  TKVDynamicString name;
  font->Font()->GetName(name);
  std::memcpy(out, name.GetString(), std::min<std::size_t>(name.ByteLength(), kFontNameBytes));
}

void Record(session_channel* channel, text_cruiser* text) {
  if (!text || !text->text) return;
  TokenValues v;
  save_text_parameters(text, v.p);
  FontName(v.p.font, v.font);
  // The pointer has no row in kFields; the font travels by name only, since an address means
  // nothing to a later session.
  v.p.font = nullptr;
  Write(channel, v);
}

// Reads the values of a token whose header was read. False when the token is not of its one
// length, a read fails, the font name has no terminator within its field, or a number is not
// finite (none of which the writer or the text form makes).
bool ReadValues(session_channel* channel, token_header const* header, TokenValues& v) {
  if (!header || header->length != kTextParameterTokenLength) {
    if (header) skip_token(channel, header);
    return false;
  }
  for (Field const& f : kFields) {
    const Slot s = SlotOf(f, v);
    if (session_get_bytes(channel, s.at, s.size, s.kind) != kReadOk) return false;
    if (f.kind == Kind::Float && !std::isfinite(v.p.*f.f)) return false;
  }
  // Printed and Play use the name as a C string, so a field without a zero must be refused here.
  return std::memchr(v.font, 0, kFontField) != nullptr;
}

// A row with line_start opens an indented new line, so ratio, curve_mode, blur,
// shadow_composite_method and shadow_offset begin lines. Parse expects the breaks at exactly these
// rows.
std::string Printed(TokenValues const& v) {
  std::string out = kKeyword;
  char field[128];
  for (Field const& f : kFields) {
    out += f.line_start ? "\n  " : " ";
    if (f.group) out += f.group;
    if (f.group && f.name) out += ' ';
    if (f.name) out += f.name;
    switch (f.kind) {
      case Kind::Float:
        // Two decimals survive in the text form: 0.333 prints as 0.33 and is read back as that.
        std::snprintf(field, sizeof field, " %5.2f", double(v.p.*f.f));
        break;
      case Kind::Long:
        std::snprintf(field, sizeof field, " %ld", long(v.p.*f.l));
        break;
      case Kind::Short:
        std::snprintf(field, sizeof field, " %d", int(v.p.*f.s));
        break;
      case Kind::Pixel: {
        const uint32_t px = v.p.*f.px;
        // Takes the colour from the low three bytes: 0xFF8000 prints as red 255 green 128 blue 0.
        // The top byte is not printed, and a parsed colour has zero there.
        std::snprintf(field, sizeof field, " red %d green %d blue %d", int((px >> 16) & 255),
                      int((px >> 8) & 255), int(px & 255));
        break;
      }
      case Kind::Font:
        std::snprintf(field, sizeof field, " \"%s\"", v.font);
        break;
    }
    out += field;
  }
  out += '\n';
  out += kClosing;
  out += '\n';
  return out;
}

// Reads the value of `f` at the cursor (its words already read when `named` is false).
bool ParseValue(Field const& f, char** cursor, TokenValues& v, bool named) {
  const char* word = named ? f.name : nullptr;
  switch (f.kind) {
    case Kind::Float:
      return f.unit_range ? kw_float(cursor, word, &(v.p.*f.f), 0, 1)
                          : kw_float(cursor, word, &(v.p.*f.f), 1, 0);
    case Kind::Long:
      return kw_long(cursor, word, &(v.p.*f.l), 1, 0);
    case Kind::Short: {
      short s = 0;
      if (!kw_short(cursor, word, &s, 1, 0)) return false;
      v.p.*f.s = s;
      return true;
    }
    case Kind::Pixel: {
      uint32_t px = 0;
      for (const char* channel : kChannels) {
        short c = 0;
        if (!kw_short(cursor, channel, &c, 0, 255)) return false;
        px = (px << 8) | uint32_t(c);
      }
      v.p.*f.px = px;
      return true;
    }
    case Kind::Font:
      if (named && !kw_next(cursor, f.name)) return false;
      skwhit(cursor);
      if (!getqstring(cursor, v.font, kFontField)) {
        set_script_parse_error(kParseErrorBadString);
        return false;
      }
      return true;
  }
  return false;
}

// Starts after the keyword, which has already been read, and fills v completely before writing, so
// text that fails at any point leaves nothing in the stream.
bool Parse(session_channel* channel, char** cursor) {
  TokenValues v;
  char line[kScriptLineBuffer];
  for (Field const& f : kFields) {
    if (f.line_start) {
      // The word that opens the line is taken by continuation_line. For shadow_offset that is the
      // group, so the name x is still to be read; for ratio it is the name itself, and only the
      // number remains.
      if (!assure_eol(cursor) || !continuation_line(cursor, line, f.group ? f.group : f.name)) return false;
      if (!ParseValue(f, cursor, v, f.group != nullptr)) return false;
      continue;
    }
    if (f.group && !kw_next(cursor, f.group)) return false;
    if (!ParseValue(f, cursor, v, f.kind != Kind::Pixel)) return false;
  }
  if (!assure_eol(cursor) || !continuation_line(cursor, line, kClosing) || !assure_eol(cursor)) return false;
  Write(channel, v);
  return true;
}

void List(session_channel* channel, TokenValues& v, bool& ok) {
  for (Field const& f : kFields) {
    // Taken before the read below, which moves the session on to the next field. The values are
    // read for that movement alone; the list elements get only labels and offsets.
    const long offset = get_session_offset(channel);
    switch (f.kind) {
      case Kind::Float:
        if (f.unit_range) add_sl_float(f.label, offset, 0, 1);
        else add_sl_float(f.label, offset, 0, 0);
        break;
      case Kind::Long:
        add_sl_long(f.label, offset, 0, 0);
        break;
      case Kind::Short:
        add_sl_short(f.label, offset, 0, 0);
        break;
      case Kind::Pixel:
        add_sl_Pixel(f.label, offset);
        break;
      case Kind::Font:
        add_sl_string_block(f.label, offset, kFontField);
        break;
    }
    const Slot s = SlotOf(f, v);
    if (session_get_bytes(channel, s.at, s.size, s.kind) != kReadOk) {
      ok = false;
      return;
    }
  }
}

bool Play(session_channel* channel, token_header* header) {
  TokenValues v;
  // The values are read before the layer is looked up, so a token with no text layer to act on is
  // still consumed and playback goes on.
  if (!ReadValues(channel, header, v)) return false;
  canvas* doc;
  text_cruiser* t;
  if (!text_layer_active(doc, t)) return true;
  CFont* font = translate_font_name(v.font);
  // An unknown font leaves the layer's own font in place while the other settings still change.
  v.p.font = font ? font : t->text->font;
  swap_text_parameters(t, v.p);
  text_object(t)->TotalUpdate();
  text_object(t)->RedrawFloater();
  // Records what the layer now holds rather than the values read, so after a font fallback the
  // token names the font in use.
  rec_text_parameter_change(t);
  host_mask_list_reset();
  host_flo_reset(false);
  host_menu_update();
  return true;
}

}  // namespace

void rec_text_parameter_change(text_cruiser* text) { Record(nullptr, text); }

void rec_text_parameter_change_direct(session_channel* channel, text_cruiser* text) {
  // Without this test a null channel would reach Write as the request to record everywhere.
  if (channel) Record(channel, text);
}

bool proc_text_parameter_change(short mode, session_channel* channel, token_header* header, char** text,
                                bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(short(kTextParameterToken), proc_text_parameter_change);
      return true;
    case kHandlerParseText:
      return Parse(channel, text);
    case kHandlerPrintText: {
      TokenValues v;
      if (!ReadValues(channel, header, v)) return false;
      script_output(Printed(v).c_str());
      return true;
    }
    case kHandlerPlayBack:
      return Play(channel, header);
    case kHandlerEditorElement: {
      TokenValues v;
      bool ok = true;
      List(channel, v, ok);
      return ok;
    }
    default:
      return true;
  }
}

std::span<const script_handler> text_script_handlers() {
  // Static storage keeps the returned span valid after the call.
  static constexpr script_handler kHandlers[] = {
      proc_type_character, proc_text_backspace,        proc_text_char,        proc_text_delete,
      proc_text_to_layers, proc_text_to_shapes,        proc_text_cut,         proc_text_paste,
      proc_text_clear,     proc_text_parameter_change, proc_text_curve_change};
  return kHandlers;
}
