// File references and paths. Files are named by UTF-8 POSIX paths ("/" the separator, a folder's
// path ending in "/"). The two reference forms the rest of the program hands around are path forms
// here: FSRef names a node that exists, FSSpec a folder that exists and a name in it that need not.
// Every conversion answers true on success.
#pragma once

#include <cstdint>
#include <string>

#include "kvcore/strings/KVStringUTF8.h"

// Longest path of a node, and of a folder with a child name appended, in bytes.
constexpr std::size_t kNodePathBytes = 1023;
constexpr std::size_t kChildPathBytes = 5000;

struct FSRef {
  std::string path;
};
struct FSSpec {
  std::string folder;  // the containing folder
  std::string name;    // the leaf name; empty names the folder itself
};

// The node's absolute path, "/" appended for a folder; false when the node is missing or its path
// is longer than kNodePathBytes.
bool GetPathFromFSRef(TKVStringUTF8& out, FSRef const* ref);
// The folder's path, the child's name, and one more "/" with `isFolder`; the child need not exist.
bool GetPathFromFSRef(TKVStringUTF8& out, FSRef const* folder, TKVStringUTF8 const& child, bool isFolder);
// The path of the item; for an item that does not exist yet in an existing folder, the folder's
// path and the name. False for a missing folder or any other failure.
bool GetPathFromFSSpec(TKVStringUTF8& out, FSSpec const* spec);
// The same into `buffer` as a terminated string: false, with an empty string, when the UTF-8
// bytes and the terminator do not fit `size` bytes.
bool GetPathFromFSSpec(char* buffer, unsigned long size, FSSpec const* spec);
// The path of a name (length-prefixed) in a folder.
bool GetPathFromParams(TKVStringUTF8& out, TKVStringUTF8 const& folder, unsigned char const* name);
// The folder part (ending in "/") and the file name of that path.
bool GetPathAndFileNameFromParams(TKVStringUTF8& folderOut, TKVStringUTF8& nameOut,
                                  TKVStringUTF8 const& folder, unsigned char const* name);
// The user's contents folder followed by "/" and `name`; just `name` while no contents folder is known.
TKVStringUTF8 GetUserFolderFile(TKVStringUTF8 const& name);
// The file named `name` (length-prefixed, UTF-8) in the user's contents folder. A script names a
// file of that folder only: false for an empty name, "." or "..", a name holding "/", or while no
// contents folder is known. The file need not exist; opening it reports a missing one.
bool make_local_FSRef(FSRef* out, unsigned char const* name);
// A recorded path (length-prefixed, an absolute UTF-8 POSIX path) made a folder-and-name file record: the
// folder, which must exist, and the leaf name, which need not. False for an empty or relative path,
// one ending in "/" or naming "." or "..", and a missing folder; `spec` is then left as it was.
bool pathname_to_cfs(unsigned char const* path, FSSpec* spec);
// The folder that holds the item an FSSpec names; false when it does not exist.
bool GetFSRefParentFromFSSpec(FSSpec const* spec, FSRef* parent);
// The reference of a named child of a folder: 0, or the errno of looking it up.
int FSMakeFSRefChild(FSRef const* folder, TKVStringUTF8 const& name, FSRef* child);
// With `executableFolder`, the folder that holds the program; otherwise the folder above it, the
// installation's. Found from /proc/self/exe once per run; false for a null output.
bool GetInstallFolderFSRef(FSRef* out, bool executableFolder);

// True when the item's mode cannot be read or its owner-write bit (octal 200) is clear.
bool FSIsFileReadOnly(FSRef const* ref);
bool FSIsFileReadOnly(TKVStringUTF8 const& folder, unsigned char const* name);
// Files here carry no type and creator codes: nothing is kept and the answer is 0.
int SetFiletypeAndCreator(FSSpec const* spec, std::uint32_t type, std::uint32_t creator);
// Removes the file at the full path when one is there; nothing happens otherwise.
void DeleteFile(TKVStringUTF8 const& path);
