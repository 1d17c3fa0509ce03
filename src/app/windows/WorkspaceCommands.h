#pragma once
// The Workspace menu's commands. New, Import, Export and Customize come with their dialogs.

#include "app/commands/CommandsTypes.h"

// "MenuWorkspace|Default", the command of every workspace item: switches to the workspace of the
// chosen item.
void CMDSelectWorkspace(const CMDParams& params);
