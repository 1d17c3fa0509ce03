// The program's file types and their file-name extensions: a file without a type code is known by
// its extension, the open dialog filters by type, and a save gets its type's extension.
#pragma once

#include <cstdint>
#include <string>

struct FileTypeExtensions {
  std::uint32_t type;  // four-character code; 0 ends the table
  const char* extension;
  const char* second;  // the long form or the library's extension; "" when none
};

inline constexpr std::size_t kFileTypeCount = 55;
extern const FileTypeExtensions wp_mac_map[kFileTypeCount + 1];

// The type of a file by its name's extension (any case), or 0. A `type` that is in the table
// already is kept and returned; otherwise a match is stored in it.
std::uint32_t GetFileTypeFromExt(const std::string& name, std::uint32_t& type);
// The primary or the second extension of a type, or null for a type not in the table.
const char* GetExtFromFileType(std::uint32_t type, bool second);
bool IsKnownFileType(std::uint32_t type);
