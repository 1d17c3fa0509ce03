#pragma once
// The legacy names of commands, as legacy menus and palette controls carry
// them, turned into numbers. Names match exactly: case, spaces and all. The
// update category names are the palettes' (palettes/UpdateCategoryNames.h).

#include <span>

#include "palettes/UpdateCategoryNames.h"

std::span<const LegacyName> legacy_command_names();

// The number of the name, or -1 when the table does not hold it.
int NameToCommand(const char* name);
// 1 for "Mixer Tool" (the mixer's double-click), 0 for "Tool" (the toolbox's), else -1.
int NameToRadioButtonDoubleClick(const char* name);
