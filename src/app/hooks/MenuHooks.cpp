#include "app/hooks/MenuHooks.h"

#include "app/CommandBarMenus.h"
#include "app/CommandsShortcuts.h"
#include "app/MenuChoices.h"
#include "app/MenuTable.h"
#include "platform/Menu.h"
#include "palettes/ThumbListSettings.h"

namespace app {

bool loadMenus(AppContext&, std::string&) {
  init_menu_table();
  load_help_menu();
  palettes::CThumbListSettings::GetThumbListSettings().Init();
  CSCKManager::SwitchTable("MainShortcutKeyTable");
  return true;
}

bool loadCommandBarMenus(AppContext&, std::string&) {
  LoadCommandMenus();
  // The Help menu holds the program's pages and stays last; the command bars' own Help is empty.
  platform::MenuList& menus = platform::MenuList::instance();
  if (const MENU_INFO& help = GetMenuInfo("MenuBar|Help"); help.menu)
    menus.place(help.id, platform::MenuList::Placement::Off);
  menus.place(kHelpMenuID, platform::MenuList::Placement::Bar);
  return true;
}

void releaseCommandBarMenus() { ResetCommandMenus(); }

}  // namespace app
