/*
 * Runs the shell's quit hook if one is installed; the command's parameters play no part.
 */
#include "app/commands/QuitCommand.h"

#include "app/commands/CommandTableHooks.h"

void CMDQuit(const CMDParams&) {
  if (auto quit = command_table_hooks().quit) quit();
}
