// Workspace names: each is the name of a folder in the user's workspaces folder, so it must be a
// single plain path component.
#pragma once

#include <string>

// False for an empty name, "." or "..", and a name that holds '/' or a control character.
bool IsValidWorkspaceName(const std::string& name);

// The first line of a "Workspace.name" file's bytes: up to the first carriage return, at most
// 1023 bytes.
std::string WorkspaceNameLine(const std::string& bytes);
