// The Quit command as the command table binds it, below the shell; the quit gate it asks is the
// shell's (app/Quit.h), which defines it.
#pragma once

#include "app/commands/CommandsTypes.h"

// "MenuFile|Quit" and "MenuFile|Exit": asks the quit gate, from the main loop's side of an event,
// whether the program may quit.
void CMDQuit(const CMDParams& params);
