// The result codes of the plug-in host's entries: 0 or a four-character code.
#pragma once

#include <cstdint>

#include "base/BigEndian.h"

constexpr int32_t kPluginOK = 0;
constexpr int32_t kPluginBadParameter = int32_t(platform::fourCharCode("PARM"));
constexpr int32_t kPluginNoDocument = int32_t(platform::fourCharCode("DOC?"));
constexpr int32_t kPluginNotForPlane = int32_t(platform::fourCharCode("!IMP"));
