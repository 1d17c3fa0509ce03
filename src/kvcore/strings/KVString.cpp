/*
 * Implements strings that track their size twice, in bytes and in characters, because a character
 * can take two bytes on a Japanese system. Most changes first call SetByteLength, which fixed
 * strings cap at their capacity and dynamic ones may answer by growing. They then fetch the buffer
 * with GetString, write the text and its terminator, and bring the character count up to date.
 * Positions passed in count characters and are turned into byte offsets before the buffer is
 * touched.
 */
#include "kvcore/strings/KVString.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "kvcore/memory/KVMemory.h"
#include "kvcore/strings/KVStringChars.h"

namespace {

// Byte 0xE9 becomes 0xFFE9 while 'A' stays 0x0041, so the 16-bit append sees a high byte of 0xFF
// for bytes above 0x7F.
unsigned short SignExtended(char c) {
  return static_cast<unsigned short>(static_cast<short>(static_cast<signed char>(c)));
}

// A caller's -1 arrives as 0xFFFFFFFF; this lets erasing and searching turn it down instead of
// treating it as a huge position.
bool IsNegative(uint32_t v) { return static_cast<int32_t>(v) < 0; }

// atol's reading (leading blanks, optional sign, decimal digits), held to 32 bits.
int32_t ParseLeadingInteger(char const* s) {
  // Digits beyond 64 bits make strtoll return its own limit, so the clamps below still give the
  // right end of the range.
  long long const v = std::strtoll(s, nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace

// --- Setting text --------------------------------------------------------------------------

void TKVString::Initialize(char* buffer, uint32_t capacity, char const* text, uint32_t byteLength) {
  // The capacity must be set before SetByteLength, which measures the request against it.
  fCapacity = capacity;
  fLength = 0;
  fByteLength = 0;
  SetByteLength(byteLength);
  // A dynamic string may have replaced its buffer while growing.
  char* buf = GetString() ? GetString() : buffer;
  if (!buf) {
    fByteLength = 0;
    return;
  }
  if (text && fByteLength != 0) {
    std::memmove(buf, text, fByteLength);
    buf[fByteLength] = 0;
    RecountLength();
  } else {
    fByteLength = 0;
    buf[0] = 0;
  }
}

void TKVString::RecountLength() { fLength = KVCountChars(GetString(), fByteLength); }

uint32_t TKVString::ByteOffsetOf(uint32_t chars) const {
  return KVByteOffsetOfChar(GetString(), fByteLength, chars);
}

// The capacity leaves out the terminator: with 15, a request for 20 bytes gives 15 and the zero
// goes to index 15, so the buffer must hold capacity + 1 bytes.
void TKVString::SetByteLength(uint32_t n) { fByteLength = n < fCapacity ? n : fCapacity; }

// A fixed string that was cut short is not a failure; only a dynamic one that ended up below the
// wanted length is. Its old length is put back, and the caller must then leave the text alone.
bool TKVString::GrowFailed(uint32_t old, uint32_t wanted) {
  if (!IsDynamic() || fByteLength >= wanted) return false;
  // The buffer and its text are as they were; KVMemGetLastError tells why.
  fByteLength = old;
  return true;
}

void TKVString::FromText(char const* text, uint32_t n) {
  uint32_t const old = fByteLength;
  // Null text counts as length 0 and empties the string, whereas FromCPtr and FromPPtr ignore null
  // and keep the old text.
  uint32_t const wanted = text ? n : 0;
  SetByteLength(wanted);
  char* buf = GetString();
  if (!buf) {
    fByteLength = 0;
    fLength = 0;
    return;
  }
  if (GrowFailed(old, wanted)) return;
  if (text && fByteLength != 0) std::memmove(buf, text, fByteLength);
  buf[fByteLength] = 0;
  RecountLength();
}

void TKVString::FromCPtr(char const* text) {
  if (text) FromText(text, KVCStringByteLength(text));
}

void TKVString::FromPPtr(unsigned char const* text) {
  // The first byte holds the length, so no terminator is needed and at most 255 bytes are read.
  if (text) FromText(reinterpret_cast<char const*>(text + 1), text[0]);
}

TKVString& TKVString::operator=(TKVString const& other) {
  if (&other != this) FromText(other.GetString(), other.GetString() ? other.fByteLength : 0);
  return *this;
}

// --- Reading out ---------------------------------------------------------------------------

void TKVString::ToCPtr(char* out) const {
  char const* buf = GetString();
  if (buf && fByteLength != 0) std::memcpy(out, buf, fByteLength);
  // The caller's buffer needs fByteLength + 1 bytes; a string without a buffer comes out empty.
  out[buf ? fByteLength : 0] = 0;
}

void TKVString::ToPPtr(unsigned char* out) const {
  char const* buf = GetString();
  // One length byte can say no more than 255, so a 300-byte string gives its first 255 bytes.
  uint32_t const n = buf ? (fByteLength < 255 ? fByteLength : 255) : 0;
  out[0] = static_cast<unsigned char>(n);
  if (n != 0) std::memcpy(out + 1, buf, n);
}

TKVString::operator std::string() const {
  char const* buf = GetString();
  // Reads up to the first zero byte, whatever fByteLength says.
  return buf ? std::string(buf) : std::string();
}

// --- Appending -----------------------------------------------------------------------------

TKVString& TKVString::operator+=(TKVString const& other) {
  uint32_t const add = other.GetString() ? other.fByteLength : 0;
  if (add == 0) return *this;
  uint32_t const old = fByteLength;
  // Added in 64 bits because two 32-bit lengths can wrap; the limit of 0xFFFFFFFE leaves one value
  // spare for the terminator.
  uint64_t const wanted = uint64_t(old) + add;
  uint32_t const clamped = wanted > 0xFFFFFFFEu ? 0xFFFFFFFEu : static_cast<uint32_t>(wanted);
  SetByteLength(clamped);
  char* buf = GetString();
  char const* src = other.GetString();  // after growing: other may be this string
  if (!buf || !src || GrowFailed(old, clamped)) {
    fByteLength = old;
    return *this;
  }
  // Copies only what fitted: 5 bytes added to 12 in a capacity of 15 copy 3. When a string is
  // appended to itself, at most its old length is copied, so the two ranges do not overlap.
  std::memcpy(buf + old, src, fByteLength - old);
  buf[fByteLength] = 0;
  RecountLength();
  return *this;
}

TKVString& TKVString::operator+=(char c) { return *this += SignExtended(c); }

TKVString& TKVString::operator+=(unsigned short c) {
  // Outside a Japanese system only the low byte is stored: 0x8341 appends just 0x41.
  uint32_t const n = KVIsJapanSystem() ? KVStrCharLen(static_cast<char>(c >> 8)) : 1;
  uint32_t const old = fByteLength;
  SetByteLength(old + n);
  char* buf = GetString();
  if (!buf || fByteLength < old + n) {
    // No room for the whole character (a full string, or a failed grow): keep what was.
    fByteLength = old;
    return *this;
  }
  if (n == 2) {
    buf[old] = static_cast<char>(c >> 8);
    buf[old + 1] = static_cast<char>(c & 0xFF);
  } else {
    buf[old] = static_cast<char>(c & 0xFF);
  }
  buf[fByteLength] = 0;
  // One or two bytes still make one character, so no recount is needed.
  ++fLength;
  return *this;
}

// Appends the code from its highest byte down; outside a Japanese system 0x54455854 adds "TEXT". A
// lead byte in the third place makes it two 16-bit characters instead.
TKVString& TKVString::operator+=(uint32_t v) {
  if (KVIsJapanSystem() && KVIsDoubleByteLead(static_cast<unsigned char>((v >> 8) & 0xFF))) {
    *this += static_cast<unsigned short>(v >> 16);
    *this += static_cast<unsigned short>(v & 0xFFFF);
    return *this;
  }
  *this += static_cast<unsigned short>(v >> 24);
  *this += static_cast<unsigned short>(v >> 16);
  *this += static_cast<unsigned short>(v >> 8);
  *this += static_cast<unsigned short>(v & 0xFFFF);
  return *this;
}

// --- Inserting and cutting -----------------------------------------------------------------

void TKVString::InsertStr(TKVString const& other, uint32_t pos) {
  // A position equal to the length is allowed and appends.
  if (other.fLength == 0 || pos > fLength || !other.GetString()) return;
  if (&other == this) {
    // Shifting the tail would overwrite the source when a string is inserted into itself, so a
    // copy serves. A copy that came out short is not inserted.
    TKVDynamicString const copy(other);
    if (copy.Length() == other.fLength) InsertStr(copy, pos);
    return;
  }
  char* buf = GetString();
  if (!buf) return;
  char const* src = other.GetString();
  uint32_t const p = ByteOffsetOf(pos);
  uint32_t const add = other.fByteLength;
  uint32_t const old = fByteLength;
  if (uint64_t(old) + add <= fCapacity) {
    std::memmove(buf + p + add, buf + p, old - p);
    std::memcpy(buf + p, src, add);
    fLength += other.fLength;
    SetByteLength(old + add);
  } else {
    // Keep the first capacity bytes of the combined text.
    if (uint64_t(p) + add <= fCapacity) {
      // With capacity 15, 12 bytes of text and 5 inserted at byte 4, the tail starts at 9 and only
      // 6 of its 8 bytes are kept.
      std::memmove(buf + p + add, buf + p, fCapacity - (p + add));
      std::memcpy(buf + p, src, add);
    } else {
      // The inserted text alone reaches the end, so nothing of the old tail survives.
      std::memcpy(buf + p, src, fCapacity - p);
    }
    SetByteLength(fCapacity);
    buf[fByteLength] = 0;
    // After a cut the two character counts no longer add up to the result.
    RecountLength();
  }
  buf[fByteLength] = 0;
}

uint32_t TKVString::GetSubStringByteLength(uint32_t start, uint32_t count) const {
  // A start past the end leaves nothing, so the answer is 0.
  uint32_t const left = start < fLength ? fLength - start : 0;
  if (count > left) count = left;
  if (!KVIsJapanSystem()) return count;
  return ByteOffsetOf(start + count) - ByteOffsetOf(start);
}

void TKVString::SetLength(uint32_t n) {
  char* buf = GetString();
  // Only shortens; a larger length changes nothing.
  if (!buf || n >= fLength) return;
  fByteLength = GetSubStringByteLength(0, n);
  buf[fByteLength] = 0;
  RecountLength();
}

bool TKVString::EraseStr(uint32_t start, uint32_t count) {
  char* buf = GetString();
  if (!buf || IsNegative(count) || count == 0 || IsNegative(start) || start >= fLength) return false;
  uint32_t const offset = ByteOffsetOf(start);
  if (count > fLength - start) count = fLength - start;
  // Must be measured before fLength drops, because GetSubStringByteLength limits the count by
  // fLength: erasing the last 2 of 5 characters would otherwise measure 0 bytes.
  uint32_t const erased = GetSubStringByteLength(start, count);
  fLength -= count;
  std::memmove(buf + offset, buf + offset + erased, fByteLength - offset - erased);
  SetByteLength(fByteLength - erased);
  buf[fByteLength] = 0;
  return true;
}

// For "ABCDEF", start 2 and count 3 erase "AB" and then cut "CDEF" to "CDE". A start past the end
// empties the string.
void TKVString::SubString(uint32_t start, uint32_t count) {
  uint32_t const left = start < fLength ? fLength - start : 0;
  if (count > left) count = left;
  if (start != 0) EraseStr(0, start);
  SetLength(count);
}

// --- Searching -----------------------------------------------------------------------------

uint32_t TKVString::SearchStr(TKVString const& pattern, uint32_t start) const {
  char const* buf = GetString();
  if (IsNegative(start) || !buf) return kKVStringNotFound;
  char const* pat = pattern.GetString() ? pattern.GetString() : "";
  char const* end = buf + fByteLength;
  uint32_t offset = ByteOffsetOf(start);
  for (uint32_t index = start; offset < fByteLength; ++index) {
    // The comparison needs no length check, since the terminator of this text differs from every
    // nonzero pattern byte. An empty pattern matches at once, provided start lies before the end.
    uint32_t k = 0;
    while (pat[k] != 0 && buf[offset + k] == pat[k]) ++k;
    if (pat[k] == 0) return index;
    // Stepping by whole characters keeps a match from beginning at the second byte of a
    // double-byte character.
    offset += KVCharByteLength(buf + offset, end);
  }
  return kKVStringNotFound;
}

unsigned short TKVString::GetCharAt(uint32_t i) const {
  char const* buf = GetString();
  if (!buf || i >= fLength) return 0;
  if (KVIsJapanSystem()) return KVPCharToInt16(buf + ByteOffsetOf(i));
  // Going through unsigned char gives 0xE9 as 0x00E9, not sign-extended.
  return static_cast<unsigned char>(buf[i]);
}

uint32_t TKVString::FindCharPos(unsigned short c, uint32_t start) const {
  char const* buf = GetString();
  if (!buf || IsNegative(start) || start >= fLength) return kKVStringNotFound;
  char const* end = buf + fByteLength;
  uint32_t offset = ByteOffsetOf(start);
  for (uint32_t index = start; index < fLength; ++index) {
    if (KVPCharToInt16(buf + offset) == c) return index;
    offset += KVCharByteLength(buf + offset, end);
  }
  return kKVStringNotFound;
}

uint32_t TKVString::FindCharPosFromRight(unsigned short c, uint32_t start) const {
  char const* buf = GetString();
  if (!buf || IsNegative(start) || start >= fLength) return kKVStringNotFound;
  // Walking forwards finds the same last match as stepping back, without having to tell
  // first bytes from second bytes behind the current position.
  char const* end = buf + fByteLength;
  uint32_t offset = 0;
  uint32_t found = kKVStringNotFound;
  // The start itself is included: in "abcabc", 'b' from 3 is found at 1.
  for (uint32_t index = 0; index <= start; ++index) {
    if (KVPCharToInt16(buf + offset) == c) found = index;
    offset += KVCharByteLength(buf + offset, end);
  }
  return found;
}

uint32_t TKVString::FindCharPosFromRight(unsigned short c) const {
  return fLength == 0 ? kKVStringNotFound : FindCharPosFromRight(c, fLength - 1);
}

// --- Comparing -----------------------------------------------------------------------------

bool TKVString::operator==(TKVString const& other) const {
  // A missing buffer equals an empty string.
  char const* a = GetString() ? GetString() : "";
  char const* b = other.GetString() ? other.GetString() : "";
  return std::strcmp(a, b) == 0;
}

bool TKVString::operator!=(TKVString const& other) const { return !(*this == other); }

bool TKVString::operator<(TKVString const& other) const { return KVCompareStrings(*this, other) < 0; }

bool TKVString::operator>(TKVString const& other) const { return KVCompareStrings(*this, other) > 0; }

bool TKVString::operator<=(TKVString const& other) const { return KVCompareStrings(*this, other) <= 0; }

bool TKVString::operator>=(TKVString const& other) const { return KVCompareStrings(*this, other) >= 0; }

bool TKVString::IsEqualNotCaseSensitive(TKVString const& other) const {
  // Works on copies, so neither operand is changed by the upper-casing.
  TKVString1023 a(*this);
  TKVString1023 b(other);
  KVUpperString(a);
  KVUpperString(b);
  return a == b;
}

// --- Converting ----------------------------------------------------------------------------

int32_t TKVString::ToInt32() const {
  char const* buf = GetString();
  if (!buf) return 0;
  if (!std::strchr(buf, ',')) return ParseLeadingInteger(buf);
  // Thousands separators: '1,234' reads as 1234.
  std::string digits;
  for (char const* p = buf; *p != 0; ++p)
    if (*p != ',') digits += *p;
  return ParseLeadingInteger(digits.c_str());
}

// "@Xfoo@Mbar@Zbaz" loses everything through "@M", then everything from the next '@', leaving
// "bar". Text not starting with '@' is left alone.
void TKVString::TranslateAfterRead() {
  if (fLength == 0 || GetCharAt(0) != '@') return;
  TKVString15 const marker("@M");
  uint32_t const p = SearchStr(marker, 0);
  if (p != kKVStringNotFound) EraseStr(0, p + 2);
  uint32_t const at = FindCharPos('@', 0);
  if (at != kKVStringNotFound) EraseStr(at, fLength - at);
}

void TKVString::TranslateBeforeWrite(TKVString& dest) const {
  // No markers are put back; the text is copied as it stands.
  if (&dest != this) dest = *this;
}
