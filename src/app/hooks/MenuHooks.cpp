#include "app/hooks/MenuHooks.h"

#include "app/menus/CommandBarMenus.h"
#include "app/core/CommandsGeneric.h"
#include "app/core/CommandsShortcuts.h"
#include "app/menus/MenuChoices.h"
#include "app/windows/MenuItemKeys.h"
#include "app/menus/MenuTable.h"
#include "app/windows/PaletteCommands.h"
#include "app/files/Templates.h"
#include "app/hooks/PaletteLayoutHooks.h"
#include "framework/BundleResources.h"
#include "framework/FrameworkHost.h"
#include "platform/menus/Menu.h"
#include "platform/menus/MenuBar.h"
#include "platform/menus/PopupMenu.h"
#include "app/strokes/SavedStrokeMenu.h"
#include "palettes/layouts/PaletteLayouts.h"
#include "palettes/layers/ThumbListSettings.h"

namespace app {

bool loadMenus(AppContext&, std::string&) {
  init_menu_table();
  load_help_menu();
  palettes::CThumbListSettings::GetThumbListSettings().Init();
  CSCKManager::SwitchTable("MainShortcutKeyTable");
  return true;
}

bool loadCommandBarMenus(AppContext&, std::string&) {
  // The items take their keys' characters as they are built, before the framework's other services
  // are installed.
  Vonti::Tessary::Framework::framework_host_hooks().set_menu_cmd_glyph = SetMenuCmdGlyph;
  LoadCommandMenus();
  load_templates_menu(Vonti::Tessary::Framework::BundleResourceFolder() + "/Templates");
  init_stroke_menu();
  // The Help menu holds the program's pages and stays last; the command bars' own Help is empty.
  platform::MenuList& menus = platform::MenuList::instance();
  if (const MENU_INFO& help = GetMenuInfo("MenuBar|Help"); help.menu)
    menus.place(help.id, platform::MenuList::Placement::Off);
  menus.place(kHelpMenuID, platform::MenuList::Placement::Bar);
  // The saved palette layouts follow the items the Arrange Palettes menu was built with.
  if (platform::Menu* layouts = palette_layout_menu())
    palettes::palette_layout_state.first_pal_layout_menu_id = short(layouts->itemCount() + 1);
  if (platform::Menu* custom = GetMenuInfo(kCustomPalettesKey).menu)
    first_cust_pal_menu_id = short(custom->itemCount() + 2);
  // The bar shows the menus; a menu's items are brought up to date before it drops.
  platform::setMenuOpening([](platform::Menu& menu) { UpdateMenuItems(menu); });
  platform::setMenuShortcutNamer(MenuItemKeyText);
  platform::setMenuBarShown(true);
  return true;
}

void releaseCommandBarMenus() {
  platform::setMenuBarShown(false);
  platform::setMenuBarHilite(0);
  platform::setMenuOpening(nullptr);
  platform::setMenuShortcutNamer(nullptr);
  ResetCommandMenus();
}

}  // namespace app
