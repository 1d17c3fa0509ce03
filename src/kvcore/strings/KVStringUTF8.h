// The Unicode string: names, paths, settings and user-visible text.
//
// The text is held as UTF-16 units; positions, lengths and counts are in units. The byte
// interfaces differ by name: FromCPtr, ToUTF8 and the file-system representation (StrGet,
// ToCPtr) are UTF-8, while the constructors and assignments from NUL-terminated strings,
// std::string, byte strings and length-prefixed strings read the system encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "kvcore/KVResult.h"
#include "kvcore/strings/KVString.h"

// A name of at most 255 UTF-16 units with its length, the form in which volume and file
// names are handed to and from the file layer.
struct HFSUniStr255 {
  uint16_t length;
  char16_t unicode[255];
};

class TKVStringUTF8 {
 public:
  TKVStringUTF8();
  TKVStringUTF8(char c);
  TKVStringUTF8(TKVStringUTF8 const& other);
  TKVStringUTF8(std::wstring const& text);
  TKVStringUTF8(char const* text);
  TKVStringUTF8(std::string const& text);
  TKVStringUTF8(TKVString const& text);
  TKVStringUTF8(unsigned char const* text);  // length-prefixed
  virtual ~TKVStringUTF8();

  virtual TKVStringUTF8& operator=(TKVStringUTF8 const& other);
  virtual TKVStringUTF8& operator=(TKVString const& text);
  virtual TKVStringUTF8& operator=(std::string const& text);
  virtual TKVStringUTF8& operator=(std::wstring const& text);
  virtual TKVStringUTF8& operator+=(char c);
  virtual TKVStringUTF8& operator+=(TKVStringUTF8 const& other);
  // Canonically equivalent texts are equal ('e' + U+0301 equals U+00E9); case matters.
  virtual bool operator==(TKVStringUTF8 const& other) const;
  virtual bool operator!=(TKVStringUTF8 const& other) const;
  // pos is cut to Length().
  virtual void InsertStr(TKVStringUTF8 const& other, uint32_t pos);

  // Replaces the text with text decoded as UTF-8 (utf8) or in the system encoding. Malformed
  // input leaves the string empty.
  void Initialize(char const* text, bool utf8);
  // Drops the text and the StrGet cache.
  void Purge();

  void FromCPtr(char const* utf8);
  void FromPPtr(unsigned char const* text);
  void FromUTF16(std::u16string const& units);
  void FromInt32(int32_t v);

  uint32_t Length() const;
  std::u16string const& GetUTF16() const { return fUnits; }
  // The text as UTF-8, as it is held (not decomposed); a unit that is half of a surrogate
  // pair becomes U+FFFD.
  std::string ToUTF8() const;

  // The file-system representation (decomposed UTF-8). The pointer stays valid until the
  // next StrGet, Purge, assignment or destruction; an empty text when there is none.
  char const* StrGet();
  bool ToCPtr(char* buf, uint32_t max) const;
  // False, leaving out unchanged, when the text cannot be converted to the system encoding
  // or may not fit a fixed-capacity out.
  bool ToTKVString(TKVString& out) const;
  // At most 255 bytes in the system encoding; false (out untouched) when it does not fit
  // or cannot be converted.
  bool ToPPtr(unsigned char* out) const;
  operator std::string() const;
  operator std::wstring() const;
  // Copies the units and sets the length; kKVErrFailed (out untouched) above 254 units.
  KVResult ToUnicode(HFSUniStr255* out) const;
  int32_t ToInt32() const;
  void ToUpper();

  bool IsEqualNotCaseSensitive(TKVStringUTF8 const& other) const;
  bool IsCharAt(uint32_t i, char c) const;
  // Unit indexes, -1 when not found.
  int32_t FindFirstNot(char c) const;
  int32_t FindCharPos(char c, uint32_t start) const;
  int32_t FindCharPosFromRight(char c, uint32_t start) const;
  int32_t FindCharPosFromRight(char c) const;
  int32_t FindFirstOf(char const* set) const;
  int32_t SearchStr(TKVStringUTF8 const& pattern, uint32_t start) const;

  // False when start lies beyond the end; count is cut to the end.
  bool EraseStr(uint32_t start, uint32_t count);
  void SetLength(uint32_t n);
  void SubString(uint32_t start, uint32_t count);
  void Empty();
  // Replaces every occurrence of find from start on, each search starting again
  // at start (so "aa" -> "a" turns "xaaay" into "xay"). When repl contains find,
  // the search goes on after each inserted replacement instead, so that it ends.
  void Replace(TKVStringUTF8 const& find, TKVStringUTF8 const& repl, uint32_t start);
  // a and b are character codes in the system encoding (above 255: two bytes, high first).
  void Replace(unsigned short a, unsigned short b, uint32_t start);
  bool IsFolderNameCompliant() const;

 private:
  void Assign(std::u16string units);
  void DropCache();

  std::u16string fUnits;
  bool fHasString = true;           // false only after Purge
  char* fRepresentation = nullptr;  // StrGet cache
};

TKVStringUTF8 operator+(TKVStringUTF8 const& a, TKVStringUTF8 const& b);

// The decomposed UTF-8 form of a text that file names use. False when it does not fit max
// bytes with its terminator, or the text holds a NUL or half a surrogate pair.
bool GetFileSystemRepresentation(std::u16string const& text, char* buf, long max);
// The byte length of that form + 1; 0 when the text has none.
std::size_t GetMaximumFileSystemRepresentationLength(std::u16string const& text);
