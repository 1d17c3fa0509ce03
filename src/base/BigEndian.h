#pragma once
// Big-endian fields in byte buffers: resource files, templates and preference
// records keep their numbers in this order whatever the machine's. The one
// place the program turns numbers into bytes and back; ByteReader and
// ByteWriter walk buffers with these.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform {

// The numbers a field can hold: integers of 1, 2, 4 or 8 bytes and IEEE floats
// (kept as the bits of the same-sized integer).
template <typename T>
concept BigEndianField = (std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                          (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8)) ||
                         std::is_same_v<T, float> || std::is_same_v<T, double>;

template <std::size_t N>
using UnsignedOfSize = std::conditional_t<
    N == 1, std::uint8_t,
    std::conditional_t<N == 2, std::uint16_t, std::conditional_t<N == 4, std::uint32_t, std::uint64_t>>>;

// The value of type T whose big-endian bytes start at p.
template <BigEndianField T>
T loadBE(const std::uint8_t* p) {
  using U = UnsignedOfSize<sizeof(T)>;
  U bits = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) bits = static_cast<U>((bits << 8) | p[i]);
  return std::bit_cast<T>(bits);
}

// Writes value as sizeof(T) big-endian bytes at p.
template <BigEndianField T>
void storeBE(std::uint8_t* p, T value) {
  auto bits = std::bit_cast<UnsignedOfSize<sizeof(T)>>(value);
  for (std::size_t i = sizeof(T); i-- > 0;) {
    p[i] = static_cast<std::uint8_t>(bits);
    bits = static_cast<decltype(bits)>(bits >> 8);
  }
}

inline std::uint16_t loadBE16(const std::uint8_t* p) { return loadBE<std::uint16_t>(p); }
inline std::uint32_t loadBE32(const std::uint8_t* p) { return loadBE<std::uint32_t>(p); }
inline void storeBE16(std::uint8_t* p, std::uint16_t x) { storeBE(p, x); }
inline void storeBE32(std::uint8_t* p, std::uint32_t x) { storeBE(p, x); }

// A four-character code (a resource or file type) from its characters: "STR#".
constexpr std::uint32_t fourCharCode(const char (&code)[5]) {
  return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16) |
         (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

}  // namespace platform
