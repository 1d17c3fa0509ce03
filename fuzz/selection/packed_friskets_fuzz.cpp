// Packed selection paths from outside bytes (a document's, a library's or a script's block, its
// words as the file holds them): the block is read whole or refused, and what was read packs and
// reads again the same way.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "raster/Queue.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/PackedFriskets.h"

namespace {

char** block_of(const std::uint8_t* data, std::size_t size) {
  char** h = FullNewHandle(long(size));
  if (!h) return nullptr;
  std::memcpy(*h, data, size);
  // Every whole word to host order, as the resource reader leaves it.
  if constexpr (std::endian::native == std::endian::little)
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
      std::uint32_t w;
      std::memcpy(&w, *h + i, 4);
      w = __builtin_bswap32(w);
      std::memcpy(*h + i, &w, 4);
    }
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  char** block = block_of(data, size);
  if (!block) return 0;
  for (bool live : {false, true}) {
    queue q;
    initqueue(&q);
    if (unpack_frisket_queue(&q, block, live, reinterpret_cast<unsigned char const*>("\x04Path")) == 1) {
      char** again = pack_frisket_queue(&q, 0, false);
      queue back;
      initqueue(&back);
      if (again && unpack_frisket_queue(&back, again, live, nullptr) != 1) __builtin_trap();
      free_frisket_queue(&back);
      FullDisposeHandle(again);
    }
    free_frisket_queue(&q);
  }
  if (frisket* one = unpack_a_frisket(block)) freefrisket(one);
  FullDisposeHandle(block);
  return 0;
}
