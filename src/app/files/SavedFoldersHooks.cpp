/*
 * Ties the SavedSFState singleton to start-up and quit: Initialize seeds it, ReadLocations then
 * fills it from the settings file, SaveLocations writes it back, and finalize ends it.
 */
#include "app/files/SavedFoldersHooks.h"

#include "base/ResourceStore.h"
#include "documents/files/SavedSFState.h"
#include "workspace/ContentsManager.h"

namespace app {
namespace {

short SettingsFile() { return ContentsManager::GetInstance().GetTessarySettings().GetFRefNum(); }

}  // namespace

bool startSavedFolders(AppContext&, std::string&) {
  SavedSFState::GetInstance().Initialize();
  return true;
}

bool readSavedFolderLocations(AppContext&, std::string&) {
  // The scope object has to live through the read, as it makes the settings file the current one.
  // If that fails, the seeded folders stay and success is still reported.
  platform::CurrentResourceFileScope settings(SettingsFile());
  if (settings.ok()) SavedSFState::GetInstance().ReadLocations();
  return true;
}

bool saveSavedFolders() {
  const ContentsManager& contents = ContentsManager::GetInstance();
  // Settings that cannot be written were reported once at start-up.
  if (!contents.SettingsWritable()) return true;
  platform::CurrentResourceFileScope settings(SettingsFile());
  if (settings.ok()) SavedSFState::GetInstance().SaveLocations();
  return true;
}

void finalizeSavedFolders() { SavedSFState::finalize(); }

}  // namespace app
