// The rows of the script list editor: one for each token of a script and, for a token the user
// has opened, one for each of its values. A walk over a script of the script data file hands each
// row, in list order, to a procedure; every token handler describes its values in mode 4 with the
// add_sl_ builders below. The "open" and "selected" marks of a row live in its token's header.
#pragma once

#include <array>
#include <cstdint>

#include "scripting/sessions/SessionChannel.h"

// What a row shows and edits; the value's stored size follows from the kind (see each builder).
enum ScriptListKind : std::uint16_t {
  kSlCommand = 0,        // a token row
  kSlCharCheckBox = 1,   // a byte, 0 or not
  kSlCheckBox = 2,       // a 16-bit Boolean
  kSlRadioButtons = 3,   // the chosen button, 0 based
  kSlPopup = 4,          // a menu item number
  kSlShort = 5,          // i16
  kSlSliderFixed = 6,    // 16.16
  kSlSliderDouble = 7,   // a double stored as a 12-byte extended real
  kSlSliderShort = 8,    // i16
  kSlSliderFloat = 9,    // float
  kSlFixed = 10,         // 16.16
  kSlLong = 11,          // i32
  kSlFract = 12,         // 2.30
  kSlFloat = 13,         // float
  kSlDouble = 14,        // a double stored as a 12-byte extended real
  kSlPixel = 15,         // colour 0x00RRGGBB
  kSlPascalString = 16,  // a length-prefixed string padded to an even size
  kSlWordString = 17,    // a string with a 16-bit length
  kSlParameter = 18,     // a parameter-change token row (tokens 5 and 6)
  kSlSliderUShort = 19,  // u16
  kSlStringBlock = 20,   // a block of text
};

// Row flags, mirroring the marks of the row's token.
constexpr std::uint16_t kSlOpen = 0x0001;
constexpr std::uint16_t kSlSelected = 0x0002;

// The string lists the labels come from.
constexpr short kTokenLabelsList = 22;
constexpr short kParameterLabelsList = 23;
constexpr short kValueLabelsList = 24;
constexpr short kAlternateTokenLabelsList = 26;  // tokens whose header flag word has bit 0 set

constexpr int kSlLabelLength = 63;
constexpr int kSlLevels = 8;
constexpr std::uint16_t kNoCurrentScript = 65535;

struct script_list_element {
  unsigned char label[kSlLabelLength + 1] = {};  // length-prefixed
  std::int32_t offset = 0;                       // the token header of a token row, the value of a value row
  std::int32_t size = 0;  // the whole token (a closed group: the whole group), or the value
  std::uint16_t flags = 0;
  std::uint16_t kind = kSlCommand;
  std::uint16_t level = 0;  // 1 for the script's own tokens
  std::uint16_t first_extra = 0;
  std::uint16_t second_extra = 0;
  std::int32_t low_limit = 0;
  std::int32_t high_limit = 0;
  double low_limit_real = 0;
  double high_limit_real = 0;
};

// Receives each row and its index; sets script_list_model().sl_abort to end the walk.
using script_list_proc = short (*)(script_list_element* element, short index);

struct ScriptListModel {
  std::uint16_t current_script = kNoCurrentScript;
  session_channel* scr_chan = nullptr;  // while a walk or an edit runs
  script_list_proc sl_elt_proc = nullptr;
  std::int16_t sl_index = 0;
  bool sl_abort = false;
  std::int16_t script_group_level = 0;
  std::array<bool, kSlLevels> display_element{};  // whether the rows of each level are listed
};

ScriptListModel& script_list_model();

// Walks script `script` of the current script data file; `level` is that of its own tokens
// (callers pass 1). `writable` lets procedures rewrite headers in place. The number of rows
// listed; -1 when a damaged header or a procedure ended the walk; 0 when the script cannot be
// opened.
short for_all_script_list_elements(short script, script_list_proc proc, short level, bool writable);

// Clears the record and fills label (cut to 63 characters), offset, size, kind and the level.
void new_sl_element(script_list_element* element, const unsigned char* label, long offset, long size,
                    short kind);
// Hands the row to the walk's procedure when its level is listed and numbers it.
short add_sl_term(script_list_element* element);

// Rows of the walk itself.
short add_sl_command(short token, long offset, long size, bool alternate_label, bool open, bool selected);
short add_sl_parameter(short parameter, long offset, bool is_long, bool open, bool selected);

// Value rows, each added by a handler in mode 4 just before it reads the value, `offset` being
// get_session_offset of its channel; `label` is an entry of the value labels list. A range whose
// minimum is not below its maximum is none. Each answers the row procedure's result.
short add_sl_char_check_box(short label, long offset);
short add_sl_check_box(short label, long offset);
short add_sl_radio_buttons(short first_label, long offset, short count);
short add_sl_popup(short menu_id, long offset, short item_offset);
short add_sl_short(short label, long offset, short min, short max);
short add_sl_slider_fixed(short label, long offset, long min, long max, long step, short display);
short add_sl_slider_double(short label, long offset, double min, double max, double step, short display);
short add_sl_slider_float(short label, long offset, float min, float max, float step, short display);
short add_sl_slider_short(short label, long offset, short min, short max, short display);
short add_sl_slider_ushort(short label, long offset, unsigned short min, unsigned short max,
                           unsigned short step, short display);
short add_sl_Fixed(short label, long offset, long min, long max);
short add_sl_long(short label, long offset, long min, long max);
short add_sl_Fract(short label, long offset, long min, long max);
short add_sl_float(short label, long offset, float min, float max);
short add_sl_double(short label, long offset, double min, double max);
short add_sl_Pixel(short label, long offset);
short add_sl_pascal_string(short label, long offset, short size);
short add_sl_word_string(short label, long offset, short size);
short add_sl_string_block(short label, long offset, short size);
