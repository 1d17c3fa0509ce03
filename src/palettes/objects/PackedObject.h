// The 76-byte header every stored palette object starts with, as raw bytes: stored most significant
// byte first, turned to host order in place to be read, and back before it is written.
#pragma once

#include <cstddef>
#include <cstdint>

namespace palettes {

struct packed_palette_obj {
  static constexpr std::size_t kSize = 76;

  // Turns the integer fields between stored and host order (on a big-endian host both are the
  // same): the 16-bit id and type, the 32-bit flags, then eighteen 16-bit fields (state number,
  // hilite id, four rectangles). The 32-byte name is left alone. Twice gives the bytes back.
  void swap();

  // Read in host order: only after swap() on a stored header.
  short type() const;
  std::int32_t flags() const;

  std::uint8_t bytes[kSize] = {};
};

}  // namespace palettes
