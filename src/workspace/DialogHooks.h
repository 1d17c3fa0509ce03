// What the application's dialogs of the workspace need of the subsystems above it: the next
// untitled document name, the document windows' scroll bars, the painting cursor and the menu of
// recent documents. Installed
// at start-up (app/hooks/WorkspaceDialogHooks.cpp).
#pragma once

#include <string>

namespace platform {
class Menu;
}

struct WorkspaceDialogHooks {
  // The next default document name ("Untitled-3"); each call advances the running number.
  std::wstring (*untitled_name)() = nullptr;
  // Shows or hides the scroll bars of every document window.
  void (*show_scroll_bars)(bool show) = nullptr;
  // Stores the painting cursor's kind and its two ghost switches in the preferences and
  // rebuilds the cursor.
  void (*set_brush_cursor)(short kind, bool brushGhost, bool enhancedGhost) = nullptr;
  // The submenu of File that lists the recent documents; null while there is none.
  platform::Menu* (*recent_menu)() = nullptr;
  // The command item of "MenuFile|OpenRecent", which each recent document's menu item carries.
  const void* (*open_recent_item)() = nullptr;
  // Runs the shape preferences' panel and keeps what it set (the Preferences dialog's Shapes…).
  void (*shape_preferences)() = nullptr;
};

WorkspaceDialogHooks& workspace_dialog_hooks();
