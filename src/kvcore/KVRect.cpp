/*
 * Moves a rectangle by adding in unsigned arithmetic, where overflow is defined: the largest edge
 * plus 1 becomes the smallest.
 */
#include "kvcore/KVRect.h"

namespace {
std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
}  // namespace

void TKVRect::Offset(std::int32_t dx, std::int32_t dy) {
  left = wrappingAdd(left, dx);
  right = wrappingAdd(right, dx);
  top = wrappingAdd(top, dy);
  bottom = wrappingAdd(bottom, dy);
}
