/*
 * Forwards the Workspace menu's commands to the single CWorkspaceManager; selecting passes on the
 * chosen item's number.
 */
#include "app/windows/WorkspaceCommands.h"

#include <string>

#include "workspace/WorkspaceManager.h"

void CMDSelectWorkspace(const CMDParams& params) {
  CWorkspaceManager::GetInstance().SelectWorkspaceFromMenu(params.item);
}

void CMDExportWorkspace(const CMDParams&) { CWorkspaceManager::GetInstance().ExportWorkspace(); }

void CMDImportWorkspace(const CMDParams&) { CWorkspaceManager::GetInstance().ImportWorkspace(std::string()); }
