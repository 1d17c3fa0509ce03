/*
 * Fills the record that command_table_hooks() returns with plain function pointers, so code that
 * knows only that record can reach the rows, handlers, quitting and menu updates. The step cannot
 * fail and leaves error untouched.
 */
#include "app/hooks/CommandHooks.h"

#include <span>

#include "app/menus/CommandsBindings.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/MenuChoices.h"
#include "app/menus/UpdateCategories.h"
#include "app/commands/CommandTableHooks.h"
#include "app/Quit.h"

namespace app {

namespace {

// The span views g_itemData in place, so no row is copied.
std::span<const UIITEM_DATA> Rows() { return g_itemData; }

}  // namespace

bool installCommandTable(AppContext&, std::string&) {
  CommandTableHooks& hooks = command_table_hooks();
  hooks.rows = &Rows;
  hooks.handler_of = &get_handler;
  hooks.handler_named = &bound_command_handler;
  hooks.bind_dispatcher_functions = &bind_landed_dispatcher_functions;
  hooks.quit = &quit_from_command;
  hooks.menu_update = &refresh_menus;
  hooks.modal_menu_state = &set_menus_modal;
  hooks.update_menu_category = &apply_menu_category;
  return true;
}

}  // namespace app
