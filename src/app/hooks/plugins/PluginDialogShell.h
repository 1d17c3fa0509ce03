#pragma once
// The shell's side of a plug-in's own dialog (a platform::Dialog the plug-in runs): its loop's
// events outside the dialog (Command keys as menu choices, clicks, the cursor, suspend and
// resume, other windows' activation, the dialog kept in front, the menu bar redrawn), the private
// clipboard, the clone-marker preference, a JPEG preview control drawn in an item of the dialog,
// and the folder the plug-ins' exported parts go to.

#include <string>

#include "app/base/AppContext.h"

class canvas;

namespace app {

void install_plugin_dialog_shell(AppContext& context);

// The preview control for `picture`, drawn in item `item` of `dialog` when there is one (presses
// there pan it); its interface for the plug-in, which deletes it (IJPEGPreviewCtrl*).
void* make_plugin_jpeg_preview(canvas* picture, void* dialog, int item);

// A file chosen in a plug-in's file dialog: its folder becomes the default folder, where the
// plug-ins' exported parts go.
void remember_plugin_file_folder(const std::string& chosen);

}  // namespace app
