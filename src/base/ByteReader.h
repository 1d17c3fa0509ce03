#pragma once
// Reads big-endian fields from a buffer of known size. It never reads past the
// end: a read that would fails, yields nothing (the destination keeps its
// value) and leaves the reader failed, so every later read fails too. A caller
// reads a whole record and asks ok() once.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/BigEndian.h"

namespace platform {

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(data ? size : 0) {}
  explicit ByteReader(std::span<const std::uint8_t> bytes) : ByteReader(bytes.data(), bytes.size()) {}

  // False once any read, skip or seek ran past the end.
  bool ok() const { return ok_; }
  std::size_t position() const { return pos_; }
  // Bytes left to read; 0 once failed.
  std::size_t remaining() const { return ok_ ? size_ - pos_ : 0; }

  template <BigEndianField T>
  bool read(T& value) {
    if (!take(sizeof(T))) return false;
    value = loadBE<T>(data_ + pos_ - sizeof(T));
    return true;
  }
  // n raw bytes as a string (texts are stored as plain bytes).
  bool readString(std::size_t n, std::string& out) {
    if (!take(n)) return false;
    out.assign(reinterpret_cast<const char*>(data_ + pos_ - n), n);
    return true;
  }
  bool readBytes(void* out, std::size_t n);
  bool skip(std::size_t n) { return take(n); }
  // Moves to `offset` from the start; an offset past the end fails.
  bool seek(std::size_t offset);

 private:
  // Claims the next n bytes, or fails for good.
  bool take(std::size_t n) {
    if (ok_ && n <= size_ - pos_) {
      pos_ += n;
      return true;
    }
    ok_ = false;
    return false;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace platform
