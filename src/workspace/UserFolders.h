// The user's own folders of the program, following the XDG base directories.
#pragma once

#include <string>

namespace workspace {

// $XDG_DATA_HOME/Jotterine (default ~/.local/share/Jotterine), without a
// trailing '/'; created when missing. Empty when it cannot be had.
std::string UserDataFolder();

}  // namespace workspace
