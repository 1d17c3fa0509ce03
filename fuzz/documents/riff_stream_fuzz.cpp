// A raster stream from outside bytes: opened, every chunk it names read row by
// row, resources looked up; and the same bytes as a record of every type of
// the application's resource-type table, converted to file order and back,
// which must give the record back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/BigEndian.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "documents/riff/RiffStream.h"
#include "kvcore/files/KVByteStreams.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"

namespace {

void ReadStream(const std::uint8_t* data, std::size_t size) {
  TKVMemoryStream in(std::vector<std::uint8_t>(data, data + size));
  RIFF_IO_Block* b = ri_open(&in, 256, 0);
  if (!b) return;
  std::vector<std::uint8_t> row(4 * std::size_t(b->width) + 4);
  for (short chunk = 0; chunk < 6; ++chunk) {
    if (!ri_chunk(b, chunk)) continue;
    // Wide planes are read only in their first rows: every record form is still met.
    for (long r = 0; r < 64 && ri_scan(b, row.data()) == kRiffRowDone; ++r) {
    }
  }
  const std::uint32_t type = size >= 4 ? platform::loadBE32(data + size - 4) : 0;
  for (std::uint32_t t : {type, platform::fourCharCode("PCOL"), platform::fourCharCode("ZZZZ")}) {
    unsigned char name[256];
    long position = 0;
    char** found = ri_GetResource(b, t, 1, name, &position);
    if (found) FullDisposeHandle(found);
  }
  ri_close(b);
}

void SwapEveryType(const std::uint8_t* data, std::size_t size) {
  std::vector<char> record(data, data + size), original(record);
  for (unsigned short index = 0; index < kAppResTypeCount; ++index) {
    for (unsigned first : {0u, 1u}) {
      ByteSwapper(first, index, long(size), record.data());
      ByteSwapper(1 - first, index, long(size), record.data());
      if (record != original) std::abort();  // a rule that does not undo itself
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = riff_init();
  if (!ready) return 0;
  ReadStream(data, size);
  SwapEveryType(data, size);
  return 0;
}
