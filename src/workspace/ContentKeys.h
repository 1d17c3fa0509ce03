// Digests of the description files Jotterine ships: the content-keys file in the resource folder
// ("Tessary Keys.keys") holds, for each file the checks walk, a 'PKEY' resource named by the
// file's key whose 16 bytes are the file's MD5. A shipped file altered after the build no longer
// matches and start-up stops. tools/contentkeys builds the keys file from the same walks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/BrushTrackerKeys.h"

// One file a check covers: the key its digest is stored under, and its path.
struct KeyedFile {
  std::string key;
  std::string path;
};

// The XML files (by extension, any case) of one folder, not its sub-folders, keyed by name.
std::vector<KeyedFile> FrameworkFolderFiles(const std::string& folder);
// The interface folder's files, then those of its "Dialogs" folder.
std::vector<KeyedFile> UIFrameworkFiles(const std::string& interfaceFolder);
// The XML files straight inside each library folder of the brushes folder, keyed
// "<library>_<file>"; the variant files in the categories are the brush tracker's.
std::vector<KeyedFile> BrushLibraryFiles(const std::string& brushesFolder);

// The shipped paper library of the resource folder, keyed by its file name; none when it is not
// there.
std::vector<KeyedFile> PaperLibraryFiles(const std::string& resourceFolder);

// The digest stored under `name` in the resource file `file` alone; none when it has none.
std::optional<FileDigest> GetNamedKey(const std::string& name, std::int16_t file);
// True only when both digests exist and are equal.
bool CompareAndDispose(const std::optional<FileDigest>& digest, const std::optional<FileDigest>& stored);
// The file's digest (sampled with `stride`) against the one stored under `name` in the content-keys
// file.
bool CheckFileKey(const std::string& name, const std::string& path, std::int32_t stride);
// A whole file's bytes, read already for another use, against the digest stored under `name`.
bool CheckBytesKey(const std::string& name, std::string_view bytes);
bool CheckFrameworkFolder(const std::string& folder);
// The interface folder and its "Dialogs" folder (a missing one passes).
bool CheckUIFrameworkKeys();
// The category files of the shipped brush libraries.
bool CheckBrushKeys();
// The shipped paper library (a missing one passes).
bool CheckPaperKeys();
