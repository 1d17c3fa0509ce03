// How the script list shows the 16.16 radius that Super Soften and the feather commands record:
// one slider, 0 to 127 pixels in tenths, under one label.
#pragma once

#include <cstdint>

constexpr short kFeatherRadiusLabel = 104;
constexpr std::int32_t kListedRadiusMax = 127 << 16;
constexpr std::int32_t kListedRadiusStep = 6554;  // a tenth in 16.16
constexpr short kListedRadiusDisplay = 2;
