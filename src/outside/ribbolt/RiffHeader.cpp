/*
 * Converts the stream header between file and host byte order and reads or writes its fixed-point
 * resolution. The resolution functions work on host-order values, so a header loaded from a
 * big-endian file is swapped before they are used, and swapped back before it is written.
 */
#include "outside/ribbolt/RiffHeader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

template <typename T>
void Reverse(T& field) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &field, sizeof(T));
  std::reverse(bytes, bytes + sizeof(T));
  std::memcpy(&field, bytes, sizeof(T));
}

}  // namespace

// Reversing is its own inverse, so a second call restores the header. The byte arrays caller36,
// reserved44 and reserved60 are left out and keep their order.
void riffByteSwapHeader(RIFF_Header* h) {
  if (!h) return;
  // Copies, since a packed member cannot be bound to a reference.
  auto swap = [](auto value) {
    Reverse(value);
    return value;
  };
  h->version = swap(h->version);
  h->rows = swap(h->rows);
  h->width = swap(h->width);
  h->flags = swap(h->flags);
  h->kind = swap(h->kind);
  h->levels = swap(h->levels);
  for (int i = 0; i < 3; ++i) h->chunk[i] = swap(h->chunk[i]);
  h->extendedTable = swap(h->extendedTable);
  h->resolution[0] = swap(h->resolution[0]);
  h->resolution[1] = swap(h->resolution[1]);
  h->dictionaryEntries = swap(h->dictionaryEntries);
  h->caller40 = swap(h->caller40);
  h->resources = swap(h->resources);
  h->endOffset = swap(h->endOffset);
}

double getPictureResolution(const RIFF_Header& h) { return h.resolution[0] + h.resolution[1] / 65536.0; }

void setPictureResolution(RIFF_Header& h, double resolution) {
  // Clamping comes before the cast because converting an out-of-range double to an integer is
  // undefined. 72.5 becomes 4751360, stored as 72 and 32768.
  const double fixed = std::clamp(std::round(resolution * 65536.0), 0.0, 4294967295.0);
  const auto bits = static_cast<std::uint32_t>(fixed);
  h.resolution[0] = static_cast<std::uint16_t>(bits >> 16);
  h.resolution[1] = static_cast<std::uint16_t>(bits & 0xFFFF);
}
