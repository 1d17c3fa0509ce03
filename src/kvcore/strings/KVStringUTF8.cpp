/*
 * Holds text as UTF-16 units and converts it at the edges: bytes coming in are decoded from the
 * system encoding, or from UTF-8 where asked, and text going out is encoded anew. Positions and
 * counts are therefore in UTF-16 units, so a character outside the basic plane takes two. Beside
 * the units, an object keeps a flag for having been given text, which appending, insertion and
 * ToCPtr consult, and a C string cached for StrGet. Initialize and Assign purge all three before
 * storing new text.
 */
#include "kvcore/strings/KVStringUTF8.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "kvcore/strings/KVUnicodeText.h"

namespace {

// Text in the system encoding as units; empty when it cannot be decoded.
std::u16string DecodeSystem(std::string_view bytes) {
  std::u16string units;
  KVDecodeToUTF16(bytes, KVSystemTextEncoding(), units);
  return units;
}

std::u16string DecodeChar(char c) { return DecodeSystem(std::string_view(&c, 1)); }

int32_t IndexOrNotFound(std::size_t pos) {
  // Results are signed 32-bit, so a match beyond INT32_MAX also reads as not found.
  return pos == std::u16string::npos || pos > INT32_MAX ? -1 : static_cast<int32_t>(pos);
}

bool IsBlank(char16_t u) { return u == u' ' || u == u'\t'; }

}  // namespace

// --- Construction and assignment -----------------------------------------------------------

TKVStringUTF8::TKVStringUTF8() = default;

TKVStringUTF8::TKVStringUTF8(char c) : fUnits(DecodeChar(c)) {}

// The cached C string is not copied: each object deletes its own, and a shared pointer would be
// deleted twice.
TKVStringUTF8::TKVStringUTF8(TKVStringUTF8 const& other)
    : fUnits(other.fUnits), fHasString(other.fHasString) {}

TKVStringUTF8::TKVStringUTF8(std::wstring const& text) : fUnits(w_to_utf16(text)) {}

TKVStringUTF8::TKVStringUTF8(char const* text) { Initialize(text, false); }

// Passing c_str() ends the text at the first embedded NUL.
TKVStringUTF8::TKVStringUTF8(std::string const& text) { Initialize(text.c_str(), false); }

TKVStringUTF8::TKVStringUTF8(TKVString const& text) { Initialize(text.GetString(), false); }

TKVStringUTF8::TKVStringUTF8(unsigned char const* text) { FromPPtr(text); }

TKVStringUTF8::~TKVStringUTF8() { Purge(); }

// Any pointer StrGet handed out earlier is invalid after this.
void TKVStringUTF8::DropCache() {
  delete[] fRepresentation;
  fRepresentation = nullptr;
}

void TKVStringUTF8::Purge() {
  fUnits.clear();
  fHasString = false;
  DropCache();
}

// Taken by value, so units copied from this very string survive the Purge that clears fUnits.
void TKVStringUTF8::Assign(std::u16string units) {
  Purge();
  fUnits = std::move(units);
  fHasString = true;
}

// The old text and cache go before text is read, so text must not be a pointer obtained from this
// object's StrGet. A null text still sets the flag: the string is then empty but counts as having
// text.
void TKVStringUTF8::Initialize(char const* text, bool utf8) {
  Purge();
  fHasString = true;
  if (!text) return;
  KVDecodeToUTF16(text, utf8 ? KVTextEncoding::kUTF8 : KVSystemTextEncoding(), fUnits);
}

TKVStringUTF8& TKVStringUTF8::operator=(TKVStringUTF8 const& other) {
  if (&other != this) {
    Assign(other.fUnits);
    // Assign has set the flag; a source that was never given text must pass that state on.
    fHasString = other.fHasString;
  }
  return *this;
}

TKVStringUTF8& TKVStringUTF8::operator=(TKVString const& text) {
  Initialize(text.GetString(), false);
  return *this;
}

TKVStringUTF8& TKVStringUTF8::operator=(std::string const& text) {
  Initialize(text.c_str(), false);
  return *this;
}

TKVStringUTF8& TKVStringUTF8::operator=(std::wstring const& text) {
  Assign(w_to_utf16(text));
  return *this;
}

void TKVStringUTF8::FromCPtr(char const* utf8) { Initialize(utf8, true); }

void TKVStringUTF8::FromPPtr(unsigned char const* text) {
  // Null leaves the current text as it is, whereas a null passed to FromCPtr empties the string.
  if (!text) return;
  TKVString255 bytes;
  bytes.FromPPtr(text);
  Initialize(bytes.GetString(), false);
}

void TKVStringUTF8::FromUTF16(std::u16string const& units) {
  if (&units != &fUnits) Assign(units);
}

void TKVStringUTF8::FromInt32(int32_t v) {
  // The longest value, -2147483648, needs 11 characters and a terminator.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", static_cast<int>(v));
  Initialize(digits, true);
}

TKVStringUTF8& TKVStringUTF8::operator+=(char c) {
  // Sets the flag on a string that had no text yet; without it ToCPtr would refuse the appended
  // result.
  if (!fHasString) Initialize(nullptr, false);
  fUnits += DecodeChar(c);
  return *this;
}

TKVStringUTF8& TKVStringUTF8::operator+=(TKVStringUTF8 const& other) {
  if (!fHasString) Initialize(nullptr, false);
  fUnits += std::u16string(other.fUnits);  // a copy: other may be this string
  return *this;
}

TKVStringUTF8 operator+(TKVStringUTF8 const& a, TKVStringUTF8 const& b) {
  TKVStringUTF8 sum(a);
  sum += b;
  return sum;
}

// --- Queries and conversions ---------------------------------------------------------------

uint32_t TKVStringUTF8::Length() const { return static_cast<uint32_t>(fUnits.size()); }

std::string TKVStringUTF8::ToUTF8() const { return KVUnitsToUTF8Lenient(fUnits); }

// Encodes the current units afresh on each call, so edits made since the last call show up. The
// object owns the result, which lasts until the next StrGet, the next assignment or destruction.
char const* TKVStringUTF8::StrGet() {
  DropCache();
  std::size_t const size = GetMaximumFileSystemRepresentationLength(fUnits);
  // At least one byte is allocated, and it starts as a terminator, so a string without text yields
  // "" and not null.
  fRepresentation = new char[size != 0 ? size : 1];
  fRepresentation[0] = 0;
  if (size != 0) ToCPtr(fRepresentation, static_cast<uint32_t>(size));
  return fRepresentation;
}

bool TKVStringUTF8::ToCPtr(char* buf, uint32_t max) const {
  if (!fHasString) return false;
  return GetFileSystemRepresentation(fUnits, buf, static_cast<long>(max));
}

bool TKVStringUTF8::ToTKVString(TKVString& out) const {
  // A fixed string would cut silently, so the worst case must fit beforehand. At two bytes per
  // unit, 40 units are refused by a TKVString63 (80 > 63) even if they would encode to 40 bytes.
  if (!out.IsDynamic() && uint64_t(Length()) * KVMaxBytesPerUnit(KVSystemTextEncoding()) > out.MaxLength())
    return false;
  std::string bytes;
  if (!KVEncodeFromUTF16(fUnits, KVSystemTextEncoding(), bytes)) return false;
  out.FromCPtr(bytes.c_str());
  // FromCPtr returns nothing, so success is read from the resulting length. It is compared with
  // strlen, not size(), because the copy stops at an embedded NUL.
  if (out.GetString() == nullptr || out.ByteLength() != std::strlen(bytes.c_str()))
    return false;  // a dynamic string that could not grow
  return true;
}

bool TKVStringUTF8::ToPPtr(unsigned char* out) const {
  std::string bytes;
  // The length prefix is one byte, hence the limit of 255. No terminator is written, so out needs
  // at most 256 bytes.
  if (!KVEncodeFromUTF16(fUnits, KVSystemTextEncoding(), bytes) || bytes.size() > 255) return false;
  out[0] = static_cast<unsigned char>(bytes.size());
  std::memcpy(out + 1, bytes.data(), bytes.size());
  return true;
}

TKVStringUTF8::operator std::string() const {
  std::string bytes;
  KVEncodeFromUTF16(fUnits, KVSystemTextEncoding(), bytes);
  return bytes;
}

TKVStringUTF8::operator std::wstring() const { return utf16_to_w(fUnits); }

KVResult TKVStringUTF8::ToUnicode(HFSUniStr255* out) const {
  // No terminator is written; the length field alone marks the end of the name.
  if (!out || fUnits.size() > 254) return kKVErrFailed;
  std::copy(fUnits.begin(), fUnits.end(), out->unicode);
  out->length = static_cast<uint16_t>(fUnits.size());
  return kKVNoErr;
}

int32_t TKVStringUTF8::ToInt32() const {
  std::size_t i = 0;
  while (i < fUnits.size() && IsBlank(fUnits[i])) ++i;
  bool negative = false;
  // Accepts one sign only: "+-5" stops at the second sign and gives 0, as does text without
  // leading digits.
  if (i < fUnits.size() && (fUnits[i] == u'-' || fUnits[i] == u'+')) negative = fUnits[i++] == u'-';
  int64_t value = 0;
  for (; i < fUnits.size() && fUnits[i] >= u'0' && fUnits[i] <= u'9'; ++i) {
    value = value * 10 + (fUnits[i] - u'0');
    // The limit lies one above INT32_MAX so that "-2147483648" comes out exact. Holding the value
    // there on every digit also keeps the multiplication far inside 64 bits, however long the
    // number is.
    if (value > int64_t(INT32_MAX) + 1)
      value = int64_t(INT32_MAX) + 1;  // held: larger values read as the limit
  }
  if (negative) value = -value;
  // Only a positive value can still be too large here: "2147483648" gives 2147483647.
  if (value > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// --- Searching -----------------------------------------------------------------------------

bool TKVStringUTF8::IsCharAt(uint32_t i, char c) const {
  if (i >= Length() || fUnits[i] == 0) return false;
  std::string bytes;
  // The comparison is made in the system encoding, so a unit that encodes to two bytes matches no
  // char.
  if (!KVEncodeFromUTF16(std::u16string_view(&fUnits[i], 1), KVSystemTextEncoding(), bytes)) return false;
  return bytes.size() == 1 && bytes[0] == c;
}

// Gives -1 both for an empty string and for one made up of c alone.
int32_t TKVStringUTF8::FindFirstNot(char c) const {
  for (uint32_t i = 0; i < Length(); ++i)
    if (!IsCharAt(i, c)) return static_cast<int32_t>(i);
  return -1;
}

int32_t TKVStringUTF8::FindCharPos(char c, uint32_t start) const {
  std::u16string const unit = DecodeChar(c);
  if (unit.empty() || start > Length()) return -1;
  return IndexOrNotFound(fUnits.find(unit, start));
}

int32_t TKVStringUTF8::FindCharPosFromRight(char c, uint32_t start) const {
  std::u16string const unit = DecodeChar(c);
  if (unit.empty() || fUnits.empty()) return -1;
  // Searches leftwards from start, which is itself included: in "a/b/c", '/' from 2 gives 1 and
  // from 3 gives 3. A start past the end acts like the last position.
  return IndexOrNotFound(fUnits.rfind(unit, start));
}

int32_t TKVStringUTF8::FindCharPosFromRight(char c) const {
  // Length() - 1 would wrap around on an empty string.
  return fUnits.empty() ? -1 : FindCharPosFromRight(c, Length() - 1);
}

int32_t TKVStringUTF8::FindFirstOf(char const* set) const {
  if (!set || !*set) return -1;
  std::u16string const units = DecodeSystem(set);
  if (units.empty()) return -1;
  return IndexOrNotFound(fUnits.find_first_of(units));
}

int32_t TKVStringUTF8::SearchStr(TKVStringUTF8 const& pattern, uint32_t start) const {
  // The library search would find an empty pattern at start; here it counts as not found.
  if (pattern.fUnits.empty() || start > Length()) return -1;
  return IndexOrNotFound(fUnits.find(pattern.fUnits, start));
}

// --- Editing -------------------------------------------------------------------------------

void TKVStringUTF8::InsertStr(TKVStringUTF8 const& other, uint32_t pos) {
  // Unlike an append, an insertion does not turn a string without text into one that has it.
  if (!fHasString) return;
  // An insertion past the end becomes an append; std::u16string::insert would throw for such a
  // position.
  if (pos > Length()) pos = Length();
  fUnits.insert(pos, std::u16string(other.fUnits));  // a copy: other may be this string
}

bool TKVStringUTF8::EraseStr(uint32_t start, uint32_t count) {
  if (start > Length()) return false;
  // A count reaching past the end erases just the rest.
  fUnits.erase(start, count);
  return true;
}

void TKVStringUTF8::SetLength(uint32_t n) {
  // Only shortens; a larger n changes nothing, since there are no units to fill the gap.
  if (n < Length()) fUnits.erase(n);
}

void TKVStringUTF8::SubString(uint32_t start, uint32_t count) {
  // Clamped because substr throws for a start past the end. "abcdef" with start 4 and count 10
  // becomes "ef", and with start 9 it becomes empty.
  if (start > Length()) start = Length();
  fUnits = fUnits.substr(start, count);
}

void TKVStringUTF8::Empty() { fUnits.clear(); }

void TKVStringUTF8::Replace(TKVStringUTF8 const& find, TKVStringUTF8 const& repl, uint32_t start) {
  // Both are copied first, since either argument may be this string, whose units change in the
  // loop.
  std::u16string const what(find.fUnits);
  std::u16string const with(repl.fUnits);
  if (what.empty() || start > Length()) return;
  // Each search starts again at `start`, so that a replacement can complete a
  // new occurrence ("xaaay", "aa" -> "a": "xay"). A replacement that holds the
  // search text would never run out: then the search resumes after it.
  const bool resumeAfter = with.find(what) != std::u16string::npos;
  std::size_t pos = start;
  while ((pos = fUnits.find(what, pos)) != std::u16string::npos) {
    fUnits.replace(pos, what.size(), with);
    pos = resumeAfter ? pos + with.size() : start;
  }
}

void TKVStringUTF8::Replace(unsigned short a, unsigned short b, uint32_t start) {
  auto codeUnits = [](unsigned short code) {
    std::string bytes;
    // Codes above 255 are two bytes, high byte first: 0x8341 becomes 83 41, while 0x2F stays a
    // single byte.
    if (code > 255) bytes += static_cast<char>(code >> 8);
    bytes += static_cast<char>(code & 0xFF);
    return DecodeSystem(bytes);
  };
  std::u16string const what = codeUnits(a);
  std::u16string const with = codeUnits(b);
  if (what.empty() || with.empty() || start > Length()) return;
  std::size_t pos = start;
  while ((pos = fUnits.find(what, pos)) != std::u16string::npos) {
    fUnits.replace(pos, what.size(), with);
    // Moves past the replacement, so replaced text is not searched again and the loop ends even
    // when a equals b.
    pos += with.size();
  }
}

bool TKVStringUTF8::IsFolderNameCompliant() const {
  static constexpr char16_t kForbidden[] = u"\\/:*?\"<>|\r\n";
  if (fUnits.find_first_of(kForbidden) != std::u16string::npos) return false;
  if (fUnits.find_first_not_of(u' ') == std::u16string::npos) return false;  // empty or only blanks
  // Rejects names made of dots alone, such as "." and "..".
  if (fUnits.find_first_not_of(u'.') == std::u16string::npos) return false;
  // front() and back() need a non-empty string, which the test for blanks has ensured. ".cfg"
  // passes, "notes." and " notes" do not.
  return fUnits.front() != u' ' && fUnits.back() != u' ' && fUnits.back() != u'.';
}
