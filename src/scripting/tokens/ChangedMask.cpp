/*
 * Keeps one program-wide mask, starting at zero and handed out by reference.
 */
#include "scripting/tokens/ChangedMask.h"

std::uint32_t& changed_mask() {
  static std::uint32_t mask = 0;
  return mask;
}
