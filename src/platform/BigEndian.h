#pragma once
// Big-endian fields in byte buffers: resource files, templates and preference
// records keep their numbers in this order whatever the machine's.

#include <cstdint>

namespace platform {

inline std::uint16_t loadBE16(const std::uint8_t* p) { return std::uint16_t((p[0] << 8) | p[1]); }

inline std::uint32_t loadBE32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

inline void storeBE16(std::uint8_t* p, std::uint16_t x) {
  p[0] = std::uint8_t(x >> 8);
  p[1] = std::uint8_t(x);
}

inline void storeBE32(std::uint8_t* p, std::uint32_t x) {
  p[0] = std::uint8_t(x >> 24);
  p[1] = std::uint8_t(x >> 16);
  p[2] = std::uint8_t(x >> 8);
  p[3] = std::uint8_t(x);
}

// A four-character code (a resource or file type) from its characters: "STR#".
constexpr std::uint32_t fourCharCode(const char (&code)[5]) {
  return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16) |
         (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

}  // namespace platform
