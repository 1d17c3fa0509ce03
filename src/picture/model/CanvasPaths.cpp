// A document's file name and folder.
#include "kvcore/files/KVFile.h"
#include "picture/model/Canvas.h"

void canvas::setPathPOSIX(TKVStringUTF8 const& path) {
  folder_path = path;
  uint32_t const n = folder_path.Length();
  // A path of fewer than two bytes counts as no folder, so "/" is stored empty. Any other path
  // ends with a separator.
  if (n < 2) {
    folder_path.Empty();
    return;
  }
  char const separator = TKVFile::GetPOSIXSeparator();
  if (!folder_path.IsCharAt(n - 1, separator)) folder_path += separator;
}

TKVStringUTF8 GetFileNameFromPathName(TKVStringUTF8 const& path) {
  TKVStringUTF8 name = path;
  int32_t const at = path.FindCharPosFromRight(TKVFile::GetPOSIXSeparator());
  // "/a/b" gives "b"; a path without a separator is returned whole.
  if (at >= 0) name.EraseStr(0, uint32_t(at) + 1);
  return name;
}

TKVStringUTF8 GetPathFromPathName(TKVStringUTF8 const& path) {
  TKVStringUTF8 folder = path;
  int32_t const at = path.FindCharPosFromRight(TKVFile::GetPOSIXSeparator());
  if (at < 0) folder.Empty();
  else folder.SetLength(uint32_t(at) + 1);
  return folder;
}
