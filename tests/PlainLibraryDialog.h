// The library browser over the plain file dialog, every file listed, for test programs that run
// without the program's own dialog installed: scripted answers are file-dialog answers (the path
// typed into item 1, then item 1 or 2).
#pragma once

#include <string>

#include "materials/LibraryBrowser.h"
#include "materials/MaterialHooks.h"
#include "platform/dialogs/FileDialog.h"

inline void install_plain_library_dialog() {
  material_hooks().open_library_dialog = [](const LibraryDialogRequest& r, std::string& chosen, int&) {
    platform::FileDialogRequest request;
    request.title = r.title;
    request.folder = r.folder;
    chosen = platform::RunFileDialog(request);
    return !chosen.empty();
  };
}
