// A category data file from outside bytes, read as the library reads it: whatever the bytes, the
// reader answers a value or nothing, and a variant key the library would take from it is written
// back as the library writes it and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzScratchHome.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/files/CategoryData.h"
#include "kvcore/files/KVFile.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace {

// Reads `path` into `value`; the reader's answer.
bool Read(const std::string& path, unsigned char* value) {
  TKVFile* file = nullptr;
  TKVFile::Create(&file);
  if (!file) return false;
  TKVStringUTF8 name;
  name.FromCPtr(path.c_str());
  file->SetWithFullPathName(name, false);
  bool ok = false;
  if (file->Open() == 0) {
    ok = open_category_data_from_XML(*file, value, "fuzz.xml");
    file->Close();
  }
  file->Release();
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteFuzzInput("category_data_fuzz", "CategoryData.xml", data, size);
  if (path.empty()) return 0;

  unsigned char value[256] = {};
  if (!Read(path, value)) return 0;

  // The key the library takes from the value (it refuses one that cannot name a file), written
  // back as the library writes it.
  unsigned char key[256] = {}, encoded[256] = {};
  decode_variant_key(value, key);
  if ((key[0] != 0 && !is_valid_brush_key(key)) || !encode_variant_key(key, encoded)) return 0;
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return 0;
  save_category_data_to_XML(out, encoded);
  if (std::fclose(out) != 0) return 0;
  unsigned char again[256] = {};
  if (!Read(path, again) || again[0] != encoded[0] || std::memcmp(again + 1, encoded + 1, encoded[0]) != 0)
    std::abort();
  return 0;
}
