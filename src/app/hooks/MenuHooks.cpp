#include "app/hooks/MenuHooks.h"

#include "app/MenuChoices.h"
#include "app/MenuTable.h"

namespace app {

bool loadMenus(AppContext&, std::string&) {
  init_menu_table();
  load_help_menu();
  return true;
}

}  // namespace app
