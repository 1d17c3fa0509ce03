#pragma once
// The Brush menu's commands that change the library: copy and delete the current variant.

#include "app/commands/CommandsTypes.h"

// "MenuFile|Copy_Variant": the current variant copied into a category the user picks.
void CMDCopyVariant(const CMDParams& params);
// "MenuFile|Delete_Variant": the user's copy of the current variant deleted.
void CMDDeleteVariant(const CMDParams& params);

// Binds the handlers above to their rows of the command table. The save-variant command stays
// unbound: what saving a variant under a new name should do is not settled.
void bind_variant_commands();
