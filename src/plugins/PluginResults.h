// The result codes of the plug-in host's entries: 0 or a four-character code.
#pragma once

#include <cstdint>

#include "base/BigEndian.h"

// Zero means success and each other code packs four characters into 32 bits, so callers compare
// with kPluginOK instead of testing the sign.
constexpr int32_t kPluginOK = 0;
constexpr int32_t kPluginBadParameter = int32_t(platform::fourCharCode("PARM"));
constexpr int32_t kPluginNoDocument = int32_t(platform::fourCharCode("DOC?"));
constexpr int32_t kPluginNotForPlane = int32_t(platform::fourCharCode("!IMP"));
constexpr int32_t kPluginNoCode = int32_t(platform::fourCharCode("NAM?"));
constexpr int32_t kPluginNoSuite = int32_t(platform::fourCharCode("STE?"));
constexpr int32_t kPluginCancelled = int32_t(platform::fourCharCode("STOP"));
constexpr int32_t kPluginCannot = int32_t(platform::fourCharCode("CANT"));
constexpr int32_t kPluginNoMemory = int32_t(platform::fourCharCode("!MEM"));
// Shares its value with kPluginNotForPlane: a caller cannot tell the two apart, and one switch
// cannot have a case for both.
constexpr int32_t kPluginNotImplemented = kPluginNotForPlane;
constexpr int32_t kPluginRegistrationFailed = int32_t(platform::fourCharCode("INIT"));
constexpr int32_t kPluginBadSegment = int32_t(platform::fourCharCode("SEGM"));
