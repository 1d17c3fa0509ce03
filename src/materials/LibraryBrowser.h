// Choosing a library file of one kind of material: the dialog that the library buttons and the
// open-library commands show.
#pragma once

#include <string>

// The kinds of library files.
constexpr short kLibraryKindPapers = 1;
constexpr short kLibraryKindSelections = 2;
constexpr short kLibraryKindLooks = 3;
constexpr short kLibraryKindScripts = 4;
constexpr short kLibraryKindPortfolio = 5;
constexpr short kLibraryKindGradients = 6;

// The dialog of the library file dialog.
constexpr short kLibraryBrowserDialog = 760;

// Lets the user choose an existing library file of `kind`, starting from `path` (a folder or a
// file); true with the chosen file's path in `path`, false (path as it was) when cancelled or
// when there is no dialog to ask in. Paper, selection, brush looks, script, image portfolio,
// gradient, pattern and nozzle libraries are offered.
bool library_browser(short kind, std::string& path);

// The dialog of an item a script names and the current library lacks.
constexpr short kLostItemDialog = 152;

// Tells the user that the library item `item` of library kind `kind` (1 papers) is missing and
// asks whether the script goes on: true for the first button, false for the second or when
// there is no dialog to ask in. Mode 0 or 1 chooses the texts.
bool handle_lost_lib_item(short kind, const std::string& item, short mode);
// The message it shows: `format` with its three "%s" filled by the kind's name, the item's name
// and the kind's name again.
std::string lost_item_message(const std::string& format, const std::string& kindName,
                              const std::string& item);
