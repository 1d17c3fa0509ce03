#pragma once
// The folders the file dialogs remember: seeded at start-up and read from the workspace's
// settings, written back at quit.

#include <string>

namespace app {

struct AppContext;

// Seeds every remembered folder with the documents folder.
bool startSavedFolders(AppContext& context, std::string& error);
// Reads the remembered folders from the workspace's settings, once they are open.
bool readSavedFolderLocations(AppContext& context, std::string& error);
bool saveSavedFolders();
void finalizeSavedFolders();

}  // namespace app
