// Big-endian fields of Photoshop files: appending them to a byte buffer, and a bounds-checked
// cursor that reads them from a file held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TKViostream;

namespace psd {

using Bytes = std::vector<std::uint8_t>;

inline void put8(Bytes& b, unsigned v) { b.push_back(std::uint8_t(v)); }
inline void put16(Bytes& b, unsigned v) {
  b.push_back(std::uint8_t(v >> 8));
  b.push_back(std::uint8_t(v));
}
inline void put32(Bytes& b, std::uint32_t v) {
  put16(b, v >> 16);
  put16(b, v & 0xFFFF);
}
inline void put_code(Bytes& b, char const (&code)[5]) { b.insert(b.end(), code, code + 4); }
void put_zeros(Bytes& b, std::size_t n);

// Writes the bytes to the stream; false when the stream failed.
bool write_bytes(TKViostream& out, Bytes const& b);
bool write_bytes(TKViostream& out, std::uint8_t const* p, std::size_t n);
bool write_be16(TKViostream& out, unsigned v);
bool write_be32(TKViostream& out, std::uint32_t v);

constexpr std::uint32_t code(char const (&c)[5]) {
  return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16 |
         std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint8_t(c[3]);
}

// Reads fields from a span; a read past the end sets the cursor's failed state, gives zeros and
// keeps the position at the end, so that a parse can check once at its end.
class Cursor {
 public:
  explicit Cursor(std::span<std::uint8_t const> bytes, std::size_t at = 0) : bytes_(bytes), at_(at) {
    if (at_ > bytes_.size()) Fail();
  }
  std::uint8_t u8();
  std::uint16_t u16();
  std::uint32_t u32();
  std::int16_t s16() { return std::int16_t(u16()); }
  std::int32_t s32() { return std::int32_t(u32()); }
  // n bytes, or an empty span (failed) when fewer remain.
  std::span<std::uint8_t const> take(std::size_t n);
  void skip(std::size_t n) { take(n); }
  // A length byte and its text.
  std::string pascal();

  std::size_t pos() const { return at_; }
  std::size_t remaining() const { return bytes_.size() - at_; }
  bool failed() const { return failed_; }
  void Fail() {
    failed_ = true;
    at_ = bytes_.size();
  }

 private:
  std::span<std::uint8_t const> bytes_;
  std::size_t at_;
  bool failed_ = false;
};

}  // namespace psd
