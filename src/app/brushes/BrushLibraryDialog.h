#pragma once
// Choosing the brush library (Load Brush Library…): dialog 541 lists the libraries of both
// brushes folders with the current one selected; Import brings an old one-file library in and
// lists it at once; OK makes the chosen library current and builds the selectors again.

#include <string>
#include <vector>

#include "app/commands/CommandsTypes.h"

namespace platform {
class DialogHost;
}

namespace app {

constexpr short kBrushLibraryDialog = 541;

// What the dialog's Import does: imports a library and says whether one came in (the program's
// is ImportBrushLibrary with the open dialog).
using LibraryImporter = bool (*)();

// The dialog: the library chosen into `name` (at most 63 characters) and true on OK or a double
// click; `count` receives how many libraries were listed. False on Cancel, or with alert 217 when
// the dialog cannot be made, or alert 11 when the libraries cannot be listed.
bool blib_dialog(platform::DialogHost& host, std::string& name, int& count, LibraryImporter importer);

// CMDOpenBrushLibrary's work: the dialog, then the chosen library opened and the selectors and
// the workspace's brushes built again.
void do_brush_library(platform::DialogHost& host, LibraryImporter importer);
// The program's importer: an old library the user picks in the open dialog.
bool import_with_open_dialog();

}  // namespace app

// Load Brush Library… (the brush selector bar's menu).
void CMDOpenBrushLibrary(const CMDParams& params);
// Window ▸ Toggle Brush Drawer.
void CMDToggleBrushDrawer(const CMDParams& params);
