/*
 * Holds a fill as a colour word or as an owned block of pixels, and turns it into big-endian bytes
 * and back. AllocPattern and FreePattern keep the flag, rectangle and block in step, and the moves
 * hand the block over so that it has one owner. PackData checks no room: the caller provides
 * GetPackedSize() bytes at p.
 */
#include "shapes/float/ColorPattern.h"

#include <utility>

#include "base/BigEndian.h"
#include "kvcore/memory/KVMemory.h"

using platform::loadBE16;
using platform::loadBE32;
using platform::storeBE16;
using platform::storeBE32;

namespace {
// The flag byte and four 16-bit edges: 1 + 4 * 2.
constexpr long kPatternHeader = 9;
}

CColorPattern::CColorPattern(CColorPattern&& other) noexcept
    : colour_(other.colour_), pattern_(other.pattern_), rect_(other.rect_), pixels_(other.pixels_) {
  // The source must let go of the block, or both destructors would free it.
  other.pattern_ = false;
  other.rect_ = Rect{0, 0, 0, 0};
  other.pixels_ = nullptr;
}

CColorPattern& CColorPattern::operator=(CColorPattern&& other) noexcept {
  if (this != &other) {
    FreePattern();
    colour_ = other.colour_;
    // This fill is empty by now, so the swaps leave the source without a pattern.
    std::swap(pattern_, other.pattern_);
    std::swap(rect_, other.rect_);
    std::swap(pixels_, other.pixels_);
  }
  return *this;
}

bool CColorPattern::AllocPattern(Rect const& r) {
  if (r.bottom < r.top || r.right < r.left) return false;
  const unsigned long count = (unsigned long)(r.bottom - r.top) * (unsigned long)(r.right - r.left);
  uint32_t* block = nullptr;
  if (count > 0) {
    block = static_cast<uint32_t*>(KVmalloc(count * 4));
    if (!block) return false;
  }
  // The old block goes only once the new one is in hand, so a failed allocation changes nothing.
  FreePattern();
  pattern_ = true;
  rect_ = r;
  pixels_ = block;
  return true;
}

void CColorPattern::FreePattern() {
  if (pixels_) KVfree(pixels_);
  pixels_ = nullptr;
  pattern_ = false;
  rect_ = Rect{0, 0, 0, 0};
}

void CColorPattern::PackData(uint8_t*& p) const {
  if (!pattern_) {
    *p++ = 0;
    storeBE32(p, colour_);
    p += 4;
    return;
  }
  *p++ = 1;
  storeBE16(p, uint16_t(rect_.top));
  storeBE16(p + 2, uint16_t(rect_.left));
  storeBE16(p + 4, uint16_t(rect_.bottom));
  storeBE16(p + 6, uint16_t(rect_.right));
  p += 8;
  const long count = PatternWidth() * PatternHeight();
  for (long i = 0; i < count; ++i, p += 4) storeBE32(p, pixels_[i]);
}

bool CColorPattern::UnpackData(uint8_t const*& p, long available) {
  if (available < 1) return false;
  if (p[0] == 0) {
    if (available < 5) return false;
    FreePattern();
    colour_ = loadBE32(p + 1);
    p += 5;
    return true;
  }
  if (available < kPatternHeader) return false;
  const Rect r{short(loadBE16(p + 1)), short(loadBE16(p + 3)), short(loadBE16(p + 5)),
               short(loadBE16(p + 7))};
  // The extent as stored: an inverted one, or more pixels than the bytes left, is damage.
  if (r.bottom < r.top || r.right < r.left) return false;
  const long count = (long(r.bottom) - r.top) * (long(r.right) - r.left);
  // Compared in pixels, not bytes: 25 available bytes hold at most (25 - 9) / 4 = 4.
  if (count > (available - kPatternHeader) / 4) return false;
  if (!AllocPattern(r)) return false;
  uint8_t const* q = p + kPatternHeader;
  for (long i = 0; i < count; ++i, q += 4) pixels_[i] = loadBE32(q);
  p = q;
  return true;
}
