// Path and localized names from outside bytes (a document's path, a name in a
// string table): the bytes as UTF-8 and as wide characters go through the
// display path, the parent path and the localized resource lookup.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/commands/LocalizedResources.h"
#include "kvcore/strings/KVStringUTF8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string utf8(reinterpret_cast<const char*>(data), size);
  // Wide characters both ways: whole code points from 4-byte groups, and the
  // UTF-8 reading of the bytes.
  std::wstring wide;
  for (std::size_t i = 0; i + 4 <= size; i += 4)
    wide +=
        static_cast<wchar_t>((data[i] << 24 | data[i + 1] << 16 | data[i + 2] << 8 | data[i + 3]) & 0x1FFFFF);
  const std::wstring fromUtf8 = TKVStringUTF8(utf8);

  for (const std::wstring& path : {wide, fromUtf8, L"/tmp/" + fromUtf8, L"/" + wide}) {
    (void)getLocalizedPath(path);
    std::wstring parent;
    (void)getParentPath(path, parent);
  }
  std::string found;
  (void)getLocalizedResource(utf8, found);
  TKVStringUTF8 name(utf8), path;
  LocalNameToPathName(name, path);
  return 0;
}
