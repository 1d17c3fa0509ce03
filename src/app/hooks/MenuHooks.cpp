#include "app/hooks/MenuHooks.h"

#include "app/CommandsShortcuts.h"
#include "app/MenuChoices.h"
#include "app/MenuTable.h"
#include "palettes/ThumbListSettings.h"

namespace app {

bool loadMenus(AppContext&, std::string&) {
  init_menu_table();
  load_help_menu();
  palettes::CThumbListSettings::GetThumbListSettings().Init();
  CSCKManager::SwitchTable("MainShortcutKeyTable");
  return true;
}

}  // namespace app
