// The type sniffer on outside bytes: any first bytes give a type or none.
#include <cstddef>
#include <cstdint>
#include <span>

#include "documents/opening/OpenFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)sniff_file_type(std::span(data, size));
  return 0;
}
