/*
 * Translates modifier bits through a table: Ctrl with Shift gives 0x300, and a platform bit
 * without a row in it is dropped.
 */
#include "docwindow/DocEvent.h"

#include <utility>

namespace {
constexpr std::pair<std::uint16_t, std::uint16_t> kModifierBits[] = {
    {platform::kControl, kDocCommandKey},
    {platform::kShift, kDocShiftKey},
    {platform::kAlt, kDocOptionKey},
};
}  // namespace

std::uint16_t doc_modifiers(std::uint16_t platformModifiers) {
  std::uint16_t bits = 0;
  for (const auto& [from, to] : kModifierBits) {
    if (platformModifiers & from) bits |= to;
  }
  return bits;
}
