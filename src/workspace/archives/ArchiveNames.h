// The name an imported workspace takes: the archive's base name, else that name followed by 1,
// 2, ... 998, the first that no file or folder of the workspaces folder has.
#pragma once

#include <functional>
#include <optional>
#include <string>

inline constexpr int kArchiveNameCandidates = 999;

// The first free candidate; none when all of them are taken.
std::optional<std::string> FreeArchiveName(const std::string& base,
                                           const std::function<bool(const std::string&)>& taken);
// The same over the entries of `folder` (a link, even one leading nowhere, takes its name).
std::optional<std::string> FreeArchiveNameIn(const std::string& folder, const std::string& base);
