// PNG bytes through the platform's reader, as a resource picture is read: any
// input gives a surface or an empty one with a message, within the resource
// limit, and never throws.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const platform::Surface surface = platform::readPngData(data, size, "fuzz.png", error);
  if (surface.empty() == error.empty()) std::abort();  // an image, or a reason: never both, never neither
  if (!surface.empty()) {
    if (std::size_t(surface.width()) * std::size_t(surface.height()) > platform::kResourceImageMaxPixels)
      std::abort();
    volatile std::uint32_t sum = 0;  // every pixel is readable
    for (int y = 0; y < surface.height(); ++y)
      for (int x = 0; x < surface.width(); ++x) sum = sum + surface.row(y)[x];
  }
  return 0;
}
