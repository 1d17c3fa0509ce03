#include "platform/surfaces/PngInput.h"

#include <cstring>
#include <vector>

namespace platform {

namespace {

// A chunk's data and its CRC must fit in what is left once its 8-byte header has been read; libpng
// checks every chunk length against this limit before it allocates (0 would mean no limit).
void limitChunks(png_structp png, std::uint64_t left) {
  std::uint64_t const room = left > 4 ? left - 4 : 1;
  png_set_chunk_malloc_max(png, png_alloc_size_t(room < PNG_UINT_31_MAX ? room : PNG_UINT_31_MAX));
}

void readThrough(png_structp png, png_bytep out, png_size_t length) {
  auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
  if (!input->take(out, length)) png_error(png, "unexpected end of file");
  limitChunks(png, input->left());
}

}  // namespace

bool PngInput::take(png_bytep out, std::size_t n) {
  if (n > left_ || !fetch(out, n)) return false;
  left_ -= n;
  return true;
}

void readPngFrom(png_structp png, PngInput& input, char const* keep) {
  png_set_read_fn(png, &input, readThrough);
  limitChunks(png, input.left());
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  // libpng takes the names as 5-byte entries, each ended by a zero byte.
  std::size_t const names = keep ? std::strlen(keep) / 4 : 0;
  std::vector<png_byte> list(names * 5, 0);
  for (std::size_t i = 0; i < names; ++i) std::memcpy(list.data() + 5 * i, keep + 4 * i, 4);
  if (names) png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, list.data(), int(names));
}

}  // namespace platform
