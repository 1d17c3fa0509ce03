#include "app/windows/ToolboxHooks.h"

#include <algorithm>

#include "base/ResourceStore.h"
#include "palettes/iconbuttons/Toolbox.h"
#include "palettes/windows/PaletteWindows.h"
#include "platform/windows/Window.h"
#include "resources/ResourceIds.h"
#include "workspace/PaletteVisibility.h"

namespace app {
namespace {

constexpr platform::ResType kPaletteDescription = platform::MakeResType("PDSC");
// Below the menu bar, near the screen's right edge: clear of the preset brushes down the left.
constexpr int kToolboxTop = 60, kToolboxMargin = 8;

}  // namespace

void build_toolbox(platform::Backend& backend, std::string& problems) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle res = store.Get(kPaletteDescription, resources::kPdscToolbox);
  if (!res) {
    problems += "the toolbox description is missing\n";
    return;
  }
  std::string error;
  const palettes::palette* p =
      palettes::build_toolbox(res->data.data(), res->data.size(), {kToolboxMargin, kToolboxTop}, error);
  store.Release(res);
  if (!p) {
    problems += "toolbox: " + error + "\n";
    return;
  }
  if (p->window) {
    const int width = p->window->bounds().width;
    p->window->moveTo(
        {std::max(kToolboxMargin, backend.screen().width() - width - kToolboxMargin), kToolboxTop});
  }
}

void sync_toolbox_visibility() {
  palettes::palette* p = CPaletteMgr::GetAt(palettes::kToolboxPalette);
  if (!p || !p->window) return;
  // The user's choice (shown on a first run) decides, as it does for the other main palettes,
  // whose windows follow it from the moment they exist.
  const short id = palettes::palette_visibility_id(palettes::kToolboxPalette);
  palettes::ShowHidePaletteWindowUntold(p, workspace::PaletteVisibility::instance().isVisible(id));
}

void dispose_toolbox() { palettes::dispose_toolbox(); }

}  // namespace app
