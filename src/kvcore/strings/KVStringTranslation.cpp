// The ASCII translation table read from the 'TRSL' resource at start-up.
#include "kvcore/strings/KVString.h"

#include "kvcore/memory/KVMemory.h"

TKVAsciiTranslationTable* fgAsciiTranslationTable = nullptr;

namespace {

constexpr unsigned long kTablesSize = 512;

// A copy of the length-prefixed string at offset, or null when it is empty or runs past the
// data. Advances offset past the string.
unsigned char* CopyPString(unsigned char const* data, unsigned long size, unsigned long& offset) {
  if (offset >= size) return nullptr;
  unsigned long const length = data[offset];
  unsigned long const total = length + 1;
  if (total > size - offset) {
    offset = size;
    return nullptr;
  }
  unsigned char* copy = nullptr;
  if (length != 0) {
    copy = static_cast<unsigned char*>(KVmalloc(total));
    if (copy) KVmemcpy(copy, data + offset, static_cast<long>(total));
  }
  offset += total;
  return copy;
}

}  // namespace

TKVAsciiTranslationTable::~TKVAsciiTranslationTable() {
  KVfree(fFirstString);
  KVfree(fSecondString);
}

void TKVAsciiTranslationTable::InitFromResourceData(unsigned char* data, unsigned long size) {
  if (!data || size < kTablesSize) return;  // a short resource leaves the table empty
  // Each 16 x 16 table is stored column by column.
  for (int half = 0; half < 2; ++half)
    for (int row = 0; row < 16; ++row)
      for (int column = 0; column < 16; ++column)
        fTables[half][row * 16 + column] = data[half * 256 + column * 16 + row];
  KVfree(fFirstString);
  KVfree(fSecondString);
  unsigned long offset = kTablesSize;
  fFirstString = CopyPString(data, size, offset);
  fSecondString = CopyPString(data, size, offset);
}

void InitAsciiTranslationTable(unsigned char* data, unsigned long size) {
  delete fgAsciiTranslationTable;
  fgAsciiTranslationTable = new TKVAsciiTranslationTable;
  fgAsciiTranslationTable->InitFromResourceData(data, size);
}
