/*
 * Holds a buffer from the replaceable allocator and releases it with std::free, so a replacement
 * must hand out malloc memory.
 */
#include "effects/core/RowBuffer.h"

#include <cstdlib>

#include "effects/core/EffectsState.h"

namespace effects {

RowAllocator& row_allocator = effects_state().row_allocator;

RowBuffer::RowBuffer(std::size_t count) {
  // A count of zero still asks for one word, so null means failure.
  if (row_allocator) data_ = static_cast<uint32_t*>(row_allocator((count ? count : 1) * sizeof(uint32_t)));
}

RowBuffer::~RowBuffer() { std::free(data_); }

}  // namespace effects
