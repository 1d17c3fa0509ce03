#include "app/hooks/PresetHooks.h"

#include "app/dialogs/Alerts.h"
#include "app/dialogs/ResourceNameDialog.h"
#include "effects/PresetHooks.h"
#include "workspace/ContentsManager.h"
#include "workspace/StringSubstitution.h"

namespace app {

namespace {

std::int16_t PresetsFile() { return ContentsManager::GetInstance().GetTessaryPresets().GetFRefNum(); }

void DisplayString(const std::string& key, std::string& display, CReverseLookup& lookup) {
  CStringSubstitution::getInstance().getDisplayString(key, display, lookup);
}

short CautionAlert(short alert, const std::string& name) {
  ParamText(name.c_str(), nullptr, nullptr, nullptr);
  return caution_alrt(alert);
}

bool NameDialog(short dialog, std::string& name) { return run_resource_name_dialog(dialog, name); }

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
