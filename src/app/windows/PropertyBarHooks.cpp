#include "app/windows/PropertyBarHooks.h"

#include <algorithm>
#include <string_view>

#include "base/ResourceStore.h"
#include "palettes/PaletteRecords.h"
#include "palettes/scorecards/PropertyBar.h"
#include "platform/windows/Screen.h"
#include "textui/FontMenu.h"

namespace app {
namespace {

constexpr platform::ResType kStateText = platform::MakeResType("PSTT");
// Room the tallest state takes with its title bar, above the screen's bottom edge.
constexpr int kBarRoom = 112;
// The cloner's state and the position of its Cloner button (0 is the rubber stamp).
constexpr short kClonerTool = 24, kClonerButton = 1;

}  // namespace

void build_property_bar(platform::Backend& backend, std::string& problems) {
  const int top = std::max(0, backend.screen().height() - kBarRoom);
  // A switch of workspace builds the palettes again. The bar's states are the program's own, the
  // same in every workspace: read again, each copy would be refused as a duplicate and its font
  // pop-up left listed with the font menu after the copy is gone.
  if (palettes::CPaletteMgr::GetAt(palettes::kPropertyBarPalette)) return;
  if (!palettes::build_property_bar({8, top})) return;
  // The program's own resources, whichever file of the chain holds them.
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const int count = store.Count(kStateText);
  for (int i = 1; i <= count; ++i) {
    platform::ResourceHandle res = store.GetIndexed(kStateText, i);
    if (!res) continue;
    const std::string_view text(reinterpret_cast<const char*>(res->data.data()), res->data.size());
    std::string error;
    if (!palettes::add_property_bar_state(text, error))
      problems += "property bar state " + std::to_string(res->id()) + ": " + error + "\n";
    store.Release(res);
  }
  // The cloner's state shows only while the cloner is the tool: its button is the one in force.
  palettes::select_property_bar_button(kClonerTool, kClonerButton);
}

void dispose_property_bar() {
  forget_font_popups();
  reset_font_menu();
  palettes::dispose_property_bar();
}

}  // namespace app
