/*
 * Moves pen pictures and icons between memory or resource bytes and JPEG files, leaving the coding
 * to the JPEG routines. Resource input is measured against its own header before anything is
 * coded, while pixels passed from memory are taken at the caller's word for their size. Calls that
 * code or decode first ask for working memory, and a refusal is shown to the user and returned as
 * kJpegFailed.
 */
#include "brushlibrary/variants/PenPictures.h"

#include <cstring>
#include <vector>

#include "brushlibrary/BrushLibraryHooks.h"
#include "documents/jpeg/JpegFiles.h"
#include "picture/hooks/PictureHooks.h"
#include "raster/RIP.h"

namespace {

// Shows the alert itself, so callers only return the failure and need not report it again.
bool coder_memory() {
  if (RIP_memory_prep(kJpegCoderMemory)) return true;
  host_stop_alert(kAlertOutOfMemory);
  return false;
}

// Copied bytewise because a span of bytes need not be aligned for 16-bit reads. The index is not
// checked here; callers first make sure that the whole header is present.
int16_t header_value(std::span<uint8_t const> resource, size_t index) {
  int16_t v;
  std::memcpy(&v, resource.data() + 2 * index, 2);
  return v;
}

}  // namespace

// A file that could not be written is named in the shell's message; the result tells the caller too.
short save_JPEG_pen_picture_from_memory(short rows, short columns, char** values, std::string const& path) {
  if (!coder_memory()) return kJpegFailed;
  if (!values || !*values) return kJpegFailed;
  short const result = jCompressByteMap(path, columns, rows, reinterpret_cast<uint8_t const*>(*values));
  // Only a disk error is announced, and only when the hook is installed; other failures reach the
  // caller through the result alone.
  if (auto tell = brush_library_hooks().file_not_created; tell && result == kJpegDiskError) tell(path);
  return result;
}

short save_JPEG_pen_picture_from_resource(std::span<uint8_t const> resource, std::string const& path) {
  if (resource.size() < kPenPictureHeaderBytes) return kJpegFailed;
  short const rows = header_value(resource, 0);
  short const columns = header_value(resource, 1);
  // The signs are tested first, as a negative count turned into size_t would become huge. With one
  // byte a pixel, 100 rows of 80 columns need 8020 bytes with the header.
  if (rows < 1 || columns < 1 || resource.size() - kPenPictureHeaderBytes < size_t(rows) * size_t(columns))
    return kJpegFailed;
  // Asked for only after the resource has passed its checks, so a malformed one fails without a
  // memory alert.
  if (!coder_memory()) return kJpegFailed;
  return jCompressByteMap(path, columns, rows, resource.data() + kPenPictureHeaderBytes);
}

short open_JPEG_pen_picture_to_memory(short& rows, short& columns, char**& values, std::string const& path) {
  // Cleared before the first possible return, so a refusal for memory leaves zero sizes and a null
  // handle.
  rows = columns = 0;
  values = nullptr;
  if (!coder_memory()) return kJpegFailed;
  return jDecompressByteMap(path, rows, columns, values, kPenPictureMaxPixels);
}

short save_JPEG_icon_from_memory(short rows, short columns, uint32_t const* pixels, std::string const& path) {
  if (!coder_memory()) return kJpegFailed;
  return jCompressPixMap(path, columns, rows, pixels);
}

short save_JPEG_icon_from_resource(std::span<uint8_t const> resource, std::string const& path) {
  if (resource.size() < kIconHeaderBytes) return kJpegFailed;
  // The header holds a rectangle, so sizes are differences: 0, 0, 30, 30 gives 30 x 30, which
  // needs 3600 bytes of pixels after the header.
  int const rows = header_value(resource, 2) - header_value(resource, 0);
  int const columns = header_value(resource, 3) - header_value(resource, 1);
  if (rows < 1 || columns < 1 || (resource.size() - kIconHeaderBytes) / 4 < size_t(rows) * size_t(columns))
    return kJpegFailed;
  if (!coder_memory()) return kJpegFailed;
  // The pixels follow an 8-byte header, so they may not be aligned for 32-bit reads.
  std::vector<uint32_t> pixels(size_t(rows) * size_t(columns));
  std::memcpy(pixels.data(), resource.data() + kIconHeaderBytes, pixels.size() * 4);
  return jCompressPixMap(path, columns, rows, pixels.data());
}

short open_JPEG_icon_to_memory(short& rows, short& columns, uint32_t*& pixels, std::string const& path,
                               bool flag) {
  rows = columns = 0;
  pixels = nullptr;
  if (!coder_memory()) return kJpegFailed;
  return jDecompressPixMap(path, rows, columns, pixels, kIconMaxPixels, flag);
}

short read_JPEG_icon_size(short& rows, short& columns, std::string const& path) {
  // Unlike the calls above, this one asks for no coder memory, since only the frame header is
  // read.
  rows = columns = 0;
  return jReadFrameSize(path, rows, columns);
}
