#pragma once
// The Workspace menu's commands. New, Import, Export and Customize come with their dialogs.

#include "app/commands/CommandsTypes.h"

// "MenuWorkspace|Default", the command of every workspace item: switches to the workspace of the
// chosen item.
void CMDSelectWorkspace(const CMDParams& params);

// "MenuWorkspace|Export_Workspace": packs the current workspace, its settings written first, into
// an archive the user names.
void CMDExportWorkspace(const CMDParams& params);
// "MenuWorkspace|Import_Workspace": asks for an archive, unpacks it into a new workspace and
// switches to it.
void CMDImportWorkspace(const CMDParams& params);
