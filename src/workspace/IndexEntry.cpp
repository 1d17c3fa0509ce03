/*
 * Reads string list entries, turning the missing-entry marker into an empty string or a fallback.
 */
#include "workspace/IndexEntry.h"

#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"

std::string IndexEntry(short list, short index) {
  TKVStringUTF8 entry;
  GetIndexString(entry, list, index);
  // For list 1003, index 6, the marker is "~1003_6~".
  std::string text = entry.ToUTF8();
  // A missing entry reads as its key between tildes.
  if (text == "~" + std::to_string(list) + "_" + std::to_string(index) + "~") text.clear();
  return text;
}

std::string IndexEntryOr(short list, short index, const char* shipped) {
  std::string text = IndexEntry(list, index);
  return text.empty() ? std::string(shipped) : text;
}
