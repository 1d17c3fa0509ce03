/*
 * Records, prints and plays back the script tokens for papers: the grain position, the change of
 * paper, a paper's own bytes and five settings. Each handler serves four modes: it registers
 * itself, parses a text line into a token, prints a token as text, or plays it back. The rec_
 * functions write tokens directly, and print and playback read them the same way whether they came
 * from recording or from text. Playing back a position, a paper change or a setting records it
 * again, while a paper body only adds the paper to the library.
 */
#include "materials/papers/PaperTokens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

#include "documents/byteorder/ResourceByteOrder.h"
#include "materials/LibraryBrowser.h"
#include "materials/portfolios/LibraryTokenBodies.h"
#include "materials/MaterialHooks.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperChoice.h"
#include "materials/papers/PaperLibrary.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/NamedTokens.h"
#include "scripting/Playback.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptPrinters.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/Recorders.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptVersion.h"
#include "scripting/ScriptingState.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// A body token carries its two names besides the body.
constexpr std::uint32_t kPayloadLimit = std::uint32_t(kPaperBodyLimit) + 1024;

constexpr short kLongest = 30000;
constexpr short kRequirementsChange = 0x201, kRequirementsBody = 0x1;

// Goes into the token as raw memory, three shorts or 6 bytes, which is the size
// grain_position_header adds; a new field must change both.
struct GrainPosition {
  short oper = 0;
  short row = 0;
  short column = 0;
};

token_header grain_position_header() { return token_header{kTokenGrainPosition, 0, kTokenHeaderSize + 6}; }

constexpr unsigned long kPaperItemCode = 0x515A5047;  // 'QZPG'
constexpr short kAlertNoMemory = 11;

// The body's bytes as they stand in the token (file order).
void put_body(session_channel* channel, const std::string& library, const std::string& paper,
              const std::vector<std::uint8_t>& fileOrder) {
  put_named_body(channel, kTokenPaperBody, {library, paper}, fileOrder);
}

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
      register_token(kTokenGrainPosition, proc_grain_position_change, kRequirementsBody);
      return true;
    case kHandlerParseText: {
      GrainPosition p;
      if (!kw_short(text, "oper", &p.oper, 0, 2) || !kw_short(text, "row", &p.row, 0, kLongest)) return false;
      // Printed scripts say "column"; older ones "col".
      if (!kw_optional(text, "column") && !kw_next(text, "col")) return false;
      if (!kw_short(text, nullptr, &p.column, 0, kLongest) || !assure_eol(text)) return false;
      token_header h = grain_position_header();
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      token_put_inner(channel, &p, sizeof p, kValueShorts);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      GrainPosition p;
      if (session_get_bytes(channel, &p, sizeof p, kValueShorts)) return false;
      if (mode == kHandlerPrintText) {
        char line[96];
        std::snprintf(line, sizeof line, "grain_position oper %d row %d column %d\n", p.oper, p.row,
                      p.column);
        script_output(line);
        return true;
      }
      // Only row and column move the grain; oper is just passed on to the new record.
      grain_row_org = p.row;
      grain_col_org = p.column;
      rec_grain_position_change(p.oper, p.row, p.column);
      return true;
    }
    default:
      return true;
  }
}

namespace {

constexpr LibraryChangeToken kPaperChange{"texture", kTokenPaperChange, Common2Mac_grain_library,
                                          kPayloadLimit, kAlertNoMemory};
constexpr LibraryBodyToken kPaperBody{"paper_body",
                                      kTokenPaperBody,
                                      Common2Mac_grain_library,
                                      std::int32_t(kPaperBodyLimit),
                                      kPayloadLimit,
                                      kAlertNoMemory,
                                      [] { material_stop_alert(kAlertNoMemory); }};

void put_change(session_channel* channel, const std::string& library, const std::string& paper) {
  put_names_token(channel, kTokenPaperChange, {library, paper});
}

}  // namespace

// Records the change by names alone. With the shipped pair, "Papers.pap" is recorded as "Papers";
// a name that is in no pair goes in unchanged.
void rec_paper_change_direct(session_channel* channel, const std::string& library, const std::string& paper) {
  std::string name = library;
  Common2Mac_grain_library(name);
  put_change(channel, name, paper);
}

// When scripts must be self-contained, the paper's bytes are recorded ahead of the change, so that
// playback can add the paper before it is asked to switch to it. If the bytes cannot be had,
// neither token is recorded.
void rec_paper_change(const std::string& library, const std::string& paper) {
  if (scripting_state().script_fully_self_contained) {
    // The list is asked first because get_paper_handle_by_name shows a message for a missing
    // paper.
    const std::vector<std::string> names = paper_names();
    // A paper the library lacks is recorded by name alone.
    if (std::find(names.begin(), names.end(), paper) != names.end()) {
      char** item = get_paper_handle_by_name(paper);
      if (!item) {
        material_stop_alert(kAlertNoMemory);
        return;
      }
      const std::vector<std::uint8_t> bytes(*item, *item + GetHandleSize(item));
      FullDisposeHandle(item);
      std::string name = library;
      Common2Mac_grain_library(name);
      rec_paper_body(nullptr, name, paper, bytes);
    }
  }
  rec_paper_change_direct(nullptr, library, paper);
}

// Playback first checks that the library holds the paper, then switches library if needed, then
// paper, then records the outcome. The library has to come before the paper, since papers are
// looked up in whichever library is open.
bool proc_paper_change(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("texture", proc_paper_change);
      register_token(kTokenPaperChange, proc_paper_change, kRequirementsChange);
      return true;
    case kHandlerParseText:
      return parse_library_change(kPaperChange, channel, text);
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::string names[2];
      if (!read_library_change(kPaperChange, mode == kHandlerPrintText, channel, header, names)) return false;
      if (mode == kHandlerPrintText) return true;
      if (pre_ver7_script_playing(text)) return stop_library_playback();
      // Taken before open_grain_file can change the path: the wanted library is looked for beside
      // the one open now.
      const std::string folder = std::filesystem::path(paper_library.path).parent_path().string();
      std::string paper = names[1];
      // Check-only, with no item: a missing paper is not added here, nor does it raise the
      // damaged-item alert.
      if (!assure_paper(true, names[0], folder, paper, {})) {
        // The user may go on with the paper that is current.
        if (!handle_lost_lib_item(kLibraryKindPapers, paper, 0)) return stop_library_playback();
        return true;
      }
      is_legacy_paper(paper);
      // Both names are compared in common form, so "Papers" in the script and "Papers.pap" open
      // count as one library and no file is opened again.
      std::string wanted = names[0], open = GetGrainFileName();
      Mac2Common_grain_library(wanted);
      Mac2Common_grain_library(open);
      if (wanted != open) {
        if (!library_name_is_safe(names[0]) || !open_grain_file(folder + "/" + names[0]))
          return stop_library_playback();
        change_paper_lib();
      }
      // A paper that is already current is not selected again. The recovering flag is up only
      // while the switch runs and must come down after it.
      if (paper != GetCurrentGrainName()) {
        materials_state.recovering_grain = true;
        goto_texture_by_key(paper);
        materials_state.recovering_grain = false;
      }
      // Records the library and paper that are now current, not the names the token carried.
      rec_paper_change(GetGrainFileName(), GetCurrentGrainName());
      return true;
    }
    default:
      return true;
  }
}

// Takes native order and swaps a copy into file order, so the caller's bytes stay as they were and
// the token does not depend on the machine.
void rec_paper_body(session_channel* channel, const std::string& library, const std::string& paper,
                    const std::vector<std::uint8_t>& item) {
  std::vector<std::uint8_t> fileOrder = item;
  ByteSwapper(0, kPaperItemCode, long(fileOrder.size()), reinterpret_cast<char*>(fileOrder.data()));
  put_body(channel, library, paper, fileOrder);
}

// Playback adds the paper but does not select it; that is left to a "texture" token, which
// rec_paper_change records right after the body.
bool proc_paper_body(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("paper_body", proc_paper_body);
      register_token(kTokenPaperBody, proc_paper_body, kRequirementsBody);
      return true;
    case kHandlerParseText:
      return parse_library_body(kPaperBody, channel, text);
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::vector<std::uint8_t> data;
      std::string names[2];
      if (!read_library_body(kPaperBody, mode == kHandlerPrintText, channel, header, names, data))
        return false;
      if (mode == kHandlerPrintText) return true;
      // Without an open library there is no folder to add the paper to.
      if (paper_library.path.empty()) return false;
      // The reverse of the swap in rec_paper_body (1 here, 0 there), because assure_paper checks
      // the item in native order.
      ByteSwapper(1, kPaperItemCode, long(data.size()), reinterpret_cast<char*>(data.data()));
      const std::string folder = std::filesystem::path(paper_library.path).parent_path().string();
      // assure_paper checks the item as loading does: a damaged one adds nothing and fails the token.
      return assure_paper(false, names[0], folder, names[1], data);
    }
    default:
      return true;
  }
}

namespace {

// The paper's settings as parameter changes: the two toggles carry 0 or 1, the three sliders a
// 16.16 value that is printed as a decimal number.
struct PaperParameter {
  short number;
  const char* keyword;
  // Chooses the width of the stored value: a long when set, a short otherwise. Recording and
  // reading must agree on it.
  bool is_long;
  void (*apply)(std::int32_t value, char** text);
};

// Loads the current paper by name again so that the grain is rebuilt with the new setting. The
// three sliders call this after their setter; the two toggles do without it.
void reload_grain() { load_fill_pattern(GetCurrentGrainName()); }

void apply_inverted(std::int32_t value, char**) { set_grain_inverted(short(value)); }
void apply_directional(std::int32_t value, char**) { set_directional_grain(value != 0); }
void apply_scale(std::int32_t value, char** text) {
  // A script played back scaled paints on a canvas of another size: the paper scales with it.
  const playback_state* state = playback_of(text);
  // scale_x is 16.16 too: a value of 65536 (1.0) at a scale_x of 32768 (0.5) becomes 32768. The
  // product is 2147483648, one above the largest 32-bit signed value, hence the 64-bit step.
  if (state && state->map_coordinates) value = std::int32_t(std::int64_t(value) * state->scale_x / 65536);
  set_paper_scale(value);
  reload_grain();
}
void apply_contrast(std::int32_t value, char**) {
  set_paper_contrast(value);
  reload_grain();
}
void apply_brightness(std::int32_t value, char**) {
  set_paper_brightness(value);
  reload_grain();
}

constexpr PaperParameter kPaperParameters[] = {
    {kParameterGrainInverted, "grain_inverted", false, apply_inverted},
    {kParameterDirectionalGrain, "directional_grain", false, apply_directional},
    {kParameterPaperScale, "scale_slider", true, apply_scale},
    {kParameterPaperContrast, "paper_contrast_slider", true, apply_contrast},
    {kParameterPaperBrightness, "paper_brightness_slider", true, apply_brightness},
};

// One body serves all rows of the table. `self` is the instantiation that called, because
// registration needs a handler function for the parameter's number.
bool handle_parameter(const PaperParameter& p, script_handler self, short mode, session_channel* channel,
                      char** text) {
  switch (mode) {
    case kHandlerRegister:
      register_parameter_row(p.number, self);
      return true;
    case kHandlerParseText:
      return p.is_long ? input_long_parameter(channel, *text, p.number, kSliderDecimal)
                       : input_checkbox(channel, *text, p.number);
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::int32_t value = 0;
      if (p.is_long) {
        std::uint32_t raw = 0;
        if (session_get_long(channel, &raw) != kReadOk) return false;
        // The stream hands over unsigned bits; the cast brings back a negative value, 0xFFFF0000
        // as -65536 or -1.0.
        value = std::int32_t(raw);
      } else {
        std::int16_t raw = 0;
        if (session_get_short(channel, &raw) != kReadOk) return false;
        value = raw;
      }
      if (mode == kHandlerPrintText) {
        p.is_long ? output_slider_change(p.keyword, value, kSliderDecimal)
                  : output_check_box(p.keyword, short(value));
        return true;
      }
      p.apply(value, text);
      // Recorded again with what the paper now holds.
      if (p.is_long) rec_long_parameter_change(p.number, value);
      else rec_short_parameter_change(std::uint16_t(p.number), std::int16_t(value));
      return true;
    }
    default:
      return true;
  }
}

// A handler's arguments do not say which row is meant, so the row index is a template argument and
// each index gives a function of its own.
template <std::size_t I>
bool proc_paper_parameter(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_parameter(kPaperParameters[I], proc_paper_parameter<I>, mode, channel, text);
}

}  // namespace

std::span<const script_handler> paper_script_handlers() {
  // Static, because the returned span only points at the array.
  static constexpr script_handler kHandlers[] = {
      proc_grain_position_change, proc_paper_change,       proc_paper_body,         proc_paper_parameter<0>,
      proc_paper_parameter<1>,    proc_paper_parameter<2>, proc_paper_parameter<3>, proc_paper_parameter<4>,
  };
  // A sixth row stops the build here, as a reminder that the list above needs a handler for it
  // too.
  static_assert(std::size(kPaperParameters) == 5);
  return kHandlers;
}
