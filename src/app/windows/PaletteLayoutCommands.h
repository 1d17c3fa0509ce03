// The Window menu's palette layout commands: saving the arrangement under a name, deleting a
// saved one, and the Arrange Palettes items (the standard arrangement and each saved layout).
#pragma once

#include "app/commands/CommandsTypes.h"

void CMDSavePaletteLayout(const CMDParams& params);
void CMDRemovePaletteLayout(const CMDParams& params);
// An item of the Arrange Palettes menu: its first item the standard arrangement, the saved
// layouts after it.
void CMDCleanUpPalettes(const CMDParams& params);
