// What the document windows need of the shell above them; installed at start-up.
// A missing entry is skipped.
#pragma once

#include <string>

#include "kvcore/KVStringUTF8.h"

class canvas;

struct DocWindowHooks {
  // Asks whether to discard the unsaved changes of the document named `name`: true discards.
  bool (*discard_changes_alert)(std::string const& name) = nullptr;
  // The menus follow the current document.
  void (*menu_update)() = nullptr;
  void (*set_cursor)(int id) = nullptr;  // -1 the arrow
  // The painting cursor the preferences choose.
  void (*set_painting_cursor)() = nullptr;
  // Redraws the windows that wait for it (while a tool other than the brush drags).
  void (*handle_update_events)() = nullptr;
  // The user closed the last document window.
  void (*last_window_closed)() = nullptr;
  // The user closed a document's window with its close box; `notCurrent` when it was not the
  // current document's, `name` the document's file name.
  void (*window_closed)(bool notCurrent, TKVStringUTF8 const& name) = nullptr;
  // The Brush Creator's controller of a scratch pad clears the pad its own way; false when the pad
  // has no controller.
  bool (*clear_scratch_pad)(canvas* pad) = nullptr;
};
DocWindowHooks& docwindow_hooks();
