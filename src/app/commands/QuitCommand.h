// The Quit command as the command table binds it, below the shell. It asks the shell through the
// command table's hooks (CommandTableHooks::quit); until start-up installs them it does nothing.
#pragma once

#include "app/commands/CommandsTypes.h"

// "MenuFile|Quit" and "MenuFile|Exit": asks the shell, from the main loop's side of an event,
// whether the program may quit.
void CMDQuit(const CMDParams& params);
