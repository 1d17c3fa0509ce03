#include "kvcore/files/KVStream.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

#include "kvcore/memory/KVMemory.h"
#include "kvcore/strings/KVString.h"

namespace {

char const kWhiteSpace[] = {' ', '\n', '\r', '\t', 0};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---------------------------------------------------------------------------
// TKViostream: state and the text forms

TKViostream::TKViostream(int mode) : fMode(std::uint8_t(mode)), fWhiteSpace(kWhiteSpace) {}

TKViostream::~TKViostream() = default;

void TKViostream::streamfail(long /*code*/) { fState |= kFailBit; }

bool TKViostream::isWhite(char c) const {
  if (c == 0) return false;
  for (char const* w = fWhiteSpace; *w; ++w)
    if (*w == c) return true;
  return false;
}

TKViostream& TKViostream::get(char& c) { return read(&c, 1); }

void* TKViostream::GetContext() { return nullptr; }

char TKViostream::myipfx() {
  char c = 0;
  do {
    get(c);
  } while (isWhite(c) && !eof());
  return c;
}

void TKViostream::myreadunsignedlong(char& c, std::uint32_t& value) {
  value = 0;
  do {
    value = value * 10u + std::uint32_t(c - '0');
    get(c);
  } while (IsDigit(c) && good());
}

void TKViostream::endNumber(char c) {
  if (!isWhite(c) && !eof()) putback(c);
}

void TKViostream::readlong(long& v) {
  char c = myipfx();
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    get(c);
  }
  if (!IsDigit(c)) {
    v = 0;
    streamfail(17001);
    return;
  }
  std::uint32_t digits;
  myreadunsignedlong(c, digits);
  // 32-bit arithmetic: the text form holds 32-bit values.
  v = long(std::int32_t(negative ? 0u - digits : digits));
  endNumber(c);
}

void TKViostream::readunsignedlong(unsigned long& v) {
  char c = myipfx();
  bool negative = false;
  if (c == '-') {
    negative = true;
    get(c);
  }
  if (!IsDigit(c)) {
    streamfail(17002);
    return;
  }
  std::uint32_t digits;
  myreadunsignedlong(c, digits);
  v = negative ? std::uint32_t(0u - digits) : digits;
  endNumber(c);
}

// The number's characters are gathered and converted by strtod, so every
// exponent is honoured. A run of ':' and '/' after the number is consumed, so
// that "12:30" reads as two numbers.
void TKViostream::readdouble(double& v) {
  char c = myipfx();
  bool atEnd = false;
  auto next = [&] {
    get(c);
    if (eof()) {
      atEnd = true;
      c = 0;
    }
  };
  std::string text;
  if (c == '+' || c == '-') {
    text += c;
    next();
  }
  if (!IsDigit(c) && c != '.') {
    streamfail(17003);
    return;
  }
  while (IsDigit(c)) {
    text += c;
    next();
  }
  if (c == '.') {
    text += c;
    next();
    while (IsDigit(c)) {
      text += c;
      next();
    }
  }
  if (c == 'e' || c == 'E') {
    text += 'e';
    next();
    if (c == '+' || c == '-') {
      text += c;
      next();
    }
    if (!IsDigit(c)) {
      streamfail(17004);
      return;
    }
    while (IsDigit(c)) {
      text += c;
      next();
    }
  }
  while (!atEnd && (c == ':' || c == '/')) next();
  if (!atEnd) endNumber(c);

  // A mantissa without digits ("." or "-.") reads as 0.
  const std::string mantissa = text.substr(0, text.find('e'));
  const bool hasDigits = mantissa.find_first_of("0123456789") != std::string::npos;
  errno = 0;
  char* stop = nullptr;
  // The text form always has a '.' for its decimal point, whatever the
  // program's locale says.
  static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
  double value = cLocale ? strtod_l(text.c_str(), &stop, cLocale) : std::strtod(text.c_str(), &stop);
  if (!hasDigits || stop == text.c_str()) value = 0.0;
  if (errno == ERANGE && std::isinf(value)) {
    streamfail(17005);
    return;
  }
  v = value;
}

void TKViostream::readstring(char* dst, long dstSize) {
  if (dst == nullptr || dstSize <= 0) {
    streamfail(17001);
    return;
  }
  char c = myipfx();
  long n = 0;
  bool cut = false;
  while (!isWhite(c) && c != 0 && !eof()) {
    if (n < dstSize - 1) dst[n++] = c;
    else cut = true;
    get(c);
  }
  if (isWhite(c) && !eof()) putback(c);
  dst[n] = 0;
  if (cut) streamfail(17001);
}

void TKViostream::writestring(char const* s) {
  if (s) write(s, Rstrlen(s));
}

void TKViostream::writeunsignedlong(unsigned long v) {
  char digits[24];
  int n = sizeof digits;
  do {
    digits[--n] = char('0' + v % 10);
    v /= 10;
  } while (v != 0);
  write(digits + n, long(sizeof digits) - n);
}

void TKViostream::writelong(long v) {
  if (v < 0) {
    put('-');
    writeunsignedlong(0ul - static_cast<unsigned long>(v));
  } else {
    writeunsignedlong(static_cast<unsigned long>(v));
  }
}

void TKViostream::writedouble(double x) {
  if (x < 0) {
    put('-');
    x = -x;
  }
  if (x >= 2147483647.0) {
    writelong(2147483647);
    return;
  }
  double whole = std::trunc(x);
  writelong(long(whole));
  double f = (x - whole) * 10.0;
  if (f <= 0) return;
  char digits[40];
  int n = 0;
  digits[n++] = '.';
  std::uint32_t count = 0;
  do {
    int d = int(f);
    digits[n++] = char('0' + d);
    f = (f - d) * 10.0;
    ++count;
  } while (std::fabs(f) >= 1e-32 && count < fPrecision && n < int(sizeof digits));
  write(digits, n);
}

void TKViostream::writefloat(float f) {
  double x = std::floor(double(f) * 1e9 + 0.5) * 1e-9;
  writedouble(x);
}

void TKViostream::writeQuotedString(char const* s) {
  long length = s ? Rstrlen(s) : 0;
  if (length > 32767) length = 32767;
  put('"');
  long start = 0;
  for (long i = 0; i < length; ++i) {
    if (s[i] == '\\' || s[i] == '"') {
      write(s + start, i - start);
      put('\\');
      start = i;
    }
  }
  write(s + start, length - start);
  put('"');
}

// Stores at most kMaxQuotedLength bytes and never more than dstSize - 1. The
// rest of a longer string is skipped so that the next read starts after it; a
// string cut only because dstSize was small also sets the fail bit.
long TKViostream::readQuotedString(char* dst, long dstSize) {
  if (dst == nullptr || dstSize <= 0) {
    streamfail(17001);
    return 0;
  }
  const long limit = dstSize - 1 < kMaxQuotedLength ? dstSize - 1 : kMaxQuotedLength;
  long n = 0;
  bool cutBySize = false;
  auto store = [&](char c) {
    if (n < limit) dst[n++] = c;
    else if (n < kMaxQuotedLength) cutBySize = true;
  };
  char c = myipfx();
  const bool quoted = c == '"';
  if (!quoted) {
    if (eof() && (c == 0 || isWhite(c))) {
      dst[0] = 0;
      return 0;
    }
    if (c == '\\') {
      get(c);
      if (!good()) {
        dst[0] = 0;
        return 0;
      }
    }
    store(c);
  }
  for (;;) {
    get(c);
    if (!good()) break;
    if (quoted ? c == '"' : (c == ' ' || c == '\t' || c == '\n' || c == '\r')) break;
    if (c == '\\') {
      get(c);
      if (!good()) break;
    }
    store(c);
  }
  dst[n] = 0;
  if (cutBySize) streamfail(17001);
  return n;
}

long TKViostream::readFileRef(char* dst, long dstSize) { return readQuotedString(dst, dstSize); }

void TKViostream::writeFileRef(char const* s) { writeQuotedString(s); }

// Text operators

TKViostream& TKViostream::operator>>(char& c) {
  char x = myipfx();
  if (!eof()) c = x;
  return *this;
}

TKViostream& TKViostream::operator>>(unsigned char& c) {
  char x = myipfx();
  if (!eof()) c = static_cast<unsigned char>(x);
  return *this;
}

TKViostream& TKViostream::operator>>(bool& b) {
  char x = myipfx();
  if (!eof()) b = x != 0;
  return *this;
}

TKViostream& TKViostream::operator>>(long& v) {
  readlong(v);
  return *this;
}

TKViostream& TKViostream::operator>>(unsigned long& v) {
  readunsignedlong(v);
  return *this;
}

TKViostream& TKViostream::operator>>(short& v) {
  long x;
  readlong(x);
  v = short(x);
  return *this;
}

TKViostream& TKViostream::operator>>(unsigned short& v) {
  unsigned long x = v;
  readunsignedlong(x);
  v = static_cast<unsigned short>(x);
  return *this;
}

TKViostream& TKViostream::operator>>(float& v) {
  double x = v;
  readdouble(x);
  if (!fail()) v = float(x);
  return *this;
}

TKViostream& TKViostream::operator>>(double& v) {
  readdouble(v);
  return *this;
}

TKViostream& TKViostream::operator>>(TKVString& s) {
  char buffer[1024 + 1];
  readQuotedString(buffer, sizeof buffer);
  s.FromCPtr(buffer);
  return *this;
}

TKViostream& TKViostream::operator>>(TKViostream& (*manipulator)(TKViostream&)) { return manipulator(*this); }

TKViostream& TKViostream::operator<<(char const* s) {
  writestring(s);
  return *this;
}

TKViostream& TKViostream::operator<<(unsigned char const* s) {
  writestring(reinterpret_cast<char const*>(s));
  return *this;
}

TKViostream& TKViostream::operator<<(bool const* s) {
  writestring(reinterpret_cast<char const*>(s));
  return *this;
}

TKViostream& TKViostream::operator<<(char c) { return put(c); }

TKViostream& TKViostream::operator<<(unsigned char c) { return put(char(c)); }

TKViostream& TKViostream::operator<<(long v) {
  writelong(v);
  return *this;
}

TKViostream& TKViostream::operator<<(unsigned long v) {
  writeunsignedlong(v);
  return *this;
}

TKViostream& TKViostream::operator<<(short v) {
  writelong(v);
  return *this;
}

TKViostream& TKViostream::operator<<(unsigned short v) {
  writeunsignedlong(v);
  return *this;
}

TKViostream& TKViostream::operator<<(float v) {
  writefloat(v);
  return *this;
}

TKViostream& TKViostream::operator<<(double v) {
  writedouble(v);
  return *this;
}

TKViostream& TKViostream::operator<<(TKVString const& s) {
  writeQuotedString(s.StrGet());
  return *this;
}

TKViostream& TKViostream::operator<<(TKViostream& (*manipulator)(TKViostream&)) { return manipulator(*this); }

// ---------------------------------------------------------------------------
// TKVstrstream: the memory stream

TKVstrstream::TKVstrstream(char* buf, long size, int mode) : TKViostream(mode) {
  if (buf == nullptr && size != 0) {
    streamfail(17001);
    return;
  }
  fBase = fPosition = buf;
  if (size <= 0 && (mode & kModeWrite)) {
    fSize = 0;
    streamfail(17001);
    return;
  }
  if (size != 0) fSize = size;
  else fSize = buf ? Rstrlen(buf) : 0;
}

TKVstrstream::~TKVstrstream() {
  if (fOwnedBuffer) KVfree(fOwnedBuffer);
}

long TKVstrstream::tell() { return pcount(); }

TKViostream& TKVstrstream::seek(long offset, seek_dir dir) {
  clear();
  if (fSize < 0) {
    streamfail(17002);
    return *this;
  }
  long n;
  switch (dir) {
    case beg:
      if (offset < 0 || offset > fSize) {
        streamfail(17002);
        return *this;
      }
      n = offset;
      break;
    case cur:
      // Compared before adding, so that no offset can overflow.
      if (offset < -pcount() || offset > fSize - pcount()) {
        streamfail(17002);
        return *this;
      }
      n = pcount() + offset;
      break;
    case end:
      if (offset < 0 || offset > fSize) {
        streamfail(17002);
        return *this;
      }
      n = fSize - offset;
      break;
    default:
      return *this;
  }
  fPosition = fBase + n;
  if (n == fSize) changestate(kEndOfInput);
  return *this;
}

TKViostream& TKVstrstream::read(char* dst, long count) {
  clear();
  fLastReadCount = 0;
  if (count < 0 || fSize < 0) {
    streamfail(17003);
    return *this;
  }
  long remaining = fSize - pcount();
  long n = count;
  if (count > remaining) {
    n = remaining;
    changestate(kEndOfInput);
  }
  if (n > 0) KVmemcpy(dst, fPosition, n);
  fPosition += n;
  fLastReadCount = n;
  return *this;
}

TKViostream& TKVstrstream::get(char& c) {
  fState = 0;
  if (fPosition < fBase + fSize) c = *fPosition++;
  else changestate(kEndOfInput);
  return *this;
}

TKViostream& TKVstrstream::putback(char c) {
  if (pcount() > 0) {
    --fPosition;
    if (*fPosition != c)  // only write when it changes something: buffers may be read-only
      *fPosition = c;
  } else {
    streamfail(17004);
  }
  return *this;
}

// A write that does not fit asks FlushBuffer once for room; when that leaves
// the stream failed, or there is still no room, the write fails.
TKViostream& TKVstrstream::write(char const* src, long count) {
  clear();
  if (fSize < 0 || count < 0) {
    streamfail(17005);
    return *this;
  }
  if (count > fSize - pcount()) {
    if (fPosition == fBase) {
      streamfail(17005);
      return *this;
    }
    FlushBuffer();
    if (fail()) return *this;
    if (count > fSize - pcount()) {
      streamfail(17005);
      return *this;
    }
  }
  if (count > 0) KVmemcpy(fPosition, src, count);
  fPosition += count;
  return *this;
}

void TKVstrstream::FlushBuffer() { streamfail(17005); }

// ---------------------------------------------------------------------------

void ConvertLongPtr(char* p) {
  char t = p[0];
  p[0] = p[3];
  p[3] = t;
  t = p[1];
  p[1] = p[2];
  p[2] = t;
}

void ConvertShortPtr(char* p) {
  char t = p[0];
  p[0] = p[1];
  p[1] = t;
}

long Rstrlen(char const* s) {
  long n = 0;
  while (s[n]) ++n;
  return n;
}
