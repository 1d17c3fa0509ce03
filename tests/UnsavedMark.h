// The page window's close box carries the unsaved mark: a dot in place of the cross from the first
// change on. Undo is a change of its own (quitting still asks), so the mark stays after it. Screens
// taken before a change and after its undo therefore compare beside the close box, and the mark is
// checked on its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

#include "base/Geometry.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Surface.h"

namespace unsavedmark {

// `screen` with the pixels of `box` (screen coordinates) taken from `other`.
inline platform::Surface WithBoxOf(const platform::Surface& screen, const platform::Surface& other,
                                   platform::Rect box) {
  platform::Surface out = screen.clone();
  if (out.empty() || other.width() != out.width() || other.height() != out.height()) return out;
  for (int y = std::max(box.y, 0); y < std::min(box.y + box.height, out.height()); ++y)
    for (int x = std::max(box.x, 0); x < std::min(box.x + box.width, out.width()); ++x)
      out.setPixel(x, y, other.pixel(x, y));
  return out;
}

// How many pixels differ between the two screens outside `box`; screens of different sizes differ
// everywhere (as countDifferingPixels counts them).
inline std::size_t DifferingBeside(const platform::Surface& a, const platform::Surface& b, platform::Rect box,
                                   int tolerance = 0) {
  return platform::countDifferingPixels(WithBoxOf(a, b, box), b, tolerance);
}

// Whether the close box at `box` shows the mark. The dot fills the middle; the cross's arms run
// along the diagonals, so the points two pixels straight above, below, left and right of the
// middle are dark only in the dot.
inline bool ShowsMark(const platform::Surface& screen, platform::Rect box) {
  if (screen.empty() || box.width < 8 || box.height < 8 || box.x < 0 || box.y < 0 ||
      box.x + box.width > screen.width() || box.y + box.height > screen.height())
    return false;
  const int cx = box.x + box.width / 2, cy = box.y + box.height / 2;
  auto dark = [&](int x, int y) {
    const std::uint32_t p = screen.pixel(x, y);
    const int level = int(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
    return level < 0x80;
  };
  return dark(cx - 2, cy) && dark(cx + 1, cy) && dark(cx, cy - 2) && dark(cx, cy + 1);
}

// A screen after undo against the screen before the change: the same beside the close box, which
// still shows the mark.
inline ::testing::AssertionResult UndoneExactly(const platform::Surface& before,
                                                const platform::Surface& undone, platform::Rect box) {
  if (const std::size_t n = DifferingBeside(undone, before, box))
    return ::testing::AssertionFailure() << n << " pixels beside the close box differ from the screen before";
  if (!ShowsMark(undone, box)) return ::testing::AssertionFailure() << "the close box lost the unsaved mark";
  return ::testing::AssertionSuccess();
}

}  // namespace unsavedmark
