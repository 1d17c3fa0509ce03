// What the window and palette commands keep between calls: the shortcuts dialog's outlines, where
// the key sets are read from, the interface start-up's observer and the Window menu's first custom
// palette item. One record, reached through windows_state(); the names the code uses are bound to
// its members, and a test that must start afresh assigns it a default record.
#pragma once

#include "app/windows/KeySets.h"
#include "app/windows/ShortcutOutline.h"

struct WindowsState {
  // The shortcuts dialog's outlines, one per ShortcutTableKind.
  ShortcutOutline app_menus, palette_menus, toolbox, other;
  // Where the key sets are read and written; null: the contents manager's settings file.
  SettingsFileSource key_set_file_source = nullptr;
  // Told the name of each interface start-up step as it begins; null: nobody.
  void (*interface_step_observer)(const char* step) = nullptr;
  // The Window-menu item of the first custom palette.
  short first_custom_palette_item = 0;
};

WindowsState& windows_state();
