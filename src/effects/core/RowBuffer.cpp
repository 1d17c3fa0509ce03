#include "effects/core/RowBuffer.h"

#include <cstdlib>

namespace effects {

namespace {
void* FromHeap(std::size_t bytes) { return std::malloc(bytes); }
}  // namespace

RowAllocator row_allocator = FromHeap;

RowBuffer::RowBuffer(std::size_t count) {
  if (row_allocator) data_ = static_cast<uint32_t*>(row_allocator((count ? count : 1) * sizeof(uint32_t)));
}

RowBuffer::~RowBuffer() { std::free(data_); }

}  // namespace effects
