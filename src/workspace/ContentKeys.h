// Digests of the description files Jotterine ships: the content-keys file in the resource folder
// ("Tessary Keys.keys") holds, for each file the checks walk, a 'PKEY' resource named by the
// file's key whose 16 bytes are the file's MD5. A shipped file altered after the build no longer
// matches and start-up stops. tools/contentkeys builds the keys file from the same walks. A file
// whose stamp is unchanged since it last matched is not read again (workspace/VerifiedFiles.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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
// A whole file read once for its use: its bytes, when they match the digest stored under `name`
// (checked as CheckFileKey does); false, and no bytes, when they do not or cannot be read.
bool ReadCheckedFile(const std::string& name, const std::string& path, std::string& bytes);
bool CheckFrameworkFolder(const std::string& folder);
// The interface folder and its "Dialogs" folder (a missing one passes).
bool CheckUIFrameworkKeys();
// The category files of the shipped brush libraries.
bool CheckBrushKeys();
// The shipped paper library (a missing one passes).
bool CheckPaperKeys();
// The three above, in that order, stopping at the first that fails.
bool CheckShippedKeys();
// The string tables' compiled files take their sources as unchanged on the word of the same
// record (framework's string_source_hooks): a source whose stamp is the one remembered is not read.
void KeepStringSourcesInTheRecord();
// What the checks found is kept for the record of verified files until this writes it (the
// program does once it is ready: the record is a cache, and a start waits for none of it);
// false when it cannot be written.
bool SaveVerifiedFiles();
// Drops what the checks found and SaveVerifiedFiles has not written (the contents manager, going,
// does): a cache entry lost only has its file hashed again, and a later check reads the record of
// the user's cache folder as it is then.
void DropUnsavedVerifiedFiles();
// Where that record lives: the user's cache folder (it travels with no workspace), which only
// SaveVerifiedFiles makes, and only when it has something to write; empty when there is none.
std::string VerifiedFilesRecordPath();
