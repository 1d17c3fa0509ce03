#include "shapes/float/ColorPattern.h"

#include "base/BigEndian.h"

using platform::loadBE16;
using platform::loadBE32;
using platform::storeBE16;
using platform::storeBE32;

void CColorPattern::PackData(uint8_t*& p) const {
  *p++ = 0;
  storeBE32(p, colour);
  p += 4;
}

bool CColorPattern::UnpackData(uint8_t const*& p, long available) {
  if (available < 1) return false;
  if (p[0] == 0) {
    if (available < 5) return false;
    colour = loadBE32(p + 1);
    pattern = false;
    p += 5;
    return true;
  }
  // A pattern: its rectangle (top, left, bottom, right) and four bytes per pixel of it.
  if (available < 9) return false;
  const int16_t top = int16_t(loadBE16(p + 1)), left = int16_t(loadBE16(p + 3));
  const int16_t bottom = int16_t(loadBE16(p + 5)), right = int16_t(loadBE16(p + 7));
  if (bottom < top || right < left) return false;
  const long pixels = long(bottom - top) * long(right - left);
  if (pixels > (available - 9) / 4) return false;
  pattern = true;
  p += 9 + 4 * pixels;
  return true;
}
