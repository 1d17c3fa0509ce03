// Paths built over remembered folders (SavedSFState's records): a folder's own path, and the path
// of a file in it as the script steps record it. Paths are UTF-8 POSIX paths, "/" the separator.
#pragma once

#include <cstddef>
#include <string>

struct SFDirectory;

// The longest path a recorded step carries (its length is one byte).
constexpr std::size_t kLongestRecordedPath = 255;

// The folder's absolute path without a separator at its end; the root stays "/". Empty when the
// record holds no folder or a relative one, when the folder is not there, or when the path does not
// fit in `capacity` - 1 bytes: a path cut short would name another folder.
std::string pathname(SFDirectory const& folder, std::size_t capacity);
// The folder's path (at most kLongestRecordedPath bytes), the separator unless the path already
// ends with one, then the file's name. Empty when the folder gives no path, for an empty name, "."
// or "..", a name holding a separator, or when the whole is longer than kLongestRecordedPath.
std::string filepath(std::string const& fileName, SFDirectory const& folder);
