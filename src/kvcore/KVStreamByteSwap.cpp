// The big-endian binary form of the typed operators.
#include <cstring>

#include "kvcore/KVStream.h"
#include "kvcore/KVString.h"

namespace {

// Reads n big-endian bytes; false (and the fail bit) when fewer were there.
bool ReadBE(TKVByteSwapStream& s, std::uint64_t& value, int n) {
  unsigned char bytes[8];
  s.read(reinterpret_cast<char*>(bytes), n);
  if (s.gcount() != n) {
    s.streamfail(17003);
    return false;
  }
  value = 0;
  for (int i = 0; i < n; ++i) value = (value << 8) | bytes[i];
  return true;
}

void WriteBE(TKVByteSwapStream& s, std::uint64_t value, int n) {
  char bytes[8];
  for (int i = n - 1; i >= 0; --i) {
    bytes[i] = char(value & 0xFF);
    value >>= 8;
  }
  s.write(bytes, n);
}

// Dynamic strings have no fixed maximum, so they always take the long form.
bool UsesLongLength(TKVString const& s) { return s.IsDynamic() || s.MaxLength() >= 256; }

}  // namespace

TKVByteSwapStream::TKVByteSwapStream(char* buf, long size) : TKVstrstream(buf, size, kModeRead) {}

TKViostream& TKVByteSwapStream::operator>>(char& c) {
  std::uint64_t v;
  if (ReadBE(*this, v, 1)) c = char(v);
  return *this;
}

TKViostream& TKVByteSwapStream::operator>>(unsigned char& c) {
  std::uint64_t v;
  if (ReadBE(*this, v, 1)) c = static_cast<unsigned char>(v);
  return *this;
}

TKViostream& TKVByteSwapStream::operator>>(long& x) {
  std::uint64_t v;
  if (ReadBE(*this, v, 4)) x = std::int32_t(std::uint32_t(v));
  return *this;
}

TKViostream& TKVByteSwapStream::operator>>(unsigned long& x) {
  std::uint64_t v;
  if (ReadBE(*this, v, 4)) x = std::uint32_t(v);
  return *this;
}

TKViostream& TKVByteSwapStream::operator>>(short& x) {
  std::uint64_t v;
  if (ReadBE(*this, v, 2)) x = std::int16_t(std::uint16_t(v));
  return *this;
}

TKViostream& TKVByteSwapStream::operator>>(unsigned short& x) {
  std::uint64_t v;
  if (ReadBE(*this, v, 2)) x = std::uint16_t(v);
  return *this;
}

TKViostream& TKVByteSwapStream::operator>>(float& x) {
  std::uint64_t v;
  if (ReadBE(*this, v, 4)) {
    std::uint32_t bits = std::uint32_t(v);
    std::memcpy(&x, &bits, 4);
  }
  return *this;
}

TKViostream& TKVByteSwapStream::operator>>(double& x) {
  std::uint64_t v;
  if (ReadBE(*this, v, 8)) std::memcpy(&x, &v, 8);
  return *this;
}

// The length is checked against the bytes left before anything is copied; a
// length that runs past the data consumes the rest, fails and empties s.
TKViostream& TKVByteSwapStream::operator>>(TKVString& s) {
  std::uint64_t length = 0;
  bool ok = ReadBE(*this, length, UsesLongLength(s) ? 4 : 1);
  if (!ok || !good() || length == 0) {
    s.FromText("", 0);
    return *this;
  }
  const long remaining = size() - pcount();
  if (length > std::uint64_t(remaining)) {
    fPosition = fBase + fSize;
    changestate(kEndOfInput);
    streamfail(17003);
    s.FromText("", 0);
    return *this;
  }
  s.FromText(fPosition, std::uint32_t(length));
  fPosition += length;
  fLastReadCount = long(length);
  s.TranslateAfterRead();
  return *this;
}

TKViostream& TKVByteSwapStream::operator<<(char c) {
  WriteBE(*this, static_cast<unsigned char>(c), 1);
  return *this;
}

TKViostream& TKVByteSwapStream::operator<<(unsigned char c) {
  WriteBE(*this, c, 1);
  return *this;
}

TKViostream& TKVByteSwapStream::operator<<(long v) {
  WriteBE(*this, std::uint32_t(v), 4);
  return *this;
}

TKViostream& TKVByteSwapStream::operator<<(unsigned long v) {
  WriteBE(*this, std::uint32_t(v), 4);
  return *this;
}

TKViostream& TKVByteSwapStream::operator<<(short v) {
  WriteBE(*this, std::uint16_t(v), 2);
  return *this;
}

TKViostream& TKVByteSwapStream::operator<<(unsigned short v) {
  WriteBE(*this, v, 2);
  return *this;
}

TKViostream& TKVByteSwapStream::operator<<(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  WriteBE(*this, bits, 4);
  return *this;
}

TKViostream& TKVByteSwapStream::operator<<(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  WriteBE(*this, bits, 8);
  return *this;
}

TKViostream& TKVByteSwapStream::operator<<(TKVString const& s) {
  TKVDynamicString translated;
  s.TranslateBeforeWrite(translated);
  const std::uint32_t length = translated.ByteLength();
  if (UsesLongLength(s)) WriteBE(*this, length, 4);
  else WriteBE(*this, length % 256, 1);
  if (good()) write(translated.StrGet(), long(UsesLongLength(s) ? length : length % 256));
  return *this;
}

std::int16_t TKVByteSwapStream::ReadShort() {
  std::uint64_t v;
  return ReadBE(*this, v, 2) ? std::int16_t(std::uint16_t(v)) : 0;
}

std::int32_t TKVByteSwapStream::ReadLong() {
  std::uint64_t v;
  return ReadBE(*this, v, 4) ? std::int32_t(std::uint32_t(v)) : 0;
}

float TKVByteSwapStream::ReadFloat() {
  std::uint64_t v;
  if (!ReadBE(*this, v, 4)) return 0;
  std::uint32_t bits = std::uint32_t(v);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

double TKVByteSwapStream::ReadDouble() {
  std::uint64_t v;
  if (!ReadBE(*this, v, 8)) return 0;
  double d;
  std::memcpy(&d, &v, 8);
  return d;
}

void TKVByteSwapStream::WriteShort(std::int16_t v) { WriteBE(*this, std::uint16_t(v), 2); }

void TKVByteSwapStream::WriteLong(std::int32_t v) { WriteBE(*this, std::uint32_t(v), 4); }
