#pragma once
// The commands that change the library: save, copy and delete the current variant.

#include "app/commands/CommandsTypes.h"

// "MenuFile|Copy_Variant": the current variant copied into a category the user picks.
void CMDCopyVariant(const CMDParams& params);
// "MenuFile|Delete_Variant": the user's copy of the current variant deleted.
void CMDDeleteVariant(const CMDParams& params);

// "MenuFile|Save_Variant" (and the brush tracker's save, which runs it on the tracked brush): the
// current settings saved under a name the user gives, that variant then current.
void CMDSaveVariant(const CMDParams& params);
