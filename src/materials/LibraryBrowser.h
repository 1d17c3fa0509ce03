// Choosing a library file of one kind of material: the dialog that the library buttons and the
// open-library commands show.
#pragma once

#include <string>

// The kinds of library files.
constexpr short kLibraryKindScripts = 4;

// The dialog of the library file dialog.
constexpr short kLibraryBrowserDialog = 760;

// Lets the user choose an existing library file of `kind`, starting from `path` (a folder or a
// file); true with the chosen file's path in `path`, false (path as it was) when cancelled or
// when there is no dialog to ask in. Paper, script and gradient libraries are offered.
bool library_browser(short kind, std::string& path);
