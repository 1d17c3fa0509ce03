#include "app/hooks/CommandHooks.h"

#include <span>

#include "app/menus/CommandsBindings.h"
#include "app/menus/CommandsTable.h"
#include "app/commands/CommandTableHooks.h"
#include "app/Quit.h"

namespace app {

namespace {

std::span<const UIITEM_DATA> Rows() { return g_itemData; }

}  // namespace

bool installCommandTable(AppContext&, std::string&) {
  CommandTableHooks& hooks = command_table_hooks();
  hooks.rows = &Rows;
  hooks.handler_of = &get_handler;
  hooks.handler_named = &bound_command_handler;
  hooks.bind_dispatcher_functions = &bind_landed_dispatcher_functions;
  hooks.quit = &quit_from_command;
  return true;
}

}  // namespace app
