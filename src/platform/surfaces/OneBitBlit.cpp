/*
 * Clips a one-bit bitmap to a rectangle and the surface, rewrites the pixels under its set bits in
 * place and reports the rows that changed.
 */
#include "platform/surfaces/OneBitBlit.h"

#include <algorithm>

namespace platform {

Rect applyOneBit(Surface& surface, const OneBitRows& rows, Point at, const Rect& clip, OneBitMode mode) {
  if (surface.empty() || !rows.bits) return {};
  const int left = std::max({at.x, clip.x, 0});
  const int top = std::max({at.y, clip.y, 0});
  const int right = std::min({at.x + rows.width, clip.x + clip.width, surface.width()});
  const int bottom = std::min({at.y + rows.height, clip.y + clip.height, surface.height()});
  if (left >= right || top >= bottom) return {};
  // Starts as an empty span, first row past last; if no set bit is met it stays so and the answer
  // is an empty rectangle.
  int touchedTop = bottom, touchedBottom = top;
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* src = rows.bits + std::ptrdiff_t(y - at.y) * rows.rowBytes;
    std::uint32_t* dst = surface.row(y);
    bool touched = false;
    for (int x = left; x < right;) {
      const int bx = x - at.x;
      const std::uint8_t byte = src[bx >> 3];
      if (!byte && (bx & 7) == 0) {  // eight clear bits at once
        x += 8;
        continue;
      }
      if (byte & (0x80 >> (bx & 7))) {
        touched = true;
        // Premultiplied: opaque white, or the colour inverted under its alpha.
        const std::uint32_t p = dst[x];
        if (mode == OneBitMode::kBic) {
          dst[x] = 0xFFFFFFFFu;
        } else {
          const std::uint32_t a = p >> 24;
          // No channel borrows from its neighbour, since premultiplied colour never exceeds alpha:
          // 0x80402000 becomes 0x80406080, and a second pass restores it.
          dst[x] = (p & 0xFF000000u) | ((a * 0x010101u) - (p & 0x00FFFFFFu));
        }
      }
      ++x;
    }
    if (touched) {
      touchedTop = std::min(touchedTop, y);
      touchedBottom = y + 1;
    }
  }
  if (touchedTop >= touchedBottom) return {};
  surface.markDirty();
  // Rows are narrowed to those touched, columns are not: the width is the whole clipped width.
  return Rect{left, touchedTop, right - left, touchedBottom - touchedTop};
}

}  // namespace platform
