/*
 * Moves bytes between callers and a growing memory buffer, a borrowed byte range or an open file,
 * behind one stream interface. The two memory-backed streams keep their own position and share the
 * bounds arithmetic of SeekTarget and CopyOut, while the file stream stores no position and leaves
 * it to the file. Reading, writing, seeking and putting back first clear the state bits, so a
 * caller has to check the outcome of one call before making the next. Failures are reported
 * through streamfail, short reads through the end-of-input and fail bits together.
 */
#include "kvcore/files/KVByteStreams.h"

#include <cstring>
#include <limits>

#include "kvcore/files/KVFile.h"

namespace {

constexpr long kSeekFailed = 17002, kReadFailed = 17003, kWriteFailed = 17004;

}  // namespace

TKVMemoryStream::TKVMemoryStream() : TKViostream(kModeRead | kModeWrite) {}

// The position starts at 0 here too, so a write without a seek first overwrites the given bytes
// instead of appending to them.
TKVMemoryStream::TKVMemoryStream(std::vector<std::uint8_t> bytes)
    : TKViostream(kModeRead | kModeWrite), fBytes(std::move(bytes)) {}

namespace {

// Where a seek of `offset` from `dir` lands among `size` bytes; false when it cannot be had.
bool SeekTarget(long size, long position, long offset, TKViostream::seek_dir dir, long& to) {
  long from = 0;
  if (dir == TKViostream::cur) from = position;
  else if (dir == TKViostream::end) from = size;
  // Both tests avoid computing an out-of-range sum: with from = 5, an offset of -6 is below -5 and
  // is refused, while -5 lands on 0. There is no upper bound at size, so a target past the end is
  // accepted.
  if ((offset < 0 && offset < -from) || (offset > 0 && offset > std::numeric_limits<long>::max() - from))
    return false;
  to = from + offset;
  return true;
}

// Copies what is left of `count` bytes from `position` on; the count copied.
long CopyOut(std::uint8_t const* data, long size, long position, char* dst, long count) {
  // A position past the end leaves 0 bytes, not a negative number. With size 10, position 8 and
  // count 5, n becomes 2.
  const long left = position < size ? size - position : 0;
  const long n = count < left ? count : left;
  if (n > 0) std::memcpy(dst, data + position, std::size_t(n));
  return n;
}

}  // namespace

TKViostream& TKVMemoryStream::seek(long offset, seek_dir dir) {
  clear();
  const long size = static_cast<long>(fBytes.size());
  // fPosition goes in by value and comes back by reference; SeekTarget assigns it only on success,
  // so a refused seek leaves the position as it was.
  if (!SeekTarget(size, fPosition, offset, dir, fPosition)) {
    streamfail(kSeekFailed);
    return *this;
  }
  // Landing at or past the end is no failure: only the end-of-input bit is set, and a later write
  // may start there.
  if (fPosition >= size) changestate(kEndOfInput);
  return *this;
}

TKViostream& TKVMemoryStream::read(char* dst, long count) {
  clear();
  fLastReadCount = 0;
  if (count < 0) {
    streamfail(kReadFailed);
    return *this;
  }
  const long n = CopyOut(fBytes.data(), static_cast<long>(fBytes.size()), fPosition, dst, count);
  fPosition += n;
  fLastReadCount = n;
  if (n < count) changestate(kEndOfInput | kFailBit);
  return *this;
}

TKViostream& TKVMemoryStream::putback(char c) {
  clear();
  // There must be a byte before the position to replace, so the start of the buffer and a position
  // beyond its end are refused.
  if (fPosition <= 0 || fPosition > static_cast<long>(fBytes.size())) {
    streamfail(kSeekFailed);
    return *this;
  }
  fBytes[std::size_t(--fPosition)] = static_cast<std::uint8_t>(c);
  return *this;
}

TKViostream& TKVMemoryStream::write(char const* src, long count) {
  clear();
  if (count < 0) {
    streamfail(kWriteFailed);
    return *this;
  }
  const std::size_t end = std::size_t(fPosition) + std::size_t(count);
  if (std::size_t(fPosition) == fBytes.size()) {
    fBytes.insert(fBytes.end(), src, src + count);  // appending: no zeros written first
  } else {
    // With 10 bytes, position 14 and count 3, the buffer grows to 17 and bytes 10 to 13 become
    // zeros. At position 4 the same write ends at 7, and the size stays 10.
    if (end > fBytes.size()) fBytes.resize(end);
    if (count > 0) std::memcpy(fBytes.data() + fPosition, src, std::size_t(count));
  }
  fPosition = static_cast<long>(end);
  return *this;
}

TKVFileStream::TKVFileStream(IKVFile& file) : TKViostream(kModeRead | kModeWrite), fFile(file) {}

long TKVFileStream::tell() {
  unsigned long position = 0;
  if (!KVSucceeded(fFile.GetPosition(position))) {
    streamfail(kSeekFailed);
    return -1;
  }
  return static_cast<long>(position);
}

TKViostream& TKVFileStream::seek(long offset, seek_dir dir) {
  clear();
  const IKVFile::EFileSeekType from = dir == beg   ? IKVFile::kFromStart
                                      : dir == cur ? IKVFile::kFromCurrent
                                                   : IKVFile::kFromEnd;
  if (!KVSucceeded(fFile.Seek(offset, from))) streamfail(kSeekFailed);
  return *this;
}

TKViostream& TKVFileStream::read(char* dst, long count) {
  clear();
  fLastReadCount = 0;
  if (count < 0) {
    streamfail(kReadFailed);
    return *this;
  }
  unsigned long got = 0;
  const KVResult r = fFile.Read(dst, static_cast<unsigned long>(count), &got);
  fLastReadCount = static_cast<long>(got);
  // A short count is judged before the result code. When all bytes came, an end-of-file code is
  // not an error, since the read may just have reached the last byte.
  if (got < static_cast<unsigned long>(count)) changestate(kEndOfInput | kFailBit);
  else if (!KVSucceeded(r) && r != kKVErrEndOfFile) streamfail(kReadFailed);
  return *this;
}

TKViostream& TKVFileStream::putback(char c) {
  // Steps back, overwrites that byte in the file and steps back again, because the write moved the
  // position forward. Each step runs only if the one before it succeeded, so the file must be
  // writable.
  seek(-1, cur);
  if (!fail()) write(&c, 1);
  if (!fail()) seek(-1, cur);
  return *this;
}

TKViostream& TKVFileStream::write(char const* src, long count) {
  clear();
  unsigned long written = 0;
  if (count < 0 || !KVSucceeded(fFile.Write(src, static_cast<unsigned long>(count), &written)) ||
      written != static_cast<unsigned long>(count))
    streamfail(kWriteFailed);
  return *this;
}

void TKVFileStream::FlushBuffer() {
  if (!KVSucceeded(fFile.Flush())) streamfail(kWriteFailed);
}

TKVByteViewStream::TKVByteViewStream(std::uint8_t const* bytes, long length)
    : TKViostream(kModeRead), fData(bytes), fSize(bytes && length > 0 ? length : 0) {}

TKViostream& TKVByteViewStream::seek(long offset, seek_dir dir) {
  clear();
  if (!SeekTarget(fSize, fPosition, offset, dir, fPosition)) {
    streamfail(kSeekFailed);
    return *this;
  }
  if (fPosition >= fSize) changestate(kEndOfInput);
  return *this;
}

TKViostream& TKVByteViewStream::read(char* dst, long count) {
  clear();
  fLastReadCount = 0;
  if (count < 0) {
    streamfail(kReadFailed);
    return *this;
  }
  const long n = CopyOut(fData, fSize, fPosition, dst, count);
  fPosition += n;
  fLastReadCount = n;
  if (n < count) changestate(kEndOfInput | kFailBit);
  return *this;
}

TKViostream& TKVByteViewStream::putback(char) {
  clear();
  streamfail(kSeekFailed);  // the bytes are not the stream's to change
  return *this;
}

TKViostream& TKVByteViewStream::write(char const*, long) {
  clear();
  streamfail(kWriteFailed);
  return *this;
}
