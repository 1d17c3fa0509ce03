// The Quit command as the command table binds it, below the shell. The quit gate it asks is the
// shell's (app/Quit.h), which installs it when it is part of the program; until then the command
// does nothing.
#pragma once

#include "app/commands/CommandsTypes.h"

// Asked from a command, inside event handling: true when the program will quit.
using QuitGate = bool (*)();
void install_quit_gate(QuitGate gate);

// "MenuFile|Quit" and "MenuFile|Exit": asks the quit gate, from the main loop's side of an event,
// whether the program may quit.
void CMDQuit(const CMDParams& params);
