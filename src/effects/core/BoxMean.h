// The averaging table of a box filter `width` pixels wide: entry s is the mean of values whose sum
// is s (min(255, s / width)), so that a running sum indexes its mean without a division. Super
// Soften and feathering share it; it is taken from the row allocator like the rows it serves.
#pragma once

#include <cstdint>

#include "effects/core/RowBuffer.h"

namespace effects {

class BoxMeanTable {
 public:
  explicit BoxMeanTable(int width);
  explicit operator bool() const { return bool(words_); }
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(words_.data()); }
  uint8_t operator[](uint32_t sum) const { return data()[sum]; }
  int width() const { return width_; }

 private:
  int width_;
  RowBuffer words_;
};

}  // namespace effects
