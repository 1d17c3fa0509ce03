// The application preferences that the rest of the program reads, mirrored from the persistent
// sources of the preferences dialog (PrefsDialogData) at start-up and while the dialog runs.
#pragma once

#include <cstdint>

struct PreferencesData {
  // What opens at launch: 0 a new sketchbook, 1 the last sketchbook at its page, 2 the last
  // sketchbook with a new page, 3 nothing.
  static inline std::int16_t mgAtLaunch = 1;
  // Document windows show their scroll bars; off, the picture takes the whole window.
  static inline bool mgShowScrollbars = false;
  // The brush cursor: 0, 1 or 2 (see enforceBrushCursor).
  static inline std::int16_t mgBrushCursor = 0;
  // The mail program of Send by E-mail: 0, 1 or 2.
  static inline std::int16_t mgMacMailClient = 0;
  // Whether updates are looked for at start-up.
  static inline bool mgUpdates = true;
};
