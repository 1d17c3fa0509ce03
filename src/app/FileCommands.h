#pragma once
// The File menu's commands that work on the sketchbook.

#include "app/commands/CommandsTypes.h"

// "MenuFile|Save": saves the open book and its current page.
void CMDSave(const CMDParams& params);
