// What recording and playback need of the subsystems above scripting: the current document and
// what it offers, the user's cancel, the alerts and controls of recording, and the painting state a recording
// starts with. The application installs these at start-up; until then there is no document.
#pragma once

#include <cstdint>

struct session_channel;

struct ScriptingHost {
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
  // Shows an alert that offers a choice, `text` (length-prefixed) as its ^0; the item the user
  // chose (1: the first button).
  short (*alert_choice)(short id, const unsigned char* text) = nullptr;
  // The script controls' shown state: a button of an update category, and the script name.
  void (*update_bool_dispatcher)(short category, bool value, bool redraw) = nullptr;
  void (*update_text_dispatcher)(short category, const unsigned char* text, bool redraw) = nullptr;
};

ScriptingHost& scripting_host();
