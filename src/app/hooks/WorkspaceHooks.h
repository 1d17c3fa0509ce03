#pragma once
// The workspace's rows of the subsystem table: the contents folder, and the
// preference records read at start-up and written at quit.

#include <string>

#include "app/base/AppContext.h"

namespace app {

// The alerts, the log and the backend the workspace reaches; the first thing the contents
// manager's step does.
void install_workspace_host_hooks(AppContext& context);
bool initContents(AppContext& context, std::string& error);
// The workspace's start-up steps. Its files: the content keys, the library names and the undo
// levels (saved at quit) and the settings tree the workspace starts with.
bool initWorkspaceFiles(AppContext& context, std::string& error);
bool saveUndoLevels();
// Its preferences: the main and shape preferences and the paint cursors (the preference records
// are saved at quit), its brushes folder and the digests of the shipped description files.
bool initWorkspacePrefs(AppContext& context, std::string& error);
bool savePrefsRecords();
// Writes the palette arrangement ('PLOC' 2) at quit.
bool savePaletteArrangement();
// Frees the palettes of cards, their cards and the standard cards' states at quit.
void disposePalettesOfCards();
// Its settings tree (with the Workspace menu, once there is one) and palettes.
bool initWorkspaceSettings(AppContext& context, std::string& error);
// Its interface and its presets.
bool initWorkspaceInterface(AppContext& context, std::string& error);
bool initWorkspacePresets(AppContext& context, std::string& error);

}  // namespace app
