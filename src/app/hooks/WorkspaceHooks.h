#pragma once
// The workspace's rows of the subsystem table: the contents folder, and the
// preference records read at start-up and written at quit.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool initContents(AppContext& context, std::string& error);
// The library names and the undo levels; the undo levels are saved at quit.
bool initWorkspaceFiles(AppContext& context, std::string& error);
bool saveUndoLevels();
// The main and shape preferences and the paint cursors; the preference
// records are saved at quit.
bool initWorkspacePrefs(AppContext& context, std::string& error);
bool savePrefsRecords();

}  // namespace app
