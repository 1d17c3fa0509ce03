// What the workspace needs of the application shell above it: its alerts, the log that takes
// their place in unattended runs and the menus' modal state. Start-up installs the record
// (app/hooks/WorkspaceHooks.cpp) before the contents manager asks its first question.
#pragma once

#include <string>

namespace platform {
class Backend;
}

struct WorkspaceHostHooks {
  // The screen's backend, whose modifier keys start-up reads; none before the platform is up.
  platform::Backend* (*backend)() = nullptr;
  // Whether alerts are switched off (unattended runs): their texts go to the alert log.
  bool (*no_alerts)() = nullptr;
  void (*log_alert)(const std::string& text) = nullptr;
  // Shows the system's standard alert: `caption` in bold, `text` below, a default button and,
  // when `secondButton` is not empty, a second one that also cancels. The item pressed.
  short (*show_alert)(const std::string& caption, const std::string& text, const std::string& defaultButton,
                      const std::string& secondButton) = nullptr;
  // Puts the menus into (true) or out of the state they have while a modal window is up.
  void (*modal_menu_state)(bool modal) = nullptr;
  // The numbered stop alert `alert` with `fileName` as its fourth text (251: a content file
  // cannot be opened; 174: the script file can be neither opened nor made).
  void (*stop_alert_file)(short alert, const std::string& fileName) = nullptr;
  // The program's file dialogs for workspace archives, opening at the folder archives were last
  // saved to or opened from: true with the file chosen in `path`, false when cancelled.
  bool (*choose_archive_to_save)(const std::string& prompt, const std::string& proposedName,
                                 std::string& path) = nullptr;
  bool (*choose_archive_to_open)(const std::string& prompt, std::string& path) = nullptr;
};

WorkspaceHostHooks& workspace_host_hooks();

// What the workspace's start-up steps and a switch of workspace run of the subsystems above it.
struct WorkspaceStepHooks {
  // The library names and the undo levels of the settings file.
  void (*read_library_names)() = nullptr;
  void (*read_undo_levels)() = nullptr;
  // The main and shape preferences and what follows them (the paint cursors).
  void (*read_preferences)() = nullptr;
  // Writes what persists between runs (the preference records, the undo levels); false when
  // something could not be written.
  bool (*write_persistent_state)() = nullptr;
  // Ends a recording or playback and closes every session.
  void (*stop_scripts)() = nullptr;
  // Opens the brush library the preferences name (else the default one) with its current variant.
  void (*open_brushes)() = nullptr;
  // Reads the saved palette arrangement (the workspace palettes step).
  bool (*load_palette_layout)() = nullptr;
  // Builds the palettes of cards from it and, unless no usable arrangement was found, restores it
  // (the workspace user-interface step).
  bool (*build_palettes)() = nullptr;
  // Makes the library selectors (the interface step), and reads their libraries again (with
  // `alsoWorkspaceLists` after a switch of workspace, the workspace's own lists too).
  void (*init_selectors)() = nullptr;
  void (*reset_selectors)(bool alsoWorkspaceLists) = nullptr;
  // Puts the palettes' readouts and lists in their first state (after the selectors).
  void (*init_interface)() = nullptr;
  // Reads the command items, command bars and key tables; false fails start-up.
  bool (*init_shortcut_keys)() = nullptr;
  // Moves the palettes that lie off the screen back onto it (after a switch of workspace).
  void (*insure_palettes_visibility)() = nullptr;
  // The colour mixer back to its default swatches and a bare pad; its files load again at the
  // next drawing of the pad (after a switch of workspace).
  void (*reset_color_mixer)() = nullptr;
};

WorkspaceStepHooks& workspace_step_hooks();
