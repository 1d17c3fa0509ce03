#include "app/hooks/MixerHooks.h"

#include "app/MixerPaletteCommands.h"
#include "workspace/ContentsManager.h"

namespace app {

std::string mixer_user_folder() {
  const std::string& folder = ContentsManager::GetInstance().GetUserContentsFolder();
  return folder.empty() ? std::string() : folder + "/";
}

bool startColourMixer(AppContext&, std::string&) {
  register_mixer_control_procedures();
  ToggleUseMixerBrushLoading();
  return true;
}

bool saveColourMixerAtQuit() {
  const std::string folder = mixer_user_folder();
  // Without a folder the files have nowhere to go; the mixer stays as it is.
  return folder.empty() || ColorMixPersistData(folder);
}

}  // namespace app
