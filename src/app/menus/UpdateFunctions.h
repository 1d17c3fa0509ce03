// Binds the update functions of the command table: the rules of UpdateRules.def, the card
// toggles of CardToggles.def and the last-effect items.
#pragma once

#include "app/commands/CommandsTypes.h"

// The card number's show or hide text on the item; the default step decides the enabling.
void CMDCardToggleUpdate(short card, const CMDUpdateParams& params);

// Binds every update function above whose name a command row carries. Runs after the bindings
// of single commands, so a rule has the last word on the rows that name it.
void bind_update_functions();
