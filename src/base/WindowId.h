#pragma once
// The number that names a window in events and on the screen.

#include <cstdint>

namespace platform {

using WindowId = std::uint32_t;  // 0 is "no window"

}  // namespace platform
