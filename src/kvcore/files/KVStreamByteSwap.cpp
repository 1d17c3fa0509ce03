// The big-endian binary form of the typed operators.
#include <cstdint>

#include "kvcore/files/KVStream.h"
#include "kvcore/strings/KVString.h"
#include "base/BigEndian.h"

namespace {

// Reads one big-endian value; false (and the fail bit) when the bytes run out.
template <typename T>
bool ReadBE(TKVByteSwapStream& s, T& value) {
  // The buffer starts uninitialised and is decoded only once gcount() confirms that every byte
  // arrived: a four-byte value with three bytes left fails and leaves value untouched.
  std::uint8_t bytes[sizeof(T)];
  s.read(reinterpret_cast<char*>(bytes), sizeof(T));
  if (s.gcount() != long(sizeof(T))) {
    s.streamfail(17003);
    return false;
  }
  value = platform::loadBE<T>(bytes);
  return true;
}

// Goes out through the virtual write(), so a derived stream that overrides it sees each value. The
// 16-bit value 0x0102 is stored as the bytes 01 02.
template <typename T>
void WriteBE(TKVByteSwapStream& s, T value) {
  std::uint8_t bytes[sizeof(T)];
  platform::storeBE(bytes, value);
  s.write(reinterpret_cast<const char*>(bytes), sizeof(T));
}

// Dynamic strings have no fixed maximum, so they always take the long form.
bool UsesLongLength(TKVString const& s) { return s.IsDynamic() || s.MaxLength() >= 256; }

}  // namespace

TKVByteSwapStream::TKVByteSwapStream(char* buf, long size) : TKVstrstream(buf, size, kModeRead) {}

// Each operator reads its stored size; a failed read leaves the value as it was.
TKViostream& TKVByteSwapStream::operator>>(char& c) {
  std::int8_t v;
  if (ReadBE(*this, v)) c = char(v);
  return *this;
}

TKViostream& TKVByteSwapStream::operator>>(unsigned char& c) {
  std::uint8_t v;
  if (ReadBE(*this, v)) c = v;
  return *this;
}

TKViostream& TKVByteSwapStream::operator>>(long& x) {
  // A long takes four bytes in the data whatever its size in memory; the signed type extends the
  // sign, so FF FF FF FE reads as -2.
  std::int32_t v;
  if (ReadBE(*this, v)) x = v;
  return *this;
}

TKViostream& TKVByteSwapStream::operator>>(unsigned long& x) {
  // Unsigned, so the same bytes FF FF FF FE read as 4294967294.
  std::uint32_t v;
  if (ReadBE(*this, v)) x = v;
  return *this;
}

TKViostream& TKVByteSwapStream::operator>>(short& x) {
  std::int16_t v;
  if (ReadBE(*this, v)) x = v;
  return *this;
}

TKViostream& TKVByteSwapStream::operator>>(unsigned short& x) {
  std::uint16_t v;
  if (ReadBE(*this, v)) x = v;
  return *this;
}

TKViostream& TKVByteSwapStream::operator>>(float& x) {
  float v;
  if (ReadBE(*this, v)) x = v;
  return *this;
}

TKViostream& TKVByteSwapStream::operator>>(double& x) {
  double v;
  if (ReadBE(*this, v)) x = v;
  return *this;
}

// The length is checked against the bytes left before anything is copied; a
// length that runs past the data consumes the rest, fails and empties s.
TKViostream& TKVByteSwapStream::operator>>(TKVString& s) {
  std::uint32_t length = 0;
  bool ok;
  // The receiving string's capacity picks the length form, not the data, so a string must be read
  // into the same kind that was written or everything after it is misread.
  if (UsesLongLength(s)) {
    ok = ReadBE(*this, length);
  } else {
    std::uint8_t shortLength = 0;
    ok = ReadBE(*this, shortLength);
    length = shortLength;
  }
  // good() needs a wholly clear state word: an end-of-input bit set earlier also gives an empty
  // string.
  if (!ok || !good() || length == 0) {
    s.FromText("", 0);
    return *this;
  }
  const long remaining = size() - pcount();
  // Compared in 64 bits, a length of 0xFFFFFFFF stays a large positive number and cannot pass as
  // negative.
  if (length > std::uint64_t(remaining)) {
    fPosition = fBase + fSize;
    changestate(kEndOfInput);
    streamfail(17003);
    s.FromText("", 0);
    return *this;
  }
  // The text is taken straight from the buffer without read(), so the position and the read count
  // are moved by hand.
  s.FromText(fPosition, length);
  fPosition += length;
  fLastReadCount = long(length);
  s.TranslateAfterRead();
  return *this;
}

TKViostream& TKVByteSwapStream::operator<<(char c) {
  WriteBE(*this, std::int8_t(c));
  return *this;
}

TKViostream& TKVByteSwapStream::operator<<(unsigned char c) {
  WriteBE(*this, std::uint8_t(c));
  return *this;
}

TKViostream& TKVByteSwapStream::operator<<(long v) {
  // Only the low 32 bits are stored: where long has 64 bits, 4294967301 is written as 5.
  WriteBE(*this, std::uint32_t(v));
  return *this;
}

TKViostream& TKVByteSwapStream::operator<<(unsigned long v) {
  WriteBE(*this, std::uint32_t(v));
  return *this;
}

TKViostream& TKVByteSwapStream::operator<<(short v) {
  WriteBE(*this, std::int16_t(v));
  return *this;
}

TKViostream& TKVByteSwapStream::operator<<(unsigned short v) {
  WriteBE(*this, std::uint16_t(v));
  return *this;
}

TKViostream& TKVByteSwapStream::operator<<(float v) {
  WriteBE(*this, v);
  return *this;
}

TKViostream& TKVByteSwapStream::operator<<(double v) {
  WriteBE(*this, v);
  return *this;
}

TKViostream& TKVByteSwapStream::operator<<(TKVString const& s) {
  TKVDynamicString translated;
  s.TranslateBeforeWrite(translated);
  const std::uint32_t length = translated.ByteLength();
  // The length counts translated bytes, but the form follows s: the translated copy is dynamic and
  // would take the long form every time.
  if (UsesLongLength(s)) WriteBE(*this, length);
  else WriteBE(*this, std::uint8_t(length % 256));
  // The byte count repeats the stored length, so a reader finds the next value where it expects
  // it.
  if (good()) write(translated.StrGet(), long(UsesLongLength(s) ? length : length % 256));
  return *this;
}

// A stored 0 and a failed read both return 0; only the fail bit tells them apart.
std::int16_t TKVByteSwapStream::ReadShort() {
  std::int16_t v = 0;
  return ReadBE(*this, v) ? v : 0;
}

std::int32_t TKVByteSwapStream::ReadLong() {
  std::int32_t v = 0;
  return ReadBE(*this, v) ? v : 0;
}

float TKVByteSwapStream::ReadFloat() {
  float v = 0;
  return ReadBE(*this, v) ? v : 0;
}

double TKVByteSwapStream::ReadDouble() {
  double v = 0;
  return ReadBE(*this, v) ? v : 0;
}

void TKVByteSwapStream::WriteShort(std::int16_t v) { WriteBE(*this, v); }

void TKVByteSwapStream::WriteLong(std::int32_t v) { WriteBE(*this, v); }
