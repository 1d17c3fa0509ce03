// Finding the program's own files by name (in the user's language where a
// translated copy exists) and the display form of paths.
#pragma once

#include <string>

class TKVStringUTF8;

// `name` is a file name, or a folder name, '/', and a path inside that folder.
// True with `path` set to the file when it exists.
bool getLocalizedResource(const TKVStringUTF8& name, TKVStringUTF8& path);
bool getLocalizedResource(const std::string& name, std::string& path);

// The path as the user should read it: the root folder is left out ("/a/b" reads
// "a/b"); a path that leads nowhere comes back as it is.
std::wstring getLocalizedPath(const std::wstring& path);
// The path without one trailing separator, cut at its last separator; false
// when nothing is left ("/a/b/" gives "/a"; "/" gives false).
bool getParentPath(const std::wstring& path, std::wstring& parent);

// The folder that holds the program, a separator, and `name`.
void LocalNameToPathName(const TKVStringUTF8& name, TKVStringUTF8& path);
