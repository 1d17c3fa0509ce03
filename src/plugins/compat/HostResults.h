// The filter-module host's own result codes (a module's are 16-bit, see sdk/PIGeneral.h).
#pragma once

#include <cstdint>

constexpr int32_t kPSHostCannot = int32_t(0x80010001);     // the module or a request cannot be served
constexpr int32_t kPSHostBadMode = int32_t(0x80010006);    // an image mode that cannot be handled
constexpr int32_t kPSHostCancelled = int32_t(0x80010080);  // the user cancelled
