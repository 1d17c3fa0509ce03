#include "app/windows/ToolboxHooks.h"

#include "base/ResourceStore.h"
#include "palettes/iconbuttons/Toolbox.h"
#include "palettes/windows/PaletteWindows.h"
#include "platform/windows/Window.h"
#include "resources/ResourceIds.h"

namespace app {
namespace {

constexpr platform::ResType kPaletteDescription = platform::MakeResType("PDSC");
// Below the menu bar, clear of the screen's left edge.
constexpr platform::Point kToolboxPlace{8, 60};

}  // namespace

void build_toolbox(platform::Backend&, std::string& problems) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle res = store.Get(kPaletteDescription, resources::kPdscToolbox);
  if (!res) {
    problems += "the toolbox description is missing\n";
    return;
  }
  std::string error;
  const palettes::palette* p =
      palettes::build_toolbox(res->data.data(), res->data.size(), kToolboxPlace, error);
  store.Release(res);
  if (!p) {
    problems += "toolbox: " + error + "\n";
    return;
  }
}

void sync_toolbox_visibility() {
  const palettes::palette* p = CPaletteMgr::GetAt(palettes::kToolboxPalette);
  if (p && p->window) palettes::tell_visibility_service(palettes::kToolboxPalette, p->window->visible());
}

void dispose_toolbox() { palettes::dispose_toolbox(); }

}  // namespace app
