// A PNG file from outside bytes: its size, then the document read whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "documents/png/PngFiles.h"
#include "image_readers_common.h"
#include "kvcore/files/KVByteStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!ImageReadersReady()) return 0;
  std::vector<std::uint8_t> const bytes(data, data + size);
  TKVMemoryStream sizeStream(bytes);
  short height = 0, width = 0;
  read_PNG_size(&sizeStream, &height, &width);
  TKVMemoryStream in(bytes);
  FreeImageDocument(open_PNG(&in, TKVStringUTF8("fuzz"), false, false));
  return 0;
}
