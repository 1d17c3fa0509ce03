#pragma once
// Why the user's contents folder or settings file could not be opened, in
// words: the error code alone ("error -43") tells a user nothing.

#include <string>

namespace workspace {

// Where the contents folder is meant to be: $XDG_DATA_HOME/Jotterine, or
// ~/.local/share/Jotterine when that is unset or relative.
std::string intendedContentsFolder();

// Says what stands in the way of `folder` and its settings file `settingsName`
// (a file where a folder belongs, a folder where the file belongs, a folder
// that cannot be written), with `code` in parentheses when it is not 0.
std::string describeContentsProblem(const std::string& folder, const std::string& settingsName, int code);

}  // namespace workspace
