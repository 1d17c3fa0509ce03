#include "app/hooks/WorkspaceHooks.h"

#include "app/Prefs.h"
#include "app/base/ResourceFiles.h"
#include "app/base/ShellGlobals.h"
#include "docwindow/SnapToShape.h"
#include "picture/model/UndoFrame.h"
#include "workspace/ContentsManager.h"

namespace app {

// Settings that cannot be had never stop start-up: the contents manager falls
// back to the defaults and says once, in words, what is wrong.
bool initContents(AppContext&, std::string&) {
  return ContentsManager::GetInstance().Initialize(main_rsrcid,
                                                   ContentsManager::shouldResetUserWorkspace()) == 0;
}

bool initWorkspaceFiles(AppContext&, std::string&) {
  load_prefs_libs();
  load_undo_levels();
  set_undo_levels(max_undo_vector);  // the pool is made with these on first use
  return true;
}

// Settings that cannot be written were reported once, in words, at start-up;
// quitting does not report them again.
namespace {
bool settingsKnownUnwritable() {
  const ContentsManager& contents = ContentsManager::GetInstance();
  return !contents.SettingsWritable() && !contents.SettingsProblem().empty();
}
}  // namespace

bool saveUndoLevels() { return settingsKnownUnwritable() || write_undo_levels(); }

bool initWorkspacePrefs(AppContext&, std::string&) {
  load_prefs();
  init_cursors();
  load_shape_prefs();
  // Painting along a shape reads its reach and switch from the shape preferences.
  Vonti::Tessary::Tools::snap_prefs_hooks() = {[] { return int32_t(shapes_preferences.snap_distance); },
                                               [] { return shapes_preferences.snap_to_shape != 0; }};
  return true;
}

bool savePrefsRecords() {
  if (settingsKnownUnwritable()) return true;
  ResourceHelper localized(main_rsrcid);
  return write_prefs_records();
}

}  // namespace app
