// A pen picture or category icon file from outside bytes (JPEG), read as the brush library reads
// them: whatever the bytes, a picture within the readers' limits with every pixel readable, or
// nothing, never both.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzScratchHome.h"
#include "brushlibrary/variants/PenPictures.h"
#include "raster/MemoryHelpers.h"

namespace {

void CheckSize(short rows, short columns, std::size_t limit) {
  if (rows < 1 || columns < 1 || std::size_t(rows) * std::size_t(columns) > limit) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteFuzzInput("pen_picture_fuzz", "picture.jpg", data, size);
  if (path.empty()) return 0;

  short rows = 0, columns = 0;
  char** values = nullptr;
  if (open_JPEG_pen_picture_to_memory(rows, columns, values, path) == 0) {
    if (!values) std::abort();
    CheckSize(rows, columns, kPenPictureMaxPixels);
    volatile std::uint8_t sum = 0;
    for (std::size_t i = 0; i < std::size_t(rows) * std::size_t(columns); ++i) sum = sum + (*values)[i];
    FullDisposeHandle(values);
  } else if (values || rows || columns) {
    std::abort();
  }

  std::uint32_t* pixels = nullptr;
  if (open_JPEG_icon_to_memory(rows, columns, pixels, path, false) == 0) {
    if (!pixels) std::abort();
    CheckSize(rows, columns, kIconMaxPixels);
    volatile std::uint32_t sum = 0;
    for (std::size_t i = 0; i < std::size_t(rows) * std::size_t(columns); ++i) sum = sum + pixels[i];
    std::free(pixels);
  } else if (pixels || rows || columns) {
    std::abort();
  }
  return 0;
}
