#pragma once
// Appends big-endian fields to a byte vector: the writing side of ByteReader.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/BigEndian.h"

namespace platform {

class ByteWriter {
 public:
  // Appends to `out`, keeping what it holds.
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  std::size_t size() const { return out_.size(); }

  template <BigEndianField T>
  void write(T value) {
    // Stored in a local first: growing the vector and storing into it lets GCC 12 see bounds
    // that are not there and warn in Release builds.
    std::uint8_t bytes[sizeof(T)];
    storeBE(bytes, value);
    for (std::uint8_t b : bytes) out_.push_back(b);
  }
  void writeBytes(const void* bytes, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    out_.insert(out_.end(), p, p + n);
  }
  void writeString(std::string_view s) { writeBytes(s.data(), s.size()); }
  // Appends n copies of `fill`.
  void pad(std::size_t n, std::uint8_t fill = 0) { out_.insert(out_.end(), n, fill); }

 private:
  std::vector<std::uint8_t>& out_;
};

}  // namespace platform
