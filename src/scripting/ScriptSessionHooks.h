// What recording and playback need of the subsystems above scripting: the current document and
// what it offers, the user's cancel, the alerts and controls of recording, and the painting state a recording
// starts with. The application installs these at start-up; until then there is no document.
#pragma once

#include <cstdint>
#include <string>

struct session_channel;
struct playback_state;
struct script_list_element;
struct ScriptRowValue;

struct ScriptSessionHooks {
  // Whether a document is open.
  bool (*has_document)() = nullptr;
  // Whether the current document offers what requirement bit `need` asks (0x0004 to 0x0080).
  bool (*document_offers)(std::uint16_t need) = nullptr;
  // The current document's selection when it is a plain rectangle: top, left, bottom, right.
  bool (*rectangular_selection)(std::int16_t rect[4]) = nullptr;
  // The user asked to cancel (Ctrl+period).
  bool (*test_abort)() = nullptr;
  // Writes the painting-state entries of the subsystems above scripting to `channel`.
  void (*record_state_entries)(session_channel* channel) = nullptr;
  // The script-name dialog: true with a length-prefixed name of up to 31 characters.
  bool (*ask_script_name)(unsigned char* name) = nullptr;
  // The look-name dialog: `result` 1 with the name typed (length-prefixed, under 32 characters)
  // in `name`, which holds the proposal, or 2 when cancelled; false when it cannot be shown.
  bool (*ask_look_name)(unsigned char* name, short& result) = nullptr;
  // Shows an alert that offers a choice, `text` (length-prefixed) as its ^0; the item the user
  // chose (1: the first button).
  short (*alert_choice)(short id, const unsigned char* text) = nullptr;
  // The library file dialog: lets the user choose an existing library file of a kind (4:
  // scripts), starting from `path`; true with the chosen file's path.
  bool (*library_browser)(short kind, std::string& path) = nullptr;
  // Menus in their modal state (while a script plays) or back to normal.
  void (*modal_menu_state)(bool modal) = nullptr;
  // The script controls' shown state: a button of an update category, and the script name.
  void (*update_bool_dispatcher)(short category, bool value, bool redraw) = nullptr;
  void (*update_text_dispatcher)(short category, const unsigned char* text, bool redraw) = nullptr;
  // Draws the current document into the 64 x 64 pixels of a thumbnail, its longer side filling
  // it; false (the pixels as they were) without a document.
  bool (*draw_document_thumbnail)(std::uint32_t* pixels) = nullptr;
  // Ends the stroke a stopped playback was in the middle of.
  void (*end_stroke_playback)(playback_state* state) = nullptr;
  // Frame output: whether the current document changed since it was last stored; making it the
  // first of `frames` frames of a new frame stack (false when cancelled or failed); storing the
  // current frame and moving to the next one (false when there is none); selecting the whole of
  // a new frame; opening the undo step of the painting in a new frame.
  bool (*document_changed)() = nullptr;
  bool (*start_frame_output)(short frames) = nullptr;
  bool (*frame_page_up)(bool fill) = nullptr;
  void (*new_frame_select_all)() = nullptr;
  void (*start_undo_for_painting)(short kind) = nullptr;
  // The progress window of a script text import or export, titled by entry `title` of string
  // list 1, with the busy cursor; a fraction of 0 .. 65535 (true: the user stopped it); closing it.
  void (*progress_start)(short title) = nullptr;
  bool (*progress_fraction)(std::uint16_t fraction, bool allow_abort) = nullptr;
  void (*progress_done)() = nullptr;
  // Draws a row of the script list editor again after its selection changed.
  void (*draw_script_element)(const script_list_element* element, short index) = nullptr;
  // Draws the script list editor and its scroll bar again.
  void (*redraw_script_list)() = nullptr;
  // The value dialog of a row's kind over `value`; true when the user confirmed.
  bool (*edit_script_value)(const script_list_element* row, ScriptRowValue* value) = nullptr;
  // Brings the menus up to date after the editor's selection changed.
  void (*menu_update)() = nullptr;
};

ScriptSessionHooks& script_session_hooks();
