// A Photoshop file from outside bytes: its size, then the document read whole with its layers,
// groups, masks and mask channels.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "documents/psd/PhotoshopFiles.h"
#include "image_readers_common.h"
#include "kvcore/files/KVByteStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!ImageReadersReady()) return 0;
  std::vector<std::uint8_t> const bytes(data, data + size);
  TKVMemoryStream sizeStream(bytes);
  short height = 0, width = 0;
  read_plopper_size(&sizeStream, &height, &width);
  TKVMemoryStream in(bytes);
  FreeImageDocument(open_PhotoShop(&in, TKVStringUTF8("fuzz"), false, false, false, false));
  return 0;
}
