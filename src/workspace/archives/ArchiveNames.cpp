/*
 * Tries the base name and then numbered ones until `taken` turns one down; the folder variant
 * supplies a `taken` that looks at the disk.
 */
#include "workspace/archives/ArchiveNames.h"

#include <filesystem>
#include <system_error>

std::optional<std::string> FreeArchiveName(const std::string& base,
                                           const std::function<bool(const std::string&)>& taken) {
  for (int n = 0; n < kArchiveNameCandidates; ++n) {
    std::string candidate = n == 0 ? base : base + std::to_string(n);
    if (!taken(candidate)) return candidate;
  }
  return std::nullopt;
}

// The answer holds only for the moment of the look, as nothing is reserved: Decompress checks its
// target again and renames without replacing.
std::optional<std::string> FreeArchiveNameIn(const std::string& folder, const std::string& base) {
  return FreeArchiveName(base, [&folder](const std::string& name) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(folder + "/" + name, ec);
    // A name that cannot be looked at is not free either.
    return !(ec ? ec == std::errc::no_such_file_or_directory
                : status.type() == std::filesystem::file_type::not_found);
  });
}
