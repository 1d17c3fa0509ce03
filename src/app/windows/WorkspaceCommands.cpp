#include "app/windows/WorkspaceCommands.h"

#include "workspace/WorkspaceManager.h"

void CMDSelectWorkspace(const CMDParams& params) {
  CWorkspaceManager::GetInstance().SelectWorkspaceFromMenu(params.item);
}
