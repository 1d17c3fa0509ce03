// The statuses of colour-management requests: 0 for success, or a four-character code read as a
// big-endian number. Any other value is a status of the framework passed through.
#pragma once

#include <cstdint>

constexpr int32_t ColourStatusCode(char const (&s)[5]) {
  return int32_t(uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 |
                 uint32_t(uint8_t(s[2])) << 8 | uint32_t(uint8_t(s[3])));
}
constexpr int32_t kCMSuccess = 0;
constexpr int32_t kCMNoEngine = ColourStatusCode("!IMP");      // no engine is registered
constexpr int32_t kCMNotAvailable = ColourStatusCode("!AVL");  // the transform it needs does not exist
constexpr int32_t kCMParameter = ColourStatusCode("PARM");  // a profile or transform is missing, or it failed
