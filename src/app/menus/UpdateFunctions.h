// The update functions of the card toggles (CardToggles.def).
#pragma once

#include "app/commands/CommandsTypes.h"

// The card number's show or hide text on the item; the default step decides the enabling.
void CMDCardToggleUpdate(short card, const CMDUpdateParams& params);

// One update function per card toggle, by the name its row gives it.
#define CARD_TOGGLE(handler, update, card) void update(const CMDUpdateParams& params);
#include "app/windows/CardToggles.def"
#undef CARD_TOGGLE
