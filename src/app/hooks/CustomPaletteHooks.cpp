/*
 * Fills the custom palettes' hook record and one entry of the window objects' record, mostly with
 * small lambdas that convert arguments between the platform's types and the program's own.
 */
#include "app/hooks/CustomPaletteHooks.h"

#include "app/core/CommandsShortcuts.h"
#include "app/core/SmallUtilities.h"
#include "app/dialogs/Progress.h"
#include "docwindow/tools/ToolSwitch.h"
#include "framework/controls/Menu.h"
#include "palettes/WindowObjects.h"
#include "palettes/custom/CustomPaletteHooks.h"
#include "palettes/custom/CustomPalettes.h"
#include "platform/menus/Menu.h"
#include "workspace/ContentsManager.h"

namespace app {

namespace {
constexpr short kBrushToolNumber = 1;
}  // namespace

void installCustomPaletteHooks() {
  CustomPaletteHooks& h = custom_palette_hooks();
  // The resource folder stands for the program's own folder.
  h.application_folder = [] { return ContentsManager::GetInstance().GetDomainFolder(1); };
  h.user_abort = [] { return test_abort(); };
  // Point takes the vertical coordinate first, so x 300, y 120 becomes {120, 300}; fractions are
  // lost in the narrowing to short.
  h.show_poof = [](platform::Point where, float size) {
    ShowPoof(Point{short(where.y), short(where.x)}, size);
  };
  h.select_brush_tool = [] { set_tool_toolbox(kBrushToolNumber); };
  h.tag_palette_item = [](platform::Menu& menu, short item) {
    // The item is tagged only when the key finds an entry; otherwise it stays in the menu without
    // the property.
    if (const ItemData* toggle = CSCKManager::GetItem(kToggleCustomPaletteKey))
      menu.setItemProperty(item, Vonti::Tessary::Framework::kItemDataCreator,
                           Vonti::Tessary::Framework::kItemDataTag, toggle);
  };
  window_object_hooks().drop_list_item = [](platform::Point where, CDropDownListControl* list, short index) {
    Vonti::Tessary::UI::Palettes::CustomPalettes::DropObject(where, list, index);
  };
}

}  // namespace app
