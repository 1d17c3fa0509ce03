// What the alerts, dialogs, cursors and progress code keep between calls. One record, reached
// through dialogs_state(); the names the code uses are bound to its members, and a test that
// must start afresh assigns it a default record.
#pragma once

#include <cstdint>
#include <string>

#include "app/dialogs/Cursor.h"
#include "picture/commands/LayerAlign.h"

class AlertPresenter;
class ProgressUi;
class ProgressWindow;

struct DialogsState {
  // --- Alerts
  AlertPresenter* alert_presenter = nullptr;
  bool no_alerts = false;

  // --- Progress of long operations
  // One session's progress.
  struct ProgressSession {
    ProgressWindow* window = nullptr;
    bool pending = false;  // the window will be made once the operation has lasted
    std::uint16_t frac = 0;
    int x = 0;                // where the marker was last painted
    bool modifyHeap = false;  // a deferred session
    std::uint64_t dialogTimestamp = 0;
    std::uint64_t clockTime = 0;
    int cursor = 0;
    std::string title;
  };
  static constexpr int kMaxSavedProgress = 15;
  struct Progress {
    ProgressUi* ui = nullptr;
    ProgressSession session;
    ProgressSession saved[kMaxSavedProgress + 1];  // slots 1 .. 15
    int depth = 0;
    bool aborted = false;  // the sticky user cancel
    // While set, every progress call does nothing and reports no abort (start-up).
    bool suppressed = false;
    // Set once start-up has finished: only then may the user stop an operation.
    bool abort_allowed = false;
    // The last operation was stopped by the user; cleared by wk_start.
    bool last_aborted = false;
  } progress;

  // --- Cursors
  platform::Backend* cursor_backend = nullptr;
  CCursor::ResourceLoader cursor_loader;
  int cursor_shown = CCursor::kArrow;  // the id asked for last

  // --- The Align dialog: what it starts from, and what the open dialog shows.
  short last_hjust = kAlignLeading;
  short last_vjust = kAlignUnchanged;
  short current_hjust = 0;
  short current_vjust = 0;

  // --- The interface fonts (-1 until loaded)
  short label_font_num = -1;
  short label_font_size = -1;
  short mono_font_num = -1;
  short mono_font_size = -1;

  // The decimal point the numeric fields read and write; 0 until taken from the locale.
  char decimal_point = 0;
};

DialogsState& dialogs_state();
