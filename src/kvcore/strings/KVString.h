// Byte strings in the system text encoding.
//
// TKVString holds the lengths and every operation; its subclasses decide where the bytes live:
// the fixed-capacity strings keep them inline and silently cut what does not fit, the dynamic
// string keeps them on the foundation heap and grows. The buffer is never a field of TKVString
// (every operation asks GetString for it), so a string object can be moved bitwise.
//
// Positions and counts are in characters: one byte each on the Western script, one or two
// bytes on the Japanese script. Indexes are unsigned 32-bit; kKVStringNotFound means "none".
#pragma once

#include <cstdint>
#include <string>

#include "kvcore/strings/KVTextEncoding.h"

constexpr uint32_t kKVStringNotFound = 0xFFFFFFFFu;

// The byte length of a NUL-terminated text (0 for null), as the strings count bytes.
uint32_t KVCStringByteLength(char const* text);

class TKVString {
 public:
  virtual ~TKVString() = default;

  virtual TKVString& operator=(TKVString const& other);
  virtual TKVString& operator+=(TKVString const& other);
  virtual TKVString& operator+=(char c);
  virtual TKVString& operator+=(unsigned short c);
  // A four-character code, appended in reading order (most significant byte first).
  virtual TKVString& operator+=(uint32_t v);
  virtual bool operator<(TKVString const& other) const;
  virtual bool operator>(TKVString const& other) const;
  virtual bool operator<=(TKVString const& other) const;
  virtual bool operator>=(TKVString const& other) const;
  virtual bool operator==(TKVString const& other) const;
  virtual bool operator!=(TKVString const& other) const;
  virtual void InsertStr(TKVString const& other, uint32_t pos);
  virtual bool IsDynamic() const { return false; }
  virtual void SetByteLength(uint32_t n);
  virtual char* GetString() const = 0;

  void Initialize(char* buffer, uint32_t capacity, char const* text, uint32_t byteLength);
  void FromText(char const* text, uint32_t n);
  void FromCPtr(char const* text);
  void FromPPtr(unsigned char const* text);

  // out must hold ByteLength() + 1 bytes.
  void ToCPtr(char* out) const;
  // Writes a length-prefixed string of at most 255 bytes (a longer text is cut).
  void ToPPtr(unsigned char* out) const;

  char* StrGet() const { return GetString(); }
  uint32_t Length() const { return fLength; }
  uint32_t ByteLength() const { return fByteLength; }
  uint32_t MaxLength() const { return fCapacity; }
  operator std::string() const;

  void SetLength(uint32_t n);
  uint32_t GetSubStringByteLength(uint32_t start, uint32_t count) const;
  bool EraseStr(uint32_t start, uint32_t count);
  void SubString(uint32_t start, uint32_t count);

  uint32_t SearchStr(TKVString const& pattern, uint32_t start) const;
  unsigned short GetCharAt(uint32_t i) const;
  unsigned short operator[](uint32_t i) const { return GetCharAt(i); }
  uint32_t FindCharPos(unsigned short c, uint32_t start) const;
  uint32_t FindCharPosFromRight(unsigned short c, uint32_t start) const;
  uint32_t FindCharPosFromRight(unsigned short c) const;

  bool IsEqualNotCaseSensitive(TKVString const& other) const;
  int32_t ToInt32() const;

  void TranslateBeforeWrite(TKVString& dest) const;
  void TranslateAfterRead();

 protected:
  TKVString() = default;
  TKVString(TKVString const&) = default;

  // Counts the characters of the first byteLength bytes of the buffer and stores the count.
  void RecountLength();
  // After SetByteLength(wanted): true when a dynamic string could not grow to wanted bytes,
  // with the byte length put back to old so that the text stays whole and unchanged. A
  // fixed string keeps what fits instead.
  bool GrowFailed(uint32_t old, uint32_t wanted);
  // The byte offset of character index chars, never beyond the byte length.
  uint32_t ByteOffsetOf(uint32_t chars) const;

  uint32_t fLength = 0;      // characters
  uint32_t fByteLength = 0;  // bytes in use
  uint32_t fCapacity = 0;    // bytes the buffer holds without its terminator
};

// Fixed-capacity strings: the buffer lives inside the object.
template <uint32_t Capacity>
class TKVFixedString : public TKVString {
 public:
  TKVFixedString() { Initialize(fBuffer, Capacity, nullptr, 0); }
  TKVFixedString(char const* text) { Initialize(fBuffer, Capacity, text, KVCStringByteLength(text)); }
  TKVFixedString(TKVString const& other) {
    Initialize(fBuffer, Capacity, other.GetString(), other.ByteLength());
  }
  TKVFixedString(TKVFixedString const& other) : TKVString(other) {
    for (uint32_t i = 0; i <= fByteLength; ++i) fBuffer[i] = other.fBuffer[i];
  }
  ~TKVFixedString() override = default;

  TKVFixedString& operator=(TKVFixedString const& other) {
    TKVString::operator=(other);
    return *this;
  }
  TKVString& operator=(TKVString const& other) override { return TKVString::operator=(other); }
  char* GetString() const override { return const_cast<char*>(fBuffer); }

 private:
  char fBuffer[Capacity + 1];
};

#define KV_FIXED_STRING_CLASS(name, capacity)       \
  class name : public TKVFixedString<capacity> {    \
   public:                                          \
    using TKVFixedString<capacity>::TKVFixedString; \
    using TKVFixedString<capacity>::operator=;      \
    name() = default;                               \
    name(name const&) = default;                    \
    name& operator=(name const& other) {            \
      TKVFixedString<capacity>::operator=(other);   \
      return *this;                                 \
    }                                               \
  }

KV_FIXED_STRING_CLASS(TKVString15, 15);
KV_FIXED_STRING_CLASS(TKVString31, 31);
KV_FIXED_STRING_CLASS(TKVString63, 63);
KV_FIXED_STRING_CLASS(TKVString255, 255);
KV_FIXED_STRING_CLASS(TKVString1023, 1023);

#undef KV_FIXED_STRING_CLASS

// A string whose buffer comes from KVmalloc and grows as needed. When the buffer cannot be
// grown, an assignment, append or insertion leaves the text unchanged and KVMemGetLastError
// tells why.
class TKVDynamicString : public TKVString {
 public:
  TKVDynamicString();
  TKVDynamicString(char const* text);
  TKVDynamicString(TKVString const& other);
  TKVDynamicString(TKVDynamicString const& other);
  TKVDynamicString(std::string const& text);
  TKVDynamicString(std::wstring const& text);
  ~TKVDynamicString() override;

  TKVDynamicString& operator=(TKVDynamicString const& other);
  TKVString& operator=(TKVString const& other) override;
  using TKVString::operator+=;
  // Appends only the low 16 bits of v, as one character.
  TKVString& operator+=(uint32_t v) override;
  void InsertStr(TKVString const& other, uint32_t pos) override;
  bool IsDynamic() const override { return true; }
  void SetByteLength(uint32_t n) override;
  char* GetString() const override { return fBuffer; }

  // Makes room for n bytes and a terminator. On failure the buffer, its text and the
  // capacity stay as they were and the result is false.
  virtual bool AllocateDynamicString(uint32_t n);

  void InitializeDynamic(char const* text, uint32_t n);
  operator std::wstring() const;

 private:
  char* fBuffer = nullptr;
};

// Character stepping in the system encoding.
int16_t KVStrLen(char const* s);
short KVStrCharLen(char first);
short FastCharacterByteType(char const* p);
unsigned short KVPCharToInt16(char const* p);
char const* KVGetCharNext(char const* p, short n);
char const* KVGetCharPrev(char const* base, char const* p, short n);

// Ordering in the system's sorting rules: -1, 0 or 1.
int KVCompareStrings(TKVString const& a, TKVString const& b);
// Upper-cases in place; the lengths do not change.
void KVUpperString(TKVString& s);

// Conversions between wide strings (UTF-32), byte encodings and UTF-16. Each gives an empty
// result when the input is malformed or a character cannot be represented in the target,
// except utf16_to_w, which puts '?' for a unit that cannot be converted.
std::wstring multibyte_to_wide(std::string const& s, KVTextEncoding encoding);
std::string wide_to_multibyte(std::wstring const& ws, KVTextEncoding encoding);
std::wstring mb_to_w(std::string const& s);
std::string w_to_mb(std::wstring const& ws);
std::wstring utf8_to_w(std::string const& s);
std::string w_to_utf8(std::wstring const& ws);
std::wstring utf16_to_w(std::u16string const& s);
std::u16string w_to_utf16(std::wstring const& ws);

// The two 16 x 16 byte tables and two strings of the 'TRSL' resource.
class TKVAsciiTranslationTable {
 public:
  TKVAsciiTranslationTable() = default;
  ~TKVAsciiTranslationTable();
  TKVAsciiTranslationTable(TKVAsciiTranslationTable const&) = delete;
  TKVAsciiTranslationTable& operator=(TKVAsciiTranslationTable const&) = delete;

  void InitFromResourceData(unsigned char* data, unsigned long size);

  unsigned char fTables[2][256] = {};
  unsigned char* fFirstString = nullptr;   // length-prefixed, or null
  unsigned char* fSecondString = nullptr;  // length-prefixed, or null
};

extern TKVAsciiTranslationTable* fgAsciiTranslationTable;
void InitAsciiTranslationTable(unsigned char* data, unsigned long size);
