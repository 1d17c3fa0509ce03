#pragma once
// The folders the file dialogs remember: seeded at start-up and read from the workspace's
// settings, written back at quit.

#include <string>

namespace app {

struct AppContext;

bool startSavedFolders(AppContext& context, std::string& error);
bool saveSavedFolders();
void finalizeSavedFolders();

}  // namespace app
