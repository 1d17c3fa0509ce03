/*
 * Gives out the command table's hook record, refusing while a lookup hook is missing.
 */
#include "app/commands/CommandTableHooks.h"

#include <stdexcept>

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(CommandTableHooks, command_table_hooks)

const CommandTableHooks& installed_command_table() {
  const CommandTableHooks& hooks = command_table_hooks();
  // The other hooks may still be null, so their callers test them, as menu_update does.
  if (!hooks.rows || !hooks.handler_of || !hooks.handler_named)
    throw std::logic_error("the command table's hooks are not installed");
  return hooks;
}
