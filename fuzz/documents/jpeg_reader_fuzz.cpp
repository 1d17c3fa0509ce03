// A JPEG file from outside bytes: its size from the header, then the document read whole. A damaged
// or oversized file must end in its message or alert, never outside a buffer.
#include <cstddef>
#include <cstdint>

#include "../FuzzScratchHome.h"
#include "documents/jpeg/JpegDocument.h"
#include "image_readers_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!ImageReadersReady()) return 0;
  std::string const path = WriteFuzzInput("jpeg_reader_fuzz", "in.jpg", data, size);
  if (path.empty()) return 0;
  TKVStringUTF8 name;
  name.FromCPtr(path.c_str());
  short height = 0, width = 0;
  j_get_size(name, &height, &width);
  FreeImageDocument(jpCPP1(name, false));
  return 0;
}
