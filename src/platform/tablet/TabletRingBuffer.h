#pragma once
// The samples of the pen or mouse, kept until the stroke code reads them.
// Holds at most N - 1 unread samples: when full, a new sample replaces the
// oldest unread one, so the newest N - 1 are always kept.

#include "platform/tablet/SpoolerPoint.h"

#include <cstdlib>
#include <memory>

namespace platform {

class CRingBuffer {
 public:
  // No storage at all for n <= 0: every push and read then fails.
  explicit CRingBuffer(int n);

  bool Push(const TSpoolerPoint* p);
  // The next unread sample, or null when there is none. The pointer is good
  // until the next push.
  TSpoolerPoint* GetNextPoint();
  // Makes the unread mouse-down of that time and place the next sample read.
  bool SetReadPtr(long time, long x, long y);

  bool IsEmpty() const { return read_ == write_; }
  int Capacity() const { return size_; }

  TSpoolerPoint* GetBuffer() const { return buffer_.get(); }
  TSpoolerPoint* GetEndPtr() const { return size_ ? &buffer_[size_ - 1] : nullptr; }
  TSpoolerPoint* GetWritePtr() const { return size_ ? &buffer_[write_] : nullptr; }
  TSpoolerPoint* GetReadPtr() const { return size_ ? &buffer_[read_] : nullptr; }

 private:
  int next(int slot) const { return slot + 1 == size_ ? 0 : slot + 1; }

  struct Free {
    void operator()(TSpoolerPoint* samples) const { std::free(samples); }
  };
  std::unique_ptr<TSpoolerPoint[], Free> buffer_;
  int size_ = 0;
  int write_ = 0;
  int read_ = 0;
};

}  // namespace platform
