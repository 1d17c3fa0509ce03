/*
 * Converts the header in place and picks single fields out of its raw bytes at fixed offsets.
 */
#include "palettes/objects/PackedObject.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace palettes {
namespace {

constexpr std::size_t kTypeOffset = 2, kFlagsOffset = 4, kShortsOffset = 8, kNameOffset = 44;

void reverse(std::uint8_t* at, std::size_t n) { std::reverse(at, at + n); }

}  // namespace

void packed_palette_obj::swap() {
  if constexpr (std::endian::native == std::endian::big) return;
  reverse(bytes, 2);
  reverse(bytes + kTypeOffset, 2);
  reverse(bytes + kFlagsOffset, 4);
  // Offsets 8 to 42 in steps of 2 make the eighteen fields; the name fills bytes 44 to 75.
  for (std::size_t at = kShortsOffset; at < kNameOffset; at += 2) reverse(bytes + at, 2);
}

short packed_palette_obj::type() const {
  short t;
  // Copied out bytewise, so the header may sit at an address not aligned for the field.
  std::memcpy(&t, bytes + kTypeOffset, sizeof t);
  return t;
}

std::int32_t packed_palette_obj::flags() const {
  std::int32_t f;
  std::memcpy(&f, bytes + kFlagsOffset, sizeof f);
  return f;
}

}  // namespace palettes
