/*
 * Shows the rows of one script of the script data file and changes that script in place. A click
 * becomes a row index, which leads to a changed selection, an opened row or a value dialog whose
 * result is written back at the row's offset. Selection marks belong to the script's rows, so
 * finding the selection means walking the script again, through the shared collected() rows. Edits
 * move the offsets behind them, which is why rows are read afresh afterwards. Commands finish with
 * scr_reset, which redraws if asked and then renews the selection state and the menus.
 */
#include "scripting/listeditor/ScriptListEditor.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "framework/IndexString.h"
#include "platform/menus/LegacyMenuIds.h"
#include "platform/menus/Menu.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/ScriptErrors.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/listeditor/ScriptListLookups.h"
#include "scripting/sessions/ScriptBytes.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/sessions/ScriptFileSession.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr short kReadScript = 1;
constexpr short kOnOffTexts = 400, kOffText = 107, kOnText = 108, kColourFormat = 109;

// Only command and parameter rows are opened by a click, copied or cleared; value rows are passed
// over there.
bool carries_marks(const script_list_element& row) {
  return row.kind == kSlCommand || row.kind == kSlParameter;
}

bool script_shown() { return script_list_model().current_script != kNoCurrentScript; }

void beep() {
  if (scripting_hooks().beep) scripting_hooks().beep();
}

void redraw_list() {
  if (script_session_hooks().redraw_script_list) script_session_hooks().redraw_script_list();
}

void redraw_row(const script_list_element& row, short index) {
  if (script_session_hooks().draw_script_element) script_session_hooks().draw_script_element(&row, index);
}

// Ends the session before freeing the channel, so that every early return of a function holding a
// Channel closes it properly.
struct ChannelCloser {
  void operator()(session_channel* channel) const {
    session_term(channel);
    delete channel;
  }
};
using Channel = std::unique_ptr<session_channel, ChannelCloser>;

// A channel on the script shown; a writer when asked.
Channel open_current(bool writer) {
  if (!script_shown()) return nullptr;
  unsigned char name[256];
  Channel channel(session_init(kStorageScriptFile, static_cast<short>(script_list_model().current_script),
                               kReadScript, name));
  // The session is opened the same way for both uses; this flag is what makes the channel a
  // writer.
  if (channel && writer) channel->flags |= kChannelWriter;
  return channel;
}

std::string pascal_text(const unsigned char* p) {
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

std::string indexed_text(short list, short index) {
  unsigned char text[256] = {};
  GetIndexString(text, list, index);
  return pascal_text(text);
}

std::string format(const char* form, double value) {
  char text[64];
  std::snprintf(text, sizeof text, form, value);
  return text;
}

// Every row of the script, in order (a walk at a time: the lookups below collect first and act after).
std::vector<script_list_element>& collected() {
  // One shared buffer that each walk_rows clears and fills again. References into it do not
  // outlive the next walk, so a caller that needs the rows longer takes a copy.
  static std::vector<script_list_element> rows;
  return rows;
}
short collect_row(script_list_element* element, short) {
  collected().push_back(*element);
  return 0;
}
short walk_rows(bool writable = false) {
  collected().clear();
  if (!script_shown()) return 0;
  return for_all_script_list_elements(static_cast<short>(script_list_model().current_script), collect_row, 1,
                                      writable);
}

// The first and last selected rows; false when none is.
bool selected_span(short* first, short* last) {
  // Gaps are not reported: with rows 2, 3 and 5 selected the span is 2 to 5.
  walk_rows();
  *first = *last = -1;
  for (std::size_t i = 0; i < collected().size(); ++i)
    if (collected()[i].flags & kSlSelected) {
      if (*first < 0) *first = static_cast<short>(i);
      *last = static_cast<short>(i);
    }
  return *first >= 0;
}

short count_rows() { return number_of_script_elements(); }

void deselect_all() {
  ScriptListEditor& editor = script_list_editor();
  // While the flag is set scr_reset returns at once, so deselecting row by row cannot redraw the
  // list each time. The former value is put back rather than false, in case a caller had already
  // set it.
  const bool keep = editor.dont_scr_reset;
  editor.dont_scr_reset = true;
  deselect_all_script_elements(0);
  editor.dont_scr_reset = keep;
}

// Reads at the channel's present position, so the caller must have addressed row.offset first. The
// row's kind decides the width read and whether the result lands in integer, real or text.
bool read_value(session_channel* channel, const script_list_element& row, ScriptRowValue& value) {
  switch (row.kind) {
    case kSlCharCheckBox: {
      std::uint8_t byte = 0;
      if (session_get_bytes(channel, &byte, 1, kValueBytes) != kReadOk) return false;
      value.integer = byte;
      return true;
    }
    case kSlCheckBox:
    case kSlRadioButtons:
    case kSlPopup:
    case kSlShort:
    case kSlSliderShort: {
      std::int16_t v = 0;
      if (session_get_bytes(channel, &v, 2, kValueShorts) != kReadOk) return false;
      value.integer = v;
      return true;
    }
    case kSlSliderUShort: {
      // Differs from the signed case above only in range: the bytes 0xFFFF give 65535 here and -1
      // there.
      std::uint16_t v = 0;
      if (session_get_bytes(channel, &v, 2, kValueShorts) != kReadOk) return false;
      value.integer = v;
      return true;
    }
    case kSlSliderFixed:
    case kSlFixed:
    case kSlLong:
    case kSlFract:
    case kSlPixel: {
      std::int32_t v = 0;
      if (session_get_bytes(channel, &v, 4, kValueLongs) != kReadOk) return false;
      value.integer = v;
      return true;
    }
    case kSlSliderDouble:
    case kSlDouble: {
      double d = 0;
      if (session_get_bytes(channel, &d, sizeof d, kValueExtended) != kReadOk) return false;
      value.real = d;
      return true;
    }
    case kSlSliderFloat:
    case kSlFloat: {
      // The float travels as a 32-bit long and only its bits are reinterpreted, so no numeric
      // conversion takes place.
      std::uint32_t bits = 0;
      if (session_get_bytes(channel, &bits, 4, kValueLongs) != kReadOk) return false;
      value.real = std::bit_cast<float>(bits);
      return true;
    }
    case kSlPascalString: {
      // Without at least one byte there is no length byte to look at below.
      if (row.size < 1) return false;
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(row.size));
      if (session_get_bytes(channel, bytes.data(), row.size, kValueBytes) != kReadOk) return false;
      // The length byte is not taken beyond the row: 4 bytes starting with a length of 9 give 3
      // characters.
      const std::size_t length = std::min<std::size_t>(bytes[0], bytes.size() - 1);
      value.text.assign(reinterpret_cast<const char*>(bytes.data() + 1), length);
      return true;
    }
    default:
      return false;
  }
}

// The counterpart of read_value, again at the channel's present position. Strings are refused here
// because their size may change; write_string handles them.
bool put_value(session_channel* channel, const script_list_element& row, const ScriptRowValue& value) {
  switch (row.kind) {
    case kSlCharCheckBox: {
      const std::uint8_t byte = static_cast<std::uint8_t>(value.integer);
      return session_put_bytes(channel, &byte, 1, kValueBytes) == kReadOk;
    }
    case kSlCheckBox:
    case kSlRadioButtons:
    case kSlPopup:
    case kSlShort:
    case kSlSliderShort:
    case kSlSliderUShort: {
      // Signed and unsigned kinds share this path since the low 16 bits are the same for both: -1
      // is stored as 0xFFFF, which read_value turns back into -1 for a signed kind.
      const std::uint16_t v = static_cast<std::uint16_t>(value.integer);
      return session_put_bytes(channel, &v, 2, kValueShorts) == kReadOk;
    }
    case kSlSliderFixed:
    case kSlFixed:
    case kSlLong:
    case kSlFract:
    case kSlPixel:
      return session_put_bytes(channel, &value.integer, 4, kValueLongs) == kReadOk;
    case kSlSliderDouble:
    case kSlDouble:
      return session_put_bytes(channel, &value.real, sizeof value.real, kValueExtended) == kReadOk;
    case kSlSliderFloat:
    case kSlFloat: {
      // The value is narrowed to a float first, so digits beyond its precision are lost.
      const std::uint32_t bits = std::bit_cast<std::uint32_t>(static_cast<float>(value.real));
      return session_put_bytes(channel, &bits, 4, kValueLongs) == kReadOk;
    }
    default:
      return false;
  }
}

// A length-prefixed string padded to an even size.
std::vector<std::uint8_t> padded_string(const std::string& text) {
  const std::size_t length = std::min<std::size_t>(text.size(), 255);
  // Counts the length byte and rounds up to even: 3 characters take 4 bytes, 4 take 6, and an
  // empty string takes 2.
  std::vector<std::uint8_t> bytes((length + 2) & ~std::size_t{1}, 0);
  bytes[0] = static_cast<std::uint8_t>(length);
  std::memcpy(bytes.data() + 1, text.data(), length);
  return bytes;
}

// Overwrites a string row; a string of another padded size moves the rest of its token and
// changes the token's length by the difference.
bool write_string(const script_list_element& row, short index, const std::string& text) {
  const std::vector<std::uint8_t> bytes = padded_string(text);
  // Zero means the new string fits the old space exactly; then neither the token header nor the
  // bytes behind the row are touched.
  const long difference = static_cast<long>(bytes.size()) - row.size;
  const long header_at = difference ? get_token_header_offset(index) : -1;
  if (difference && header_at < 0) return false;
  Channel channel = open_current(true);
  if (!channel) return false;
  if (difference) {
    token_header header;
    if (!session_address(channel.get(), static_cast<std::int32_t>(header_at)) ||
        session_get_bytes(channel.get(), &header, sizeof header, kValueHeader) != kReadOk)
      return false;
    // Going from "abc" (4 bytes) to "abcdef" (8 bytes) gives a difference of 4, which the token's
    // length grows by; a shorter string makes the difference negative and the length shrinks.
    header.length = static_cast<std::uint32_t>(static_cast<long>(header.length) + difference);
    if (!session_address(channel.get(), static_cast<std::int32_t>(header_at)) ||
        session_put_bytes(channel.get(), &header, sizeof header, kValueHeader) != kReadOk)
      return false;
    // This only makes the space the right size. When growing, the start of the new string serves
    // as filler for the inserted bytes; when shrinking, bytes are taken from the front of the old
    // string. The write below then covers the whole space with the new string.
    const bool moved = difference < 0
                           ? delete_session_bytes(channel.get(), row.offset, -difference)
                           : insert_session_bytes(channel.get(), row.offset,
                                                  reinterpret_cast<const char*>(bytes.data()), difference);
    if (!moved) return false;
  }
  return session_address(channel.get(), row.offset) &&
         session_put_bytes(channel.get(), bytes.data(), static_cast<std::int32_t>(bytes.size()),
                           kValueBytes) == kReadOk;
}

void edit_row(short index) {
  script_list_element row;
  if (!get_indexed_script_element(index, &row)) return;
  if (row.kind == kSlCommand || row.kind == kSlWordString || row.kind == kSlParameter ||
      row.kind == kSlStringBlock)
    return;
  ScriptRowValue value;
  if (!read_script_row_value(row, value)) return;
  ScriptSessionHooks& hooks = script_session_hooks();
  // Without a value dialog, or when the user cancels it, the script is left as it was.
  if (!hooks.edit_script_value || !hooks.edit_script_value(&row, &value)) return;
  write_script_row_value(row, index, value);
  // The row is fetched again because a string may have changed its size; drawing the old copy
  // would show stale data.
  if (get_indexed_script_element(index, &row)) redraw_row(row, index);
}

// Compares a click with the one before it and then remembers it, whatever the answer. A double
// click needs the same row, a short enough interval and less than 3 pixels of movement in each
// direction.
bool is_double_click(short index, short h, short v, std::uint32_t when) {
  ScriptListEditor& editor = script_list_editor();
  const bool twice = editor.last_scr_click_index == index &&
                     when - editor.last_scr_click_time <= kScrDoubleClickTicks &&
                     std::abs(h - editor.last_scr_click_h) < 3 && std::abs(v - editor.last_scr_click_v) < 3;
  editor.last_scr_click_time = when;
  editor.last_scr_click_index = index;
  editor.last_scr_click_h = h;
  editor.last_scr_click_v = v;
  return twice;
}

// The walk procedure of a paused playback: the old playback row loses its selection, the first row
// at or behind the playing position takes it.
struct PausedWalk {
  // The walk procedure gets only the row and its index, so the position looked for, the former row
  // and the result are passed through this global. It must be set afresh before each walk.
  std::int32_t position = 0;
  short previous = -1;
  short found = -1;
} g_paused;

short paused_proc(script_list_element* element, short index) {
  // Deselecting comes first: if the playback has not left its row, the same row is selected again
  // just below.
  if (index == g_paused.previous) deselect_script_element(element, index);
  // With rows at offsets 0, 40 and 90, position 40 finds the second row and position 41 the third.
  if (g_paused.found < 0 && element->offset >= g_paused.position) {
    select_script_element(element, index);
    g_paused.found = index;
    // Asks the walk to end, as the rows behind the found one do not matter.
    script_list_model().sl_abort = true;
  }
  return 0;
}

}  // namespace

ScriptListEditor& script_list_editor() {
  static ScriptListEditor editor;
  return editor;
}

// Rows before the first displayed one get a top above the list: with a start index of 10, row 12
// lies two pitches below list_top and row 9 one pitch above it.
short scr_row_top(short list_top, std::int32_t index) {
  return static_cast<short>(list_top + (index - script_list_editor().scr_start_index) * scr_v_pitch);
}

short scr_row_x0(short list_left, const script_list_element& row) {
  return static_cast<short>(list_left + row.level * kScrIndent);
}

// A parameter row has a triangle in any case. A command has one when it is open or larger than 8
// bytes, so a closed command of 8 bytes shows none.
bool scr_row_has_triangle(const script_list_element& row) {
  return (row.kind == kSlCommand && ((row.flags & kSlOpen) || row.size > 8)) || row.kind == kSlParameter;
}

// Opens a reader for this one value and closes it on return, so no channel stays open while a
// dialog is up.
bool read_script_row_value(const script_list_element& row, ScriptRowValue& value) {
  Channel channel = open_current(false);
  return channel && session_address(channel.get(), row.offset) && read_value(channel.get(), row, value);
}

// The index matters only for strings, where a change of size must also reach the header of the
// row's token.
bool write_script_row_value(const script_list_element& row, short index, const ScriptRowValue& value) {
  if (row.kind == kSlPascalString) return write_string(row, index, value.text);
  Channel channel = open_current(true);
  return channel && session_address(channel.get(), row.offset) && put_value(channel.get(), row, value);
}

std::string script_row_value_text(const script_list_element& row) {
  if (row.kind == kSlCommand || row.kind == kSlWordString || row.kind == kSlParameter ||
      row.kind == kSlStringBlock)
    return {};
  ScriptRowValue value;
  if (!read_script_row_value(row, value)) return {};
  switch (row.kind) {
    case kSlCharCheckBox:
    case kSlCheckBox:
      return indexed_text(kOnOffTexts, value.integer ? kOnText : kOffText);
    case kSlRadioButtons:
      // first_extra is the label of value 0, the rest follow it: with first_extra 10, value 2
      // shows entry 12.
      return indexed_text(kValueLabelsList, static_cast<short>(row.first_extra + value.integer));
    case kSlPopup: {
      const platform::Menu* menu =
          platform::MenuList::instance().find(platform::current_menu_id(static_cast<short>(row.first_extra)));
      // low_limit turns the stored value into an item number: with a low limit of 1, value 0 is
      // item 1. A missing menu or item gives an empty text.
      const platform::MenuItem* item =
          menu ? menu->item(static_cast<short>(value.integer + row.low_limit)) : nullptr;
      return item ? " " + item->text : std::string();
    }
    case kSlShort:
    case kSlSliderShort:
    case kSlSliderUShort:
    case kSlLong:
      return " " + std::to_string(value.integer);
    case kSlSliderFixed:
    case kSlFixed:
      // The integer holds 16 fraction bits: 98304 shows as 1.5.
      return format(" %f", value.integer / 65536.0);
    case kSlFract:
      // Both divisions together take off 30 fraction bits: 536870912 shows as 0.5.
      return format(" %f", value.integer / 65536.0 / 16384.0);
    case kSlSliderDouble:
    case kSlDouble:
    case kSlSliderFloat:
    case kSlFloat:
      return format(" %f", value.real);
    case kSlPixel: {
      char text[256];
      const std::string form = indexed_text(kOnOffTexts, kColourFormat);
      // The program's own format of three numbers; a text that is not one shows them plainly.
      const bool usable =
          std::count(form.begin(), form.end(), '%') == 3 && form.find("%d") != std::string::npos;
      // The three numbers are the low three bytes of the pixel from high to low: 0x00FF8000 gives
      // 255, 128 and 0.
      std::snprintf(text, sizeof text, usable ? form.c_str() : " %d %d %d", (value.integer >> 16) & 0xFF,
                    (value.integer >> 8) & 0xFF, value.integer & 0xFF);
      return text;
    }
    case kSlPascalString:
      return " \"" + value.text + "\"";
    default:
      return {};
  }
}

// Returns true when the click has been dealt with, which includes the case of no script. False
// means that it fell outside the list, or that the caller should offer the context menu.
bool scr_list_click(short top, short left, short bottom, short right, short h, short v, bool shift,
                    bool control_only, std::uint32_t when) {
  if (!script_shown()) return true;
  // The last pixel column and row do not count as part of the list: with right at 200, h may be at
  // most 198.
  if (h < left || h >= right - 1 || v < top || v >= bottom - 1) return false;
  ScriptListEditor& editor = script_list_editor();
  // Whole pitches below the top are added to the first displayed row. If the pitch were 16, a
  // click 33 pixels down with a start index of 10 would hit row 12.
  const short index = static_cast<short>((v - top) / scr_v_pitch + editor.scr_start_index);
  const short count = count_rows();
  if (index < count && count > 0) {
    script_list_element row;
    if (!get_indexed_script_element(index, &row)) return true;
    if (control_only) return false;  // the context menu
    bool flipped = false;
    if (carries_marks(row)) {
      const short x0 = scr_row_x0(left, row);
      // The triangle occupies the one indent to the left of the row's text. A hit opens or closes
      // the row and then goes on to the selection below like any other click.
      if (h >= x0 - kScrIndent && h < x0) {
        toggle_open(&row);
        flipped = true;
      }
    }
    short first = -1, last = -1;
    const bool selection = selected_span(&first, &last);
    bool twice = false;
    if (shift && selection) {
      // A row directly next to the selection just joins it, so drawing that one row is enough.
      if (index == last + 1 || index == first - 1) {
        set_selected(&row);
        if (get_indexed_script_element(index, &row)) redraw_row(row, index);
      } else {
        // The first selected row is the anchor: with rows 3 to 5 selected, a click on row 9 passes
        // 3 and 9, and a click on row 1 passes 1 and 3.
        set_select_indices(std::min(first, index), std::max(first, index));
        flipped = true;  // the list is drawn again
      }
      // No row has the index -1, so the click after a shift-click cannot count as the second of a
      // double click.
      editor.last_scr_click_index = -1;
    } else {
      // A click on the only selected row changes nothing, so the second click of a double click
      // does not deselect and redraw it.
      if (!(selection && first == index && last == index && (row.flags & kSlSelected))) {
        deselect_all();
        set_selected(&row);
        if (get_indexed_script_element(index, &row)) redraw_row(row, index);
      }
      twice = is_double_click(index, h, v, when);
    }
    // The full redraw takes precedence, so two quick clicks on a triangle toggle it twice and do
    // not open the value dialog.
    if (flipped) scr_reset(true);
    else if (twice) edit_row(index);
  } else {
    // A click in the empty space below the last row clears the selection.
    deselect_all();
    redraw_list();
  }
  // Also after the last row lost its selection, so that the menus do not offer what is gone.
  scr_reset(false);
  return true;
}

// Scrolls so that row `index` becomes visible, near the middle where possible. Returns true only
// when the start index was set anew, which tells the caller to redraw.
bool accomodate_script_element(short index) {
  ScriptListEditor& editor = script_list_editor();
  if (index >= editor.scr_start_index && index < editor.scr_start_index + scr_n_displayed) return false;
  const short count = std::max<short>(count_rows(), 0);
  // Were 20 rows displayed out of 100, half would be 10: row 5 gives start 0, row 50 gives start
  // 40, and row 95, being above 90, gives start 80, the last full page.
  const short half = scr_n_displayed / 2;
  if (index < half) editor.scr_start_index = 0;
  else if (index > count - scr_n_displayed + half)
    editor.scr_start_index = std::max(0, count - scr_n_displayed);
  else editor.scr_start_index = index - half;
  return true;
}

void init_scr_list() {
  ScriptListEditor& editor = script_list_editor();
  if (!script_shown()) {
    editor.scr_start_index = 0;
  } else {
    const short count = std::max<short>(count_rows(), 0);
    // Pulls the view back after rows have gone. Were 20 rows displayed, a start of 15 with 30 rows
    // left would become 10; a list shorter than the view starts at 0.
    if (editor.scr_start_index + scr_n_displayed > count && editor.scr_start_index > 0)
      editor.scr_start_index = std::max(0, count - scr_n_displayed);
  }
}

void redo_scr_list() {
  init_scr_list();
  redraw_list();
}

// The common end of the editor's commands. Without `redo` the list is not drawn again, but the
// selection state and the menus are still renewed.
void scr_reset(bool redo) {
  ScriptListEditor& editor = script_list_editor();
  if (editor.dont_scr_reset) return;
  if (redo) redo_scr_list();
  short count = 0;
  // Set before the menus are updated, so that they can go by the present selection.
  editor.script_is_selected = script_shown() && script_element_selection(&count, nullptr, nullptr);
  if (script_session_hooks().menu_update) script_session_hooks().menu_update();
}

void new_script_btn_proc() {
  scr_file* file = GetSessionScriptFile();
  if (!file || scripting_state().session_storage_type != kStorageScriptFile) return;
  // A plain unique_ptr is enough here, as token_end below ends the recording; a Channel would
  // terminate the session a second time.
  std::unique_ptr<session_channel> channel(token_start(kStorageScriptFile, kPurposeScript));
  if (!channel) return;
  const auto* io = dynamic_cast<const ScriptFileSession*>(channel->script_file);
  const short index = io ? io->header_index() : -1;
  token_end(channel.get());
  unsigned char name[256] = {};
  // The script already exists in the file at this point, with no steps recorded by the user. If it
  // gets no name, it is deleted again and the header brought up to date.
  if (!name_new_recording(channel.get(), name)) {
    delete_last_recording(channel.get());
    sync_script_file_header(file);
    return;
  }
  set_script_name(file, index, name);
  save_blank_thumbnail(channel.get(), name);
  sync_script_file_header(file);
  flush_script_file(file);
  // The new script becomes the one shown. The scroll position and the playback row belonged to the
  // script before it and are reset with it.
  script_list_model().current_script = static_cast<std::uint16_t>(index);
  script_list_editor().scr_start_index = 0;
  script_list_editor().scr_playback_last_index = -1;
  scr_reset(true);
}

void open_script(short chosen) {
  if (chosen < 0) return;
  script_list_model().current_script = static_cast<std::uint16_t>(chosen);
  script_list_editor().scr_start_index = 0;
  script_list_editor().scr_playback_last_index = -1;
  // Counting works on the current script, so the choice has to be set first. A negative count
  // means that it cannot be listed, and the choice is taken back.
  if (count_rows() < 0) script_list_model().current_script = kNoCurrentScript;
  else deselect_all();
  scr_reset(true);
}

// The reset that follows finds no script and so also sets the scroll position to 0.
void close_script_btn_proc() {
  if (!script_shown()) return;
  script_list_model().current_script = kNoCurrentScript;
  script_list_editor().scr_playback_last_index = -1;
  scr_reset(true);
}

void copy_script_btn_proc() {
  short count = 0;
  if (!script_shown() || !script_element_selection(&count, nullptr, nullptr)) return;
  copy_script_elements();
  scr_reset(false);
}

void cut_script_btn_proc() {
  short count = 0;
  if (!script_shown() || !script_element_selection(&count, nullptr, nullptr)) return;
  // The scrap must be filled before the rows go, as copying reads their bytes from the script.
  copy_script_elements();
  clear_script_elements();
  scr_reset(true);
}

void paste_script_btn_proc() {
  ScriptListEditor& editor = script_list_editor();
  if (!script_shown() || editor.script_list_scrap_length <= 0) return;
  // A script without rows takes the scrap at offset 0. Otherwise exactly one row must be selected,
  // and the scrap goes in front of it; with none or several the place would be unclear and nothing
  // is pasted.
  long at = 0;
  if (count_rows() > 0) {
    short count = 0, first = 0;
    long first_offset = 0;
    if (!script_element_selection(&count, &first, &first_offset) || count != 1) return;
    at = first_offset;
  }
  deselect_all();
  {
    // The inner block closes the writer before scr_reset walks the script again.
    Channel channel = open_current(true);
    if (!channel) return;
    insert_session_bytes(channel.get(), at, reinterpret_cast<const char*>(editor.script_list_scrap.data()),
                         editor.script_list_scrap_length);
  }
  scr_reset(true);
}

void clear_script_btn_proc() {
  if (!script_shown()) return;
  clear_script_elements();
  scr_reset(true);
}

void select_all_script_proc() {
  if (!script_shown()) return;
  // The walk is asked to be writable because the procedure changes the marks stored in the rows.
  for_all_script_list_elements(static_cast<short>(script_list_model().current_script), sel_proc, 1, true);
  scr_reset(true);
}

void deselect_script_proc() {
  if (!script_shown()) return;
  if (count_rows() >= 0) deselect_all();
  scr_reset(true);
}

void write_to_scrap(const char* data, long count) {
  ScriptListEditor& editor = script_list_editor();
  if (count <= 0) return;
  const std::size_t used = static_cast<std::size_t>(editor.script_list_scrap_length);
  // Growth leaves spare room for the next rows: with 500 of 512 bytes used, 100 more make the size
  // 1112, the larger of 1024 and 1112. The length used must never exceed the buffer's size, since
  // this subtraction is unsigned.
  if (editor.script_list_scrap.size() - used <= static_cast<std::size_t>(count))
    editor.script_list_scrap.resize(
        std::max(editor.script_list_scrap.size() + 512, used + static_cast<std::size_t>(count) + 512));
  std::memcpy(editor.script_list_scrap.data() + used, data, static_cast<std::size_t>(count));
  editor.script_list_scrap_length += static_cast<std::int32_t>(count);
}

void copy_script_elements() {
  ScriptListEditor& editor = script_list_editor();
  editor.script_list_scrap.assign(512, 0);
  editor.script_list_scrap_length = 0;
  walk_rows();
  // A copy, so that the rows stay valid even if another walk refills the shared buffer.
  const std::vector<script_list_element> rows = collected();
  Channel channel = open_current(false);
  if (!channel) {
    editor.script_list_scrap.clear();
    return;
  }
  std::int32_t end = -1;
  std::vector<char> bytes;
  for (const script_list_element& row : rows) {
    if (!carries_marks(row) || !(row.flags & kSlSelected)) continue;
    // The scrap is one unbroken run of script bytes. With selected rows at 0 to 40, 40 to 60 and
    // 90 to 100, the first two are copied, and the third raises the alert and is left out.
    if (end >= 0 && row.offset != end) {
      show_scripting_error(kScriptErrorCopyNotContiguous);
      continue;
    }
    bytes.resize(static_cast<std::size_t>(row.size));
    if (!session_address(channel.get(), row.offset) ||
        session_get_bytes(channel.get(), bytes.data(), row.size, kValueBytes) != kReadOk) {
      // A row that cannot be read voids the whole copy, so that no half of a selection can be
      // pasted later.
      beep();
      editor.script_list_scrap.clear();
      editor.script_list_scrap_length = 0;
      return;
    }
    write_to_scrap(bytes.data(), row.size);
    end = row.offset + row.size;
  }
  // Cuts off the spare room, leaving the buffer exactly as long as its contents.
  editor.script_list_scrap.resize(static_cast<std::size_t>(editor.script_list_scrap_length));
}

void clear_script_elements() {
  // Each pass deletes one run of selected rows and then walks the script again, because the
  // deletion moved the offsets behind it. With rows 1, 2 and 5 selected, the first pass takes 1
  // and 2, the second takes the former 5, and the third finds nothing and returns.
  for (;;) {
    walk_rows();
    std::int32_t start = -1, end = -1;
    for (const script_list_element& row : collected()) {
      // Value rows are passed over rather than ending the run, so the selected commands around
      // them still go in one deletion.
      if (!carries_marks(row)) continue;
      if (row.flags & kSlSelected) {
        if (start < 0) start = row.offset;
        end = row.offset + row.size;
      } else if (start >= 0) {
        break;
      }
    }
    if (start < 0) return;
    Channel channel = open_current(true);
    if (!channel || !delete_session_bytes(channel.get(), start, end - start)) {
      // The selection would be found again: end here rather than try for ever.
      show_scripting_error(kScriptErrorPageIoFailed);
      return;
    }
  }
}

// Makes the editor follow a paused playback: shows the script being played, moves the selection to
// the row at the playing position and scrolls to it. A playback whose channel is not on the script
// data file is ignored, as its script has no index to show.
void scr_playback_paused() {
  playback_state* playing = current_playback();
  if (!playing || !playing->channel) return;
  const auto* io = dynamic_cast<const ScriptFileSession*>(playing->channel->script_file);
  if (!io) return;
  ScriptListModel& model = script_list_model();
  ScriptListEditor& editor = script_list_editor();
  // Also true when no script is shown. Resetting the playback row to -1 keeps the walk below from
  // deselecting a row by an index that belonged to another script.
  if (model.current_script != io->header_index()) {
    model.current_script = static_cast<std::uint16_t>(io->header_index());
    editor.scr_start_index = 0;
    editor.scr_playback_last_index = -1;
    if (count_rows() < 0) {
      model.current_script = kNoCurrentScript;
      scr_reset(true);
      return;
    }
    deselect_all();
    redo_scr_list();
  }
  // The position and the former playback row are handed to paused_proc here, with nothing found
  // yet.
  g_paused = PausedWalk{get_session_offset(playing->channel), editor.scr_playback_last_index, -1};
  for_all_script_list_elements(static_cast<short>(model.current_script), paused_proc, 1, true);
  // Redraws the whole list only if the found row was out of view and the list had to scroll.
  if (g_paused.found >= 0 && accomodate_script_element(g_paused.found)) scr_reset(true);
  // Stays -1 when the position lies behind the last row's offset; the next pause then has no
  // former row to deselect.
  editor.scr_playback_last_index = g_paused.found;
}
