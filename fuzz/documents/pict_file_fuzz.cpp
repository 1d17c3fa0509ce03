// A picture file from outside bytes: its size from the header, then the document opened through the
// decoder with its alpha plane as a mask channel.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "../FuzzScratchHome.h"
#include "documents/pict/PictFiles.h"
#include "image_readers_common.h"
#include "kvcore/files/KVByteStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!ImageReadersReady()) return 0;
  TKVMemoryStream sizeStream(std::vector<std::uint8_t>(data, data + size));
  short height = 0, width = 0;
  read_PICT_size(&sizeStream, &height, &width);
  std::string const path = WriteFuzzInput("pict_file_fuzz", "in.pict", data, size);
  if (path.empty()) return 0;
  TKVStringUTF8 name;
  name.FromCPtr(path.c_str());
  FreeImageDocument(open_PICT(nullptr, name, false, false));
  return 0;
}
