// The script list editor: one script of the script data file shown as a scrolling list of rows,
// opened and closed, selected (Shift for ranges), its values changed in place on a double click,
// whole tokens cut, copied and pasted through the editor's own clipboard; while a playback is
// paused, the playing script with the next token selected. The list object that draws it and takes
// its clicks lives above scripting and reaches it through these operations; what the editor needs
// of it (redrawing, the value dialogs, the menus) goes through script_session_hooks().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scripting/listeditor/ScriptListElement.h"

constexpr short scr_n_displayed = 8;  // rows shown
constexpr short scr_v_pitch = 20;     // pixels a row
constexpr short kScrIndent = 16;      // pixels a nesting level
constexpr std::uint32_t kScrDoubleClickTicks = 30;
constexpr short kScriptErrorCopyNotContiguous = 25;

struct ScriptListEditor {
  std::int32_t scr_start_index = 0;  // the first row shown
  std::int16_t scr_playback_last_index = -1;
  bool script_is_selected = false;
  bool dont_scr_reset = false;
  std::uint32_t last_scr_click_time = 0;
  std::int16_t last_scr_click_index = -1;
  std::int16_t last_scr_click_h = 0, last_scr_click_v = 0;
  std::vector<std::uint8_t> script_list_scrap;  // raw token bytes
  std::int32_t script_list_scrap_length = 0;
};

ScriptListEditor& script_list_editor();

// A row's value as the value dialogs show and take it.
struct ScriptRowValue {
  std::int32_t integer = 0;  // kinds 1 to 6, 8, 10 to 12, 15 (the colour 0x00RRGGBB)
  double real = 0;           // kinds 7, 9, 13, 14
  std::string text;          // kind 16
};

// The rows of the script shown and the level indentation: where row `index` lies in a list whose
// top left is (left, top): its top, and the left edge x0 of its indent.
short scr_row_top(short list_top, std::int32_t index);
short scr_row_x0(short list_left, const script_list_element& row);
// Whether a row shows a disclosure triangle.
bool scr_row_has_triangle(const script_list_element& row);

// The value text written behind a row's label (kinds 0, 17, 18, 20: none); the value is read from
// the script. For radio buttons the text is the whole row.
std::string script_row_value_text(const script_list_element& row);
// Reads a row's value in its stored form from the current script; false when it cannot.
bool read_script_row_value(const script_list_element& row, ScriptRowValue& value);
// Overwrites a row's value; a string of another padded size resizes its token. False on failure.
bool write_script_row_value(const script_list_element& row, short index, const ScriptRowValue& value);

// A click at (h, v) of the list whose rectangle is top, left, bottom, right; `shift` and
// `control_only` from the modifiers, `when` in ticks. False when outside the list or when the
// click asked for the context menu.
bool scr_list_click(short top, short left, short bottom, short right, short h, short v, bool shift,
                    bool control_only, std::uint32_t when);

// Scrolls so that row `index` shows; true when it scrolled.
bool accomodate_script_element(short index);

void init_scr_list();
void redo_scr_list();
void scr_reset(bool redo);

// The editor's commands; each does nothing without a script shown, except New and Open. New asks
// the name through script_session_hooks().ask_script_name; `chosen` is the script Open shows.
void new_script_btn_proc();
void open_script(short chosen);
void close_script_btn_proc();
void cut_script_btn_proc();
void copy_script_btn_proc();
void paste_script_btn_proc();
void clear_script_btn_proc();
void select_all_script_proc();
void deselect_script_proc();

// Copies the selected token and parameter rows, which must follow each other, into the clipboard.
void copy_script_elements();
void write_to_scrap(const char* data, long count);
// Deletes every selected token or parameter row from the script.
void clear_script_elements();

// Shows the next token of the paused playback, selected and scrolled into view.
void scr_playback_paused();
