// The Last Effect and 2nd Last Effect items: they run the remembered effect commands again
// through the command table.
#pragma once

#include "app/commands/CommandsTypes.h"
#include "app/effects/LastEffectMemory.h"

// Run the remembered command through its own update function and handler.
void do_last_effect(const CMDParams& params);
void do_second_last_effect(const CMDParams& params);

// The items take the remembered command's label, and its update function decides them.
void CMDLastEffectUpdate(const CMDUpdateParams& params);
void CMD2ndLastEffectUpdate(const CMDUpdateParams& params);
void CMDLastEffect(const CMDParams& params);
void CMD2ndLastEffect(const CMDParams& params);
