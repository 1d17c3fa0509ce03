// Workspace ▸ New Workspace: dialog 123 asks for the new workspace's name and the workspace it
// starts as a copy of (pop-up 4, menu 210: first the entry for an empty workspace, then every
// workspace). OK is usable only for a name that can name a folder, is not the empty-workspace
// entry's text and is no workspace's name yet.
#pragma once

#include <string>
#include <vector>

#include "app/commands/CommandsTypes.h"
#include "resources/ResourceIds.h"

namespace platform {
class DialogHost;
class Menu;
}  // namespace platform

constexpr short kAddWorkspaceDialog = resources::kDlogAddWorkspace;
constexpr short kAddWorkspaceMenu = 210;
constexpr short kWorkspaceDialogAlert = 217;
constexpr short kAddWorkspaceName = 3;
constexpr short kAddWorkspaceBase = 4;
// The answers of the dialog.
constexpr short kAddWorkspaceOK = 0;
constexpr short kAddWorkspaceCancelled = -128;
constexpr short kAddWorkspaceNotLoaded = -109;

// The text of the pop-up's entry for no base (string 15 of list 1005).
std::string NoBaseWorkspaceLabel();
// Whether OK may make a workspace of `name`.
bool NewWorkspaceNameUsable(const std::string& name, const std::vector<std::string>& existing);
// Fills `menu` with the workspace names (after the no-base entry when `withNone`) and answers the
// item to show: the one named `current`, else 1.
short RebuildWorkspaceSelector(platform::Menu& menu, bool withNone, const std::string& current);

// Runs the dialog with `proposedBase` shown in the pop-up; with `modalMenus` the menus are in their
// modal state meanwhile. kAddWorkspaceOK with `newName` and `base` (empty for no base) set,
// kAddWorkspaceCancelled, or kAddWorkspaceNotLoaded after alert 217.
short run_add_workspace_dialog(platform::DialogHost& host, const std::string& proposedBase, bool modalMenus,
                               std::string& newName, std::string& base);

// "MenuWorkspace|New_Workspace": the dialog with the current workspace as the base; OK makes the
// workspace and switches to it.
void CMDNewWorkspace(const CMDParams& params);
