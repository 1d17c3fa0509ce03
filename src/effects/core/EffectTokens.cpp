// The token of an effect of the frame: its settings in order after the header, big-endian, each
// with the kind of its storage; its text form "keyword name value name value ...".
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "effects/core/EffectCommand.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"

namespace effects {

namespace {

// One value as it travels: its token kind, its size in memory and in the token.
struct Travel {
  short kind;
  // Byte count in memory, handed to the token_put and session_get_bytes calls.
  int32_t size;
  // Byte count used for the token's length; it is kept apart from size because a Double takes 8
  // bytes in memory but kSaneDoubleSize in the token.
  uint32_t stored;
};

// The one table that writing, reading, measuring and listing share, so a kind changed here changes
// in all of them together.
Travel TravelOf(SettingKind kind) {
  switch (kind) {
    case SettingKind::Short:
      return {kValueShorts, 2, 2};
    case SettingKind::Long:
    case SettingKind::Fixed:
      return {kValueLongs3, 4, 4};
    case SettingKind::Float:
      return {kValueLongs4, 4, 4};
    case SettingKind::Double:
      return {kValueExtended, 8, uint32_t(kSaneDoubleSize)};
    case SettingKind::Flag:
      return {kValueBytes, 1, 1};
    case SettingKind::Colour:
      return {kValueLongs, 4, 4};
  }
  return {kValueBytes, 0, 0};
}

// Sums the stored sizes, not the memory sizes, because the result goes into the header. A Short
// and a Flag give 2 + 1 = 3, which is odd, so Padded is true and TokenLength answers the header
// size plus 4.
uint32_t ValuesLength(const EffectCommand& effect) {
  uint32_t length = 0;
  for (const EffectSetting& s : effect.settings) length += TravelOf(s.kind).stored;
  return length;
}
// Tokens keep an even length: odd values end in one pad byte.
bool Padded(const EffectCommand& effect) { return ValuesLength(effect) % 2 != 0; }
uint32_t TokenLength(const EffectCommand& effect) {
  return kTokenHeaderSize + ValuesLength(effect) + (Padded(effect) ? 1 : 0);
}
constexpr unsigned char kPad = 0;

// A value as a double, and back (Fixed settings are shown and parsed as numbers, not 16.16).
using Raw = std::array<unsigned char, 8>;

// The copies go through memcpy because raw is only a byte array, with no int or double object in
// it to read. Fixed is divided down to its real value: 0x18000 becomes 1.5.
double AsNumber(SettingKind kind, const Raw& raw) {
  switch (kind) {
    case SettingKind::Short: {
      int16_t v;
      std::memcpy(&v, raw.data(), 2);
      return v;
    }
    case SettingKind::Long: {
      int32_t v;
      std::memcpy(&v, raw.data(), 4);
      return v;
    }
    case SettingKind::Fixed: {
      int32_t v;
      std::memcpy(&v, raw.data(), 4);
      return v / 65536.0;
    }
    case SettingKind::Float: {
      float v;
      std::memcpy(&v, raw.data(), 4);
      return v;
    }
    case SettingKind::Double: {
      double v;
      std::memcpy(&v, raw.data(), 8);
      return v;
    }
    case SettingKind::Flag:
      return raw[0];
    case SettingKind::Colour: {
      uint32_t v;
      std::memcpy(&v, raw.data(), 4);
      return v;
    }
  }
  return 0;
}

Raw FromNumber(SettingKind kind, double v) {
  Raw raw{};
  switch (kind) {
    case SettingKind::Short: {
      const auto s = int16_t(std::lround(v));
      std::memcpy(raw.data(), &s, 2);
      break;
    }
    case SettingKind::Long: {
      const auto l = int32_t(std::lround(v));
      std::memcpy(raw.data(), &l, 4);
      break;
    }
    case SettingKind::Fixed: {
      // Scaling comes before rounding to keep the fraction: 0.1 gives 6553.6, stored as 6554.
      const auto f = int32_t(std::lround(v * 65536.0));
      std::memcpy(raw.data(), &f, 4);
      break;
    }
    case SettingKind::Float: {
      const auto f = float(v);
      std::memcpy(raw.data(), &f, 4);
      break;
    }
    case SettingKind::Double:
      std::memcpy(raw.data(), &v, 8);
      break;
    case SettingKind::Flag:
      // Any nonzero number becomes 1, so a flag byte of 7 in a token is set as 1.
      raw[0] = v != 0 ? 1 : 0;
      break;
    case SettingKind::Colour: {
      // llround is used because an unsigned 32-bit value may not fit a long. The mask drops the
      // top byte: 0xFF102030 is kept as 0x00102030.
      const auto c = uint32_t(std::llround(v)) & 0x00FFFFFFu;
      std::memcpy(raw.data(), &c, 4);
      break;
    }
  }
  return raw;
}

// Reads one "name value" pair from the line in the units the text shows, so a Fixed setting's
// limits are plain numbers here. Flags share the short reader, and Fixed, Float, Double and Colour
// share the double reader.
bool ParseValue(const EffectSetting& s, char** line, double* value) {
  switch (s.kind) {
    case SettingKind::Short:
    case SettingKind::Flag: {
      short v = 0;
      if (!kw_short(line, s.name, &v, short(s.min), short(s.max))) return false;
      *value = v;
      return true;
    }
    case SettingKind::Long: {
      int32_t v = 0;
      if (!kw_long(line, s.name, &v, int32_t(s.min), int32_t(s.max))) return false;
      *value = v;
      return true;
    }
    default:
      return kw_double(line, s.name, value, s.min, s.max);
  }
}

// Reads the token's values; false on a short token or one whose values its text form could not
// have given (not finite), with nothing set.
bool ReadValues(const EffectCommand& effect, session_channel* channel, std::vector<Raw>& out) {
  out.assign(effect.settings.size(), Raw{});
  for (size_t i = 0; i < effect.settings.size(); ++i) {
    const Travel t = TravelOf(effect.settings[i].kind);
    // A true result from session_get_bytes means the read failed.
    if (session_get_bytes(channel, out[i].data(), t.size, t.kind)) return false;
    // Only Float and Double can fail this. It has to come before playback's clamp, which would let
    // a NaN through because every comparison with it is false.
    if (!std::isfinite(AsNumber(effect.settings[i].kind, out[i]))) return false;
  }
  // The pad byte is consumed as well, so that the whole length given in the header has been read.
  return !Padded(effect) || !session_get_bytes(channel, nullptr, 1, kValueBytes);
}

// Lists one setting for the script editor, with offset telling where its value lies in the
// session.
void AddEditorElement(const EffectSetting& s, long offset) {
  const short label = s.label;
  switch (s.kind) {
    case SettingKind::Short:
      add_sl_short(label, offset, short(s.min), short(s.max));
      break;
    case SettingKind::Long:
      add_sl_long(label, offset, long(s.min), long(s.max));
      break;
    case SettingKind::Fixed:
      // A positive step selects the slider. Limits and step are scaled to 16.16 like the stored
      // value, so a maximum of 2.5 is passed as 163840.
      if (s.step > 0)
        add_sl_slider_fixed(label, offset, long(s.min * 65536), long(s.max * 65536), long(s.step * 65536),
                            s.display);
      else add_sl_Fixed(label, offset, long(s.min * 65536), long(s.max * 65536));
      break;
    case SettingKind::Float:
      if (s.step > 0)
        add_sl_slider_float(label, offset, float(s.min), float(s.max), float(s.step), s.display);
      else add_sl_float(label, offset, float(s.min), float(s.max));
      break;
    case SettingKind::Double:
      if (s.step > 0) add_sl_slider_double(label, offset, s.min, s.max, s.step, s.display);
      else add_sl_double(label, offset, s.min, s.max);
      break;
    case SettingKind::Flag:
      add_sl_char_check_box(label, offset);
      break;
    case SettingKind::Colour:
      add_sl_Pixel(label, offset);
      break;
  }
}

}  // namespace

// Records the settings' current values as a token. The order of effect.settings is the format:
// ReadValues and the editor listing walk the same list, so reordering it changes what existing
// tokens mean.
void rec_effect(const EffectCommand& effect) {
  // The length is worked out beforehand because the header goes out ahead of the values.
  token_header h{effect.token, 0, TokenLength(effect)};
  token_put(&h, sizeof h, kValueHeader);
  for (const EffectSetting& s : effect.settings) {
    const Travel t = TravelOf(s.kind);
    token_put(s.value, t.size, t.kind);
  }
  if (Padded(effect)) token_put(&kPad, 1, kValueBytes);
}

// Serves each script operation on this effect's token. False reports text that did not parse or a
// token that could not be read.
bool proc_effect(const EffectCommand& effect, short op, session_channel* channel, token_header*,
                 char** line) {
  switch (op) {
    case kHandlerRegister:
      // Keyword, requirements and flags as the token table has them.
      if (script_token_row(short(effect.token))) {
        register_token_row(short(effect.token), effect.handler);
        return true;
      }
      // Without a row in the token table, the keyword and the token are registered separately.
      register_keyword(effect.keyword, effect.handler);
      register_token(short(effect.token), effect.handler, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      std::vector<Raw> values;
      // Values are gathered first and the token is put only after the end of the line is checked,
      // so a bad line leaves no partial token. The effect's own settings are not touched.
      for (const EffectSetting& s : effect.settings) {
        double v = 0;
        if (!ParseValue(s, line, &v)) return false;
        values.push_back(FromNumber(s.kind, v));
      }
      if (!assure_eol(line)) return false;
      token_header h{effect.token, 0, TokenLength(effect)};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      for (size_t i = 0; i < values.size(); ++i) {
        const Travel t = TravelOf(effect.settings[i].kind);
        token_put_inner(channel, values[i].data(), t.size, t.kind);
      }
      if (Padded(effect)) token_put_inner(channel, &kPad, 1, kValueBytes);
      return true;
    }
    case kHandlerPrintText: {
      std::vector<Raw> values;
      if (!ReadValues(effect, channel, values)) return false;
      std::string text = effect.keyword;
      char field[96];
      for (size_t i = 0; i < values.size(); ++i) {
        const EffectSetting& s = effect.settings[i];
        const double v = AsNumber(s.kind, values[i]);
        // Decides whether the number is passed as a long or a double, so a setting's own print
        // format must match its kind.
        const bool whole = s.kind == SettingKind::Short || s.kind == SettingKind::Long ||
                           s.kind == SettingKind::Flag || s.kind == SettingKind::Colour;
        const char* format = s.print ? s.print : whole ? "%ld" : "%.5f";
        // The formats are the settings' own constants.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        if (whole) std::snprintf(field, sizeof field, format, long(v));
        else std::snprintf(field, sizeof field, format, v);
#pragma GCC diagnostic pop
        text += " ";
        text += s.name;
        text += " ";
        text += field;
      }
      script_output((text + "\n").c_str());
      return true;
    }
    case kHandlerPlayBack: {
      std::vector<Raw> values;
      // Everything is read before any setting is written, so a failed read leaves the settings as
      // they were.
      if (!ReadValues(effect, channel, values)) return false;
      // A token from a file takes no value its text form could not give.
      for (size_t i = 0; i < values.size(); ++i) {
        const EffectSetting& s = effect.settings[i];
        const double read = AsNumber(s.kind, values[i]);
        // A minimum above the maximum means no range, and std::clamp must not be called with such
        // limits. With limits 0 and 100, a read 150 plays as 100.
        const double v = s.played_as_is || s.min > s.max ? read : std::clamp(read, s.min, s.max);
        // Even a value played as is passes through here, so flags and colours are still
        // normalised.
        const Raw kept = FromNumber(s.kind, v);
        std::memcpy(s.value, kept.data(), size_t(TravelOf(s.kind).size));
      }
      // An effect with its own run function replaces the common do_effect.
      if (effect.run) effect.run(1);
      else do_effect(effect, 1);
      return true;
    }
    case kHandlerEditorElement:
      for (size_t i = 0; i < effect.settings.size(); ++i) {
        const EffectSetting& s = effect.settings[i];
        const Travel t = TravelOf(s.kind);
        // A setting chosen by a pop-up is listed with that pop-up's menu.
        const auto popup = std::find_if(effect.popups.begin(), effect.popups.end(),
                                        [&](const EffectPopup& p) { return size_t(p.setting) == i; });
        const auto radios = std::find_if(effect.radios.begin(), effect.radios.end(),
                                         [&](const EffectRadios& r) { return size_t(r.setting) == i; });
        // Radio buttons win when a setting has both radios and a pop-up.
        if (radios != effect.radios.end())
          add_sl_radio_buttons(s.label, get_session_offset(channel), short(radios->count));
        else if (popup != effect.popups.end())
          add_sl_popup(popup->editor_menu ? popup->editor_menu : popup->menu_id, get_session_offset(channel),
                       0);
        else AddEditorElement(s, get_session_offset(channel));
        // Steps past the value without keeping it. This must follow the element's creation, which
        // needs the offset of the value's start.
        if (session_get_bytes(channel, nullptr, t.size, t.kind)) return false;
      }
      return !Padded(effect) || !session_get_bytes(channel, nullptr, 1, kValueBytes);
    // Operations not handled here count as successful.
    default:
      return true;
  }
}

}  // namespace effects
