/*
 * Copies raw bytes and moves the position, both refused once failed.
 */
#include "base/ByteReader.h"

#include <cstring>

namespace platform {

bool ByteReader::readBytes(void* out, std::size_t n) {
  if (!take(n)) return false;
  // take has already advanced pos_, hence the step back.
  if (n > 0) std::memcpy(out, data_ + pos_ - n, n);
  return true;
}

bool ByteReader::seek(std::size_t offset) {
  if (!ok_ || offset > size_) {
    ok_ = false;
    return false;
  }
  pos_ = offset;
  return true;
}

}  // namespace platform
