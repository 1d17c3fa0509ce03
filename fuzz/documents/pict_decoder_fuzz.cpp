// A QuickDraw picture from outside bytes: read, then drawn in bands as a layer is filled, with the
// band height taken from the input so that bands start and end anywhere.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "documents/pict/PictDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  auto pic = pict::Picture::parse(bytes);
  if (!pic) return 0;
  int const band = 1 + (size ? data[size - 1] % 16 : 0);
  // Large frames are drawn only in their first bands: every opcode is still read in full.
  int const last = std::min(pic->height(), std::max(band, (1 << 20) / pic->width()));
  std::vector<std::uint32_t> out(static_cast<std::size_t>(band) * static_cast<std::size_t>(pic->width()));
  for (int top = 0; top < last; top += band) pic->draw_rows(top, std::min(band, last - top), out.data());
  return 0;
}
