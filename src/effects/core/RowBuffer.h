// The row and column buffers of the effects' workers, taken from one replaceable allocator so that
// a failure to get one can be shown to leave the document as it was.
#pragma once

#include <cstddef>
#include <cstdint>

namespace effects {

// Gives `bytes` of memory, or null; the default takes it from the heap.
using RowAllocator = void* (*)(std::size_t bytes);
extern RowAllocator& row_allocator;  // a field of effects_state()

class RowBuffer {
 public:
  explicit RowBuffer(std::size_t count);
  ~RowBuffer();
  RowBuffer(const RowBuffer&) = delete;
  RowBuffer& operator=(const RowBuffer&) = delete;

  explicit operator bool() const { return data_ != nullptr; }
  uint32_t* data() const { return data_; }
  uint32_t& operator[](std::size_t i) const { return data_[i]; }

 private:
  uint32_t* data_ = nullptr;
};

}  // namespace effects
