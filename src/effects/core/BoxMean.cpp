/*
 * Builds the sum-to-mean byte table inside 32-bit row words, rounding their count up; a failed
 * allocation leaves it unfilled.
 */
#include "effects/core/BoxMean.h"

#include <algorithm>

namespace effects {

BoxMeanTable::BoxMeanTable(int width) : width_(std::max(width, 1)), words_((size_t(width_) * 256 + 3) / 4) {
  if (!words_) return;
  auto* bytes = reinterpret_cast<uint8_t*>(words_.data());
  for (int s = 0; s < width_ * 256; ++s) bytes[s] = uint8_t(std::min(255, s / width_));
}

}  // namespace effects
