// The fill of a text body or shadow as the text record keeps it: a flat colour, or a pattern (a
// rectangle of four 16-bit values and four bytes per pixel of it). Packed: a flag byte, then the
// 32-bit colour (flag 0) or the rectangle and its pixels, big-endian.
#pragma once

#include <cstdint>

struct CColorPattern {
  uint32_t colour = 0;
  bool pattern = false;  // a pattern was read (its pixels are skipped, the colour stays)

  long GetPackedSize() const { return 5; }
  void PackData(uint8_t*& p) const;
  // Reads one packed fill of at most `available` bytes; false when it does not fit.
  bool UnpackData(uint8_t const*& p, long available);
};
