/*
 * Moves the four transfer tables between the global tables, token payloads and script text, and
 * runs a brightness and contrast change without a dialog. Token and text keep the same table
 * order: red, green, blue, alpha. Parsing puts a token only once all four blocks have been read.
 * Playback loads the token's tables into the global ones, applies them, records them and then
 * resets the globals. The brightness path instead composes the global tables from temporary
 * curves.
 */
#include "effects/tonal/CorrectionToken.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "effects/core/EffectsState.h"
#include "effects/core/TransferTables.h"
#include "effects/tonal/BrightnessContrast.h"
#include "effects/tonal/CorrectionCurves.h"
#include "effects/tonal/TonalRun.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr int kEntries = 256;
constexpr int kLineBytes = 32;
using Tables = std::array<std::array<uint8_t, kEntries>, 4>;

// The pointers are read anew at each call, so callers first check that the tables exist or set
// them up.
std::array<uint8_t*, 4> GlobalTables() {
  return {transfer_table_red, transfer_table_green, transfer_table_blue, transfer_table_alpha};
}

void PutToken(session_channel* channel, const std::array<const uint8_t*, 4>& tables) {
  // The length counts the header as well: four tables of 256 bytes make 1024, and 8 more give
  // 1032.
  token_header h{kTokenCorrectColors, 0, kCorrectColorsLength};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  for (const uint8_t* t : tables) token_put_to(channel, t, kEntries, kValueBytes);
}

// All four tables or none: a token cut short leaves `out` as it was.
bool ReadTables(session_channel* channel, Tables& out) {
  Tables read;
  for (auto& t : read)
    if (session_get_bytes(channel, t.data(), kEntries, kValueBytes) != kReadOk) return false;
  out = read;
  return true;
}

}  // namespace

void rec_color_correction() {
  if (!transfer_table_red) return;
  const auto g = GlobalTables();
  PutToken(nullptr, {g[0], g[1], g[2], g[3]});
}

void hex_script_curve(const uint8_t* table) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int line = 0; line < kEntries / kLineBytes; ++line) {
    // The prefix fills 12 characters, 32 bytes become 64 digits, and the last two places take the
    // line end and the terminating zero. A byte of 0x3F comes out as "3F", high digit first.
    char out[12 + 2 * kLineBytes + 2] = "  hex_data  ";
    char* p = out + 12;
    for (int i = line * kLineBytes; i < (line + 1) * kLineBytes; ++i) {
      *p++ = kDigits[table[i] >> 4];
      *p++ = kDigits[table[i] & 0xF];
    }
    *p++ = kScriptLineEnd;
    *p = 0;
    script_output(out);
  }
}

bool parse_correction_curve(char** text, uint8_t* buffer) {
  (void)text;  // the block is on the lines after the keyword's
  std::array<uint8_t, kEntries> read{};
  int count = 0;
  char line[kScriptLineBuffer];
  // The count runs on across lines until 256 bytes are in, so lines need not hold 32 each; one
  // without any pair just leads to the next.
  while (count < kEntries) {
    char* cursor = nullptr;
    if (!continuation_line(&cursor, line, "hex_data")) return false;
    for (;;) {
      const char c = skwhit(&cursor);
      if (c == kScriptLineEnd || c == 0) break;
      unsigned char byte = 0;
      if (!gethexbyte(&cursor, &byte)) {
        set_script_parse_error(kParseErrorControlCharacter);
        return false;
      }
      // Past the table's end the block is wrong, whatever follows.
      if (count == kEntries) {
        set_script_parse_error(kParseErrorSizeOutOfRange);
        return false;
      }
      read[size_t(count++)] = byte;
    }
    if (!assure_eol(&cursor)) return false;
  }
  // The caller's buffer is first touched here, so a block that fails part of the way leaves it
  // unchanged.
  std::copy(read.begin(), read.end(), buffer);
  return true;
}

bool proc_color_correction(short op, session_channel* channel, token_header*, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("correct_colors", proc_color_correction);
      register_token(kTokenCorrectColors, proc_color_correction, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      if (!assure_eol(text)) return false;
      Tables t;
      for (auto& table : t)
        if (!parse_correction_curve(text, table.data())) return false;
      PutToken(channel, {t[0].data(), t[1].data(), t[2].data(), t[3].data()});
      return true;
    }
    case kHandlerPrintText: {
      Tables t;
      if (!ReadTables(channel, t)) return false;
      script_output("correct_colors\n");
      for (const auto& table : t) hex_script_curve(table.data());
      return true;
    }
    case kHandlerPlayBack: {
      Tables t;
      if (!ReadTables(channel, t)) return false;
      if (!transfer_table_red && !setup_transfer_tables()) return false;
      // Fetched after the setup above, because before it the global pointers may still be null.
      const auto g = GlobalTables();
      for (size_t k = 0; k < 4; ++k) std::copy(t[k].begin(), t[k].end(), g[k]);
      unity_transfer = false;
      const bool done = effects::apply_correction(short(kTokenCorrectColors), true);
      // A stop makes this token fail and go unrecorded. The flag is cleared so that it is not
      // taken for a stop of a later command.
      if (effects::aborted) {
        effects::aborted = false;
        set_unity_transfer();
        return false;
      }
      // Recording copies the global tables, so it must come before reset_to_unity, or the recorded
      // token would no longer hold this correction.
      if (done) rec_color_correction();
      reset_to_unity();
      if (canvas* doc = canvas::main_buffer) {
        Rect whole{0, 0, doc->height, doc->width};
        inval_picture_rect(doc, &whole);
      }
      return true;
    }
    default:
      return true;
  }
}

void do_brightness_contrast(short brightness_value, short contrast_value) {
  CorrectionCurvesState& s = correction_curves();
  if (!canvas::main_buffer) return;
  if (!transfer_table_red && !setup_transfer_tables()) return;
  std::array<cc_rec, 4> owned{};
  const auto kept = s.curves;
  // The shared state points at local records from here on. The earlier returns lie before this
  // swap; past it, the pointers must be put back before the function ends, or they would refer to
  // dead stack memory.
  for (size_t i = 0; i < 4; ++i) s.curves[i] = &owned[i];
  init_cc_file(canvas::main_buffer);
  // The mode is used as an index into four records, so a value outside 0..3 falls back to the
  // master curve.
  const short mode = s.cc_color_mode >= 0 && s.cc_color_mode < 4 ? s.cc_color_mode : kCurveMaster;
  cc_rec& c = owned[size_t(mode)];
  c.brightness = uint16_t(brightness_value);
  c.contrast = contrast_value;
  set_bc_curve(&c);
  comp_screen_transfer();
  effects::apply_correction(0, true);
  s.curves = kept;
}
