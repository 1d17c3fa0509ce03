// The interface preferences the workspace keeps for the windows.
#pragma once

struct PreferencesData {
  // Document windows show their scroll bars; off, the picture takes the whole window.
  static inline bool mgShowScrollbars = false;
};
