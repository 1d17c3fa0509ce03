#include "platform/tablet/TabletRingBuffer.h"

#include <cstdlib>
#include <type_traits>

namespace platform {

// Samples live in allocated storage as they are (an aggregate of numbers, nothing to destroy).
static_assert(std::is_aggregate_v<TSpoolerPoint> && std::is_trivially_destructible_v<TSpoolerPoint>);

CRingBuffer::CRingBuffer(int n) {
  if (n <= 0) return;
  // Zeroed storage rather than constructed samples: a sample's defaults are all zero, and the pages
  // of a ring nothing has been pushed into yet (most of it, for a long time) stay untouched.
  buffer_.reset(static_cast<TSpoolerPoint*>(std::calloc(std::size_t(n), sizeof(TSpoolerPoint))));
  if (buffer_) size_ = n;
}

bool CRingBuffer::Push(const TSpoolerPoint* p) {
  if (!size_ || !p) return false;
  buffer_[write_] = *p;
  write_ = next(write_);
  // Reaching the reader would make the buffer read as empty: give up the
  // oldest unread sample instead.
  if (write_ == read_) read_ = next(read_);
  return true;
}

TSpoolerPoint* CRingBuffer::GetNextPoint() {
  if (IsEmpty()) return nullptr;
  TSpoolerPoint* p = &buffer_[read_];
  read_ = next(read_);
  return p;
}

bool CRingBuffer::SetReadPtr(long time, long x, long y) {
  // Only unread samples: an earlier stroke's mouse-down must not rewind the reader.
  for (int slot = read_; slot != write_; slot = next(slot)) {
    const TSpoolerPoint& p = buffer_[slot];
    if (p.fType == kSampleMouseDown && p.fTime == static_cast<std::uint32_t>(time) && p.fX == x &&
        p.fY == y) {
      read_ = slot;
      return true;
    }
  }
  return false;
}

}  // namespace platform
