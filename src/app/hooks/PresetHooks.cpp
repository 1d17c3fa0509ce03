#include "app/hooks/PresetHooks.h"

#include <filesystem>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/ResourceNameDialog.h"
#include "effects/PresetHooks.h"
#include "base/ResourceStore.h"
#include "workspace/ContentsManager.h"
#include "workspace/StringSubstitution.h"

namespace app {

namespace {

constexpr platform::ResType kPresetsFileType = platform::MakeResType("QZPR");

// The user's presets file in the workspace's folder, opened on first use. A workspace without one
// copies the shipped file (the recipes of ours); without that either, it is made only to store
// something. A folder another Jotterine writes is left alone.
std::int16_t PresetsFile(bool create) {
  ContentsManager& contents = ContentsManager::GetInstance();
  ResourceFile& presets = contents.GetTessaryPresets();
  if (presets.GetFRefNum() != -1 || !contents.IsInitialized() || contents.FolderInUse())
    return presets.GetFRefNum();
  std::string name;
  if (!ContentsManager::GetDefaultFileName(name, kContentPresets)) return -1;
  if (!create && !std::filesystem::exists(contents.GetUserContentsFolder() + "/" + name) &&
      !std::filesystem::exists(presets.GetApplicationFolder() + "/" + name))
    return -1;
  platform::CurrentResourceFileScope keep;
  try {
    presets.Open(name, 3, kPresetsFileType, false);
  } catch (...) {
    return -1;  // no contents folder
  }
  return presets.GetFRefNum();
}

void DisplayString(const std::string& key, std::string& display, CReverseLookup& lookup) {
  CStringSubstitution::getInstance().getDisplayString(key, display, lookup);
}

short CautionAlert(short alert, const std::string& name) {
  ParamText(name.c_str(), nullptr, nullptr, nullptr);
  return caution_alrt(alert);
}

bool NameDialog(short dialog, std::string& name, bool empty_by_return) {
  return run_resource_name_dialog(dialog, name, empty_by_return);
}

}  // namespace

void installPresetHooks() {
  PresetHooks& hooks = preset_hooks();
  hooks.presets_file = PresetsFile;
  hooks.entry_text = EntryText;
  hooks.display_string = DisplayString;
  hooks.caution_alert = CautionAlert;
  hooks.name_dialog = NameDialog;
}

}  // namespace app
