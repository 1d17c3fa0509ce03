#pragma once
// JOTTERINE_RESOURCES: the folder of the program's own resources, when the
// user names one. A relative path is taken from the current folder. A name
// that is not a folder is refused with a message: running on with the
// built-in resources instead would hide the mistake.

#include <optional>
#include <string>

namespace app {

// The absolute folder `value` names, seen from `currentFolder`; empty with
// `error` saying what is wrong when it is not an existing folder.
std::optional<std::string> resourceFolderFromSetting(const std::string& value,
                                                     const std::string& currentFolder, std::string& error);

// Reads JOTTERINE_RESOURCES and, when set, makes its folder the resource
// folder. False with `error` when it names no folder; true when unset.
bool applyResourceFolderSetting(std::string& error);

}  // namespace app
