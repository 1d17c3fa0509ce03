/*
 * Gets the application support path from TKVFile and trims trailing slashes, sparing a lone root
 * slash; failure yields an empty string.
 */
#include "workspace/UserFolders.h"

#include "kvcore/files/KVFile.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace workspace {

std::string UserDataFolder() {
  TKVStringUTF8 path;
  if (TKVFile::GetApplicationSupportPath(path) != kKVNoErr) return std::string();
  std::string folder = path.ToUTF8();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace workspace
