#include "app/brushes/BrushDiskHooks.h"

#include <string>

#include "brushlibrary/files/BrushLibraryDisk.h"
#include "colour/CurrentColors.h"
#include "workspace/BrushTrackerKeys.h"
#include "workspace/ContentsManager.h"

namespace app {

namespace {

// The localized name of the brushes folder, taken once a run: every path of the library starts with it.
std::string& BrushesFolderName() {
  static std::string name;
  return name;
}

}  // namespace

void install_brush_disk_hooks() {
  BrushDiskHooks& host = brush_disk_hooks();
  BrushesFolderName().clear();
  // The library's domain 0 is the program's resource folder, the contents manager's domain 1.
  host.base_folder = [](ContentDomain domain) {
    return ContentsManager::GetInstance().GetDomainFolder(domain == kApplicationDomain ? 1 : 3);
  };
  host.brushes_folder_name = [] {
    std::string& name = BrushesFolderName();
    if (name.empty()) ContentsManager::GetDefaultFileName(name, kContentBrushesFolder);
    return name;
  };
  host.check_tracker_key = [](std::string const& path) { return CheckBrushTrackerKey(path); };
  host.save_tracker_key = [](std::string const& path, std::string const& bytes) {
    return StoreBrushTrackerKeyBeforeSave(path, bytes);
  };
  host.current_colors = [](uint32_t& foreground, uint32_t& background) {
    foreground = fore_rgb_color & 0x00FFFFFF;
    background = back_rgb_color & 0x00FFFFFF;
    return true;
  };
}

}  // namespace app
