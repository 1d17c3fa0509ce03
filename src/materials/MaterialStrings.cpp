#include "materials/MaterialStrings.h"

#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"

std::string material_string(short list, short index, const char* shipped) {
  TKVStringUTF8 entry;
  GetIndexString(entry, list, index);
  std::string text = entry.ToUTF8();
  // A missing entry reads as its key between tildes.
  if (text.empty() || text == "~" + std::to_string(list) + "_" + std::to_string(index) + "~") return shipped;
  return text;
}
