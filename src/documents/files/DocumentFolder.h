// The user's Documents folder: the XDG documents folder named in user-dirs.dirs, else ~/Documents.
#pragma once

#include "kvcore/strings/KVStringUTF8.h"

// The folder's path ending with "/", made when missing: 0, or non-zero (with `path` left alone)
// when there is no home folder or the folder cannot be made.
int GetDocumentFolderLocation(TKVStringUTF8& path);
