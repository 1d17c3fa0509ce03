#include "app/hooks/MenuHooks.h"

#include "app/CommandBarMenus.h"
#include "app/CommandsShortcuts.h"
#include "platform/Menu.h"
#include "app/MenuChoices.h"
#include "app/MenuTable.h"

namespace app {

bool loadMenus(AppContext&, std::string&) {
  init_menu_table();
  LoadCommandMenus();
  // The Help menu holds the program's pages and goes last; the command bars' own Help menu is empty.
  load_help_menu();
  if (const MENU_INFO& help = GetMenuInfo("MenuBar|Help"); help.menu)
    platform::MenuList::instance().place(help.id, platform::MenuList::Placement::Off);
  return true;
}

}  // namespace app
