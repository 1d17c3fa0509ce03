// The document view's own computations, which need the zoom alone.
#include <algorithm>

#include "picture/model/Canvas.h"

// Either pointer may be null and is then skipped. Zoom is 16.16, and adding 32768 before the shift
// rounds to the nearest pixel: at zoom 0x8000, 101 becomes 51.
void canvas::_picture_to_window_pair(short* a, short* b) const {
  auto scale = [this](short value) { return short((int64_t(value) * zoom + 32768) >> 16); };
  if (b) *b = scale(*b);
  if (a) *a = scale(*a);
}

// The reciprocal of zoom in 16.16, so zoom must not be zero: zoom 0x20000 gives 0x8000, half a
// picture pixel.
int32_t canvas::_one_pixel() const { return int32_t(65536.0 / double(zoom) * 65536.0); }

int32_t canvas::_at_least_one_pixel() const { return zoom >= 0x10000 ? 0x10000 : _one_pixel(); }

void longrect4Bounds(int32_t const corners[8], long_rect* out) {
  long_rect box{corners[1], corners[0], corners[1], corners[0]};
  for (int i = 2; i < 8; i += 2) {
    box.left = std::min(box.left, corners[i]);
    box.right = std::max(box.right, corners[i]);
    box.top = std::min(box.top, corners[i + 1]);
    box.bottom = std::max(box.bottom, corners[i + 1]);
  }
  *out = box;
}
