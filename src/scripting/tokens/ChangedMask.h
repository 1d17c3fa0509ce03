// The settings changed since the recording started, one bit each; the colours are bits 0
// (foreground) and 1 (background).
#pragma once

#include <cstdint>

std::uint32_t& changed_mask();
