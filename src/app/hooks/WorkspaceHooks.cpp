#include "app/hooks/WorkspaceHooks.h"

#include "app/ContentsProblem.h"
#include "app/Prefs.h"
#include "app/ResourceFiles.h"
#include "app/ShellGlobals.h"
#include "workspace/ContentsManager.h"

namespace app {

bool initContents(AppContext&, std::string& error) {
  const int result =
      ContentsManager::GetInstance().Initialize(main_rsrcid, ContentsManager::shouldResetUserWorkspace());
  if (result != 0) {
    std::string folder = ContentsManager::GetInstance().GetUserContentsFolder();
    if (folder.empty()) folder = intendedContentsFolder();
    error = describeContentsProblem(folder, ContentsManager::kSettingsFileName, result);
  }
  return result == 0;
}

bool initWorkspaceFiles(AppContext&, std::string&) {
  load_prefs_libs();
  load_undo_levels();
  return true;
}

bool saveUndoLevels() { return write_undo_levels(); }

bool initWorkspacePrefs(AppContext&, std::string&) {
  load_prefs();
  init_cursors();
  load_shape_prefs();
  return true;
}

bool savePrefsRecords() {
  ResourceHelper localized(main_rsrcid);
  return write_prefs_records();
}

}  // namespace app
